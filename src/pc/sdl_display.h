// The SDL objects of the window, shared only by the SDL platform's window, event and clock files.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace molverik {

extern SDL_Window* window;
extern SDL_Renderer* renderer;
extern SDL_Texture* graphics_texture;  // 320x200 streaming, mode 19
extern SDL_Texture* text_texture;      // 720x400 streaming, text mode
// Render target of a whole multiple of the source size: the sharp enlargement
// that the final linear shrink into the letterbox starts from. Null until needed.
extern SDL_Texture* scale_texture;
extern int scale_texture_w;
extern int scale_texture_h;
extern std::uint64_t perf_frequency;    // performance counter ticks per second
extern std::uint32_t presented_frames;  // frames drawn and presented in the window; wraps

// Gives the new, hidden window its icon and its first size and place on the
// screen it opens on, then shows it (window_place.cpp).
void show_first_window(SDL_Window* window);

// The window moved or was sized: the place to remember while it is a
// window (display.cpp; nothing in a browser, whose page lays it out).
void note_window_place();

// The gamepad (gamepad_sdl.cpp): its plugging in and out, its state once
// a frame at the end of the pump, and its end before SDL's.
void gamepad_event(const SDL_Event& event);
void poll_gamepad();
void close_gamepad();

// Draw a source texture into the letterbox rectangle of the renderer's output.
void copy_letterboxed(SDL_Texture* source, int src_w, int src_h);

// The emulated screen as it is now, shown in the window: one frame of
// present_frame (display.cpp; in a browser, src/web/display_web.cpp). A
// screen that would look as the one shown last is not drawn again.
void show_frame();

// The system's most precise sleep, on which the frame clock waits for a
// deadline before it spins the rest (frame_sleep_*.cpp): how late it may
// wake, and a sleep of `ns` from now.
std::uint64_t frame_sleep_late_ns();
void frame_sleep_ns(std::uint64_t ns);

}  // namespace molverik
