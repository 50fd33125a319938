// The one window of the program, its renderer and the 4:3 letterbox.
#include "pc/platform.h"

#include <algorithm>
#include <cstdio>

#include "demo/demo.h"
#include "pc/gamepad.h"
#include "pc/letterbox.h"
#include "pc/overlay.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/screen_change.h"
#include "pc/sdl_display.h"
#include "pc/settings_store.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/audio_device.h"

namespace molverik {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* graphics_texture = nullptr;
SDL_Texture* text_texture = nullptr;
SDL_Texture* scale_texture = nullptr;
int scale_texture_w = 0;
int scale_texture_h = 0;
std::uint64_t perf_frequency = 0;
std::uint32_t presented_frames = 0;

namespace {

// The note over the picture, its own texture blended over the scaled screen,
// and the note it holds.
SDL_Texture* overlay_texture = nullptr;
std::uint32_t overlay_uploaded = 0;

// The window, hidden until it has been fitted to the screen it opens on, and
// its renderer; false when either cannot be made, the reason on standard
// error and in SDL_GetError.
bool open_window(const char* title) {
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    // No vertical sync: the frame clock paces to the VGA's 70.086 Hz itself.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

// SDL's software renderer draws into a window of the desktop's units, so on
// a scaled Windows desktop its picture would fill only a corner of the
// window's pixels.
bool software_renderer_in_units() {
    SDL_RendererInfo info{};
    int units = 0;
    int pixels = 0;
    int ignored = 0;
    SDL_GetWindowSize(window, &units, &ignored);
    SDL_GetWindowSizeInPixels(window, &pixels, &ignored);
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 && pixels != units;
}

// The gamepad's menu line, framed over the scaled text screen.
void draw_highlight() {
    const int row = gamepad_highlight_row();
    if (row < 0 || video_mode == video_mode_graphics) return;
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    const LetterboxRect rect = letterbox_rect(out_w, out_h);
    const int top = rect.y + row * rect.h / text_rows;
    const int bottom = rect.y + (row + 1) * rect.h / text_rows;
    const int thickness = std::max(1, rect.h / 360);
    SDL_SetRenderDrawColor(renderer, 255, 255, 85, 255);  // the text screen's yellow
    for (int i = 0; i < thickness; ++i) {
        const SDL_Rect frame{rect.x + i, top + i, rect.w - 2 * i, bottom - top - 2 * i};
        SDL_RenderDrawRect(renderer, &frame);
    }
}

// What draw_overlay put over the picture last presented: a note that comes,
// changes or goes, or a highlight that moves, is a new picture as much as a
// change of the screen is.
struct OverThePicture {
    bool note = false;
    std::uint32_t serial = 0;
    int highlight_row = -1;
    bool operator==(const OverThePicture&) const = default;
};
OverThePicture shown_over;

// Drawn after the screen is scaled, into the window alone: the note in the
// top left corner of the picture, enlarged by whole steps with the window so
// that it stays as easy to read as the game's own text.
void draw_overlay() {
    draw_highlight();
    if (!overlay_shown()) return;
    if (overlay_texture == nullptr) {
        overlay_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            overlay_width, overlay_height);
        if (overlay_texture == nullptr) return;
        SDL_SetTextureBlendMode(overlay_texture, SDL_BLENDMODE_BLEND);
        overlay_uploaded = overlay_serial - 1;
    }
    if (overlay_uploaded != overlay_serial) {
        SDL_UpdateTexture(overlay_texture, nullptr, overlay_frame.data(), overlay_width * 4);
        overlay_uploaded = overlay_serial;
    }
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    const LetterboxRect rect = letterbox_rect(out_w, out_h);
    const int scale = overlay_scale(rect.h);
    const SDL_Rect dest{rect.x + 8 * scale, rect.y + 8 * scale, overlay_width * scale, overlay_height * scale};
    SDL_RenderCopy(renderer, overlay_texture, nullptr, &dest);
}

// The place of the window as the program and the window manager left it,
// so that only a move or a size of the player's is remembered. A window
// manager places a new window (its frame, its own rules) some moments
// after it is shown; what it does in the first half second is its own.
struct Place {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Place&) const = default;
};
Place placed;
std::uint32_t opened_frame = 0;
constexpr std::uint32_t placing_frames = 35;

Place window_place() {
    Place place;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.w, &place.h);
    return place;
}

// With no display to reach SDL goes on to a driver that draws into memory:
// the game would run where nobody sees it. Asked for by name (tests, a
// recording), such a driver is what the user wants.
bool shows_a_picture() {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0);
}

}  // namespace

