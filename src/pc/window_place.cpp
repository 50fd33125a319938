// The first window: its icon, and its size and place on the screen it opens on.
#include <algorithm>

#include "pc/desktop.h"
#include "pc/letterbox.h"
#include "pc/sdl_display.h"
#include "pc/settings_store.h"

namespace molverik {

namespace {

struct Frame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool known() const { return top != 0 || left != 0 || bottom != 0 || right != 0; }
};

// The window manager's frame around the window, title bar included, in
// window units. Windows gives it in pixels: on a scaled desktop they are
// turned into units.
Frame window_frame(SDL_Window* window) {
    Frame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return {};
    int units = 0;
    int pixels = 0;
    int ignored = 0;
    SDL_GetWindowSize(window, &units, &ignored);
    SDL_GetWindowSizeInPixels(window, &pixels, &ignored);
    if (pixels > 0 && pixels != units) {
        for (int* side : {&frame.top, &frame.left, &frame.bottom, &frame.right}) *side = *side * units / pixels;
    }
    return frame;
}

// Room a title bar and borders not known yet might take.
constexpr int frame_allowance_w = 16;
constexpr int frame_allowance_h = 64;
constexpr Uint32 frame_wait_ms = 250;

// The frame, asked of the window manager and waited for a moment where
// it is not known yet.
Frame wait_for_frame(SDL_Window* window) {
    Frame frame = window_frame(window);
    if (frame.known()) return frame;
    request_window_frame(window);
    const Uint32 start = SDL_GetTicks();
    while (!frame.known() && SDL_GetTicks() - start < frame_wait_ms) {
        SDL_Delay(5);
        SDL_PumpEvents();
        frame = window_frame(window);
    }
    return frame;
}

// The window the player left comes back as it was, where that lies wholly
// in the usable area of a screen connected now; else it opens as new.
bool show_remembered_window(SDL_Window* window) {
    if (!settings.window_known) return false;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) continue;
        if (!place_fits(settings.window_x, settings.window_y, settings.window_w, settings.window_h, usable.x, usable.y,
                        usable.w, usable.h)) {
            continue;
        }
        // Placed by its inside, as it was read: SDL takes the frame off
        // the place once the window manager has told it.
        wait_for_frame(window);
        SDL_SetWindowSize(window, settings.window_w, settings.window_h);
        SDL_SetWindowPosition(window, settings.window_x, settings.window_y);
        SDL_ShowWindow(window);
        return true;
    }
    return false;
}

}  // namespace

void show_first_window(SDL_Window* window) {
    set_window_icon(window);
    if (show_remembered_window(window)) return;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_ShowWindow(window);
        return;
    }
    // A desktop that scales windows itself gives this one more pixels than
    // units (Windows at 150 %); one that does not would leave it half the
    // size of every other window on a dense screen, so it grows here.
    int units = 0;
    int pixels = 0;
    int ignored = 0;
    SDL_GetWindowSize(window, &units, &ignored);
    SDL_GetWindowSizeInPixels(window, &pixels, &ignored);
    const double scale =
        pixels == units ? desktop_scale(desktop_dpi_setting(window), desktop_screen_dpi(window, display)) : 1.0;

    // Windows knows the frame of a window not yet shown; X11's window
    // manager tells it when asked. It is waited for only where it matters:
    // a window that nearly fills the screen, whose title bar could end up
    // off it. The window is placed once, before it is shown: a window
    // manager that is still placing a new window may take a move then as
    // one from where it put it.
    Frame frame = window_frame(window);
    const WindowSize wanted = first_window_size(usable.w, usable.h, 0, 0, scale);
    if (!frame.known() && (wanted.w + frame_allowance_w > usable.w || wanted.h + frame_allowance_h > usable.h)) {
        frame = wait_for_frame(window);
    }
    const WindowSize size =
        first_window_size(usable.w, usable.h, frame.left + frame.right, frame.top + frame.bottom, scale);
    SDL_SetWindowSize(window, size.w, size.h);
    const int x = usable.x + (usable.w - (size.w + frame.left + frame.right)) / 2 + frame.left;
    const int y = usable.y + (usable.h - (size.h + frame.top + frame.bottom)) / 2 + frame.top;
    SDL_SetWindowPosition(window, std::max(x, usable.x + frame.left), std::max(y, usable.y + frame.top));
    SDL_ShowWindow(window);
}

}  // namespace molverik
