// The clock the whole game runs on: present a frame, wait frames or milliseconds.
#include "pc/platform.h"

#include "demo/demo.h"
#include "pc/pacing.h"
#include "pc/sdl_display.h"

namespace molverik {

void present_frame() {
    if (demo_mode == DemoMode::timedemo) {
        demo_timedemo_frame();
        return;
    }
    const std::uint64_t period = ticks_per_frame(perf_frequency);
    pump_events();

    show_frame();

    // A coarse sleep that ends short of the deadline, then a spin on the
    // counter: SDL_Delay alone cannot hold 70.086 Hz.
    frame_deadline = next_frame_deadline(frame_deadline, SDL_GetPerformanceCounter(), period);
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= frame_deadline) break;
        const std::uint32_t sleep_ms = pacing_sleep_ms(frame_deadline, now, perf_frequency);
        if (sleep_ms > 0) SDL_Delay(sleep_ms);
    }
    ++frame_counter;
    demo_frame_end();
}

void wait_frame() { present_frame(); }

void delay_ms(int ms) {
    if (demo_playing()) {
        demo_delay_ms(ms);
        return;
    }
    // Each look at the clock goes through get_ticks, so that a demo keeps it.
    const std::uint32_t end = get_ticks() + static_cast<std::uint32_t>(ms);
    // The signed difference stays right across the wrap of the 32-bit count.
    while (static_cast<std::int32_t>(get_ticks() - end) < 0) {
        if (SDL_GetPerformanceCounter() < frame_deadline) {
            SDL_Delay(1);
        } else {
            present_frame();
        }
    }
}

std::uint32_t get_ticks() { return demo_ticks(SDL_GetTicks()); }

}  // namespace molverik