void note_window_place() {
    const Uint32 not_a_window = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED |
                                SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    if (window == nullptr || (SDL_GetWindowFlags(window) & not_a_window) != 0) return;
    const Place place = window_place();
    if (place == placed) return;
    placed = place;
    if (frame_counter - opened_frame < placing_frames) return;
    settings.window_known = true;
    settings.window_x = place.x;
    settings.window_y = place.y;
    settings.window_w = place.w;
    settings.window_h = place.h;
}

int display_open(const char* title) {
    if (demo_mode == DemoMode::timedemo) {
        // As fast as the machine can: no window, no sound device, nothing of
        // SDL, and none of the player's settings, whose levels would change
        // the sound's checksum.
        set_video_mode(video_mode_text);
        return 1;
    }
    load_settings();
    // Windows: the program draws at the screen's own density, in a window
    // measured in the desktop's units (960x720 is 1440x1080 pixels at 150 %),
    // instead of being stretched as a blurred bitmap.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 0;
    }
    if (!shows_a_picture()) {
        SDL_Quit();
        SDL_SetError("no display was found to show it on (neither X11 nor Wayland answered)");
        return 0;
    }
    // A gamepad is a comfort: without one the game plays as ever.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Nearest neighbour for the source textures; only the intermediate
    // texture is made with linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (!open_window(title)) return 0;
    if (software_renderer_in_units()) {
        // Opened again measured in pixels, and grown to the desktop's scale
        // by show_first_window; it no longer follows a monitor's scale.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
            return 0;
        }
        if (!open_window(title)) return 0;
    }
    show_first_window(window);
    placed = window_place();
    opened_frame = frame_counter;
    if (start_fullscreen()) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    graphics_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    text_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 720, 400);
    // In mode 19 the game draws its own pointer into the picture.
    SDL_ShowCursor(0);
    SDL_StartTextInput();
    perf_frequency = SDL_GetPerformanceFrequency();
    set_video_mode(video_mode_text);
    forget_shown_screen();  // a window of before shows nothing here
    return 1;
}

void display_close() {
    // The audio callback must have stopped before SDL goes away under it.
    close_audio_device();
    if (!demo_playing()) keep_settings();  // a demo played back changes nothing of the player's
    close_gamepad();
    if (scale_texture != nullptr) SDL_DestroyTexture(scale_texture);
    scale_texture = nullptr;
    // Destroying the renderer frees the streaming textures with it.
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    overlay_texture = nullptr;
    graphics_texture = nullptr;
    text_texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
    demo_close();
}

void copy_letterboxed(SDL_Texture* source, int src_w, int src_h) {
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    const LetterboxRect rect = letterbox_rect(out_w, out_h);
    if (rect.w <= 0 || rect.h <= 0) return;  // minimised
    const SDL_Rect dest{rect.x, rect.y, rect.w, rect.h};
    const PrescaleSize target = prescale_size(src_w, src_h, rect.w, rect.h);
    if (target.w == rect.w && target.h == rect.h) {
        SDL_RenderCopy(renderer, source, nullptr, &dest);
        return;
    }
    if (scale_texture != nullptr && (scale_texture_w != target.w || scale_texture_h != target.h)) {
        SDL_DestroyTexture(scale_texture);
        scale_texture = nullptr;
    }
    if (scale_texture == nullptr) {
        // The filter is fixed when a texture is made: linear for the final
        // shrink, so that uneven scale factors do not show uneven pixels.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        scale_texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, target.w, target.h);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        scale_texture_w = target.w;
        scale_texture_h = target.h;
    }
    if (scale_texture == nullptr || SDL_SetRenderTarget(renderer, scale_texture) != 0) {
        SDL_RenderCopy(renderer, source, nullptr, &dest);
        return;
    }
    // Whole-number enlargement: every source pixel becomes an equal block.
    SDL_RenderCopy(renderer, source, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, scale_texture, nullptr, &dest);
}

void show_frame() {
    // A still screen costs the comparison of its state: the window keeps
    // the picture presented last, and whatever the system asks to be drawn
    // again (an expose, a new size, fullscreen) forgets it first.
    const OverThePicture over{overlay_shown(), overlay_serial,
                              video_mode == video_mode_graphics ? -1 : gamepad_highlight_row()};
    if (!screen_changed() && over == shown_over) return;
    shown_over = over;
    mark_screen_shown();
    ++presented_frames;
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
    draw_overlay();
    SDL_RenderPresent(renderer);
}

}  // namespace molverik
