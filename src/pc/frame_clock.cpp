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

    // Asleep on the system's precise timer until it might wake too late,
    // then a spin on the counter for the rest.
    frame_deadline = next_frame_deadline(frame_deadline, SDL_GetPerformanceCounter(), period);
    const std::uint64_t late_ns = frame_sleep_late_ns();
    for (;;) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (now >= frame_deadline) break;
        const std::uint64_t sleep_ns = pacing_sleep_ns(frame_deadline, now, perf_frequency, late_ns);
        if (sleep_ns > 0) frame_sleep_ns(sleep_ns);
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
