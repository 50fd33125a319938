// The clock the whole game runs on: present a frame, wait frames or milliseconds.
#include "pc/frame_clock.h"

#include "pc/display.h"
#include "pc/events.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/sdl_display.h"
#include "pc/video.h"

namespace molverik {

void present_frame() {
    const std::uint64_t period = ticks_per_frame(perf_frequency);
    pump_events();

    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);  // the letterbox bars
    SDL_RenderClear(renderer);
    if (video_mode == video_mode_graphics) {
        render_graphics_frame();
        SDL_UpdateTexture(graphics_texture, nullptr, graphics_frame.data(), graphics_width * 4);
        copy_letterboxed(graphics_texture, graphics_width, graphics_height);
    } else {
        render_text_frame();
        SDL_UpdateTexture(text_texture, nullptr, text_frame.data(), text_frame_width * 4);
        copy_letterboxed(text_texture, text_frame_width, text_frame_height);
    }
    SDL_RenderPresent(renderer);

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
}

void wait_frame() { present_frame(); }

void delay_ms(int ms) {
    const std::uint32_t end = SDL_GetTicks() + static_cast<std::uint32_t>(ms);
    // The signed difference stays right across the wrap of the 32-bit count.
    while (static_cast<std::int32_t>(SDL_GetTicks() - end) < 0) {
        if (SDL_GetPerformanceCounter() < frame_deadline) {
            SDL_Delay(1);
        } else {
            present_frame();
        }
    }
}

std::uint32_t get_ticks() { return SDL_GetTicks(); }

}  // namespace molverik
