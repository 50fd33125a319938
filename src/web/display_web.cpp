// The program's window in a browser: SDL for keys and the mouse, the page for the picture.
//
// The frame goes to the page at the emulated screen's own size, and only
// when it differs from the one shown last, with the rectangle that changed;
// the page scales that part to the box on the screen. SDL's canvas lies over
// that box, so the mouse events SDL maps through it land where they are
// drawn at any pixel ratio.
//
// The page may hold the emulated PC (out of sight, or while it asks the
// player something): the next frame then waits, the sound device paused,
// until the page lets it go on, and the frame clock starts a new schedule,
// so that the time held is neither played nor caught up.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "demo/demo.h"
#include "pc/gamepad.h"
#include "pc/overlay.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/render.h"
#include "pc/screen_change.h"
#include "pc/sdl_display.h"
#include "pc/settings_store.h"
#include "pc/video.h"
#include "sound/audio_device.h"

namespace molverik {

SDL_Window* window = nullptr;
// None in a browser: the event pump then maps the mouse on the window's units.
SDL_Renderer* renderer = nullptr;
std::uint64_t perf_frequency = 0;

namespace {

// The frame last given to the page, in the byte order of the page's
// ImageData (red, green, blue, alpha), and its size; 0 wide when the page
// has nothing of ours.
std::array<std::uint32_t, text_frame_width * text_frame_height> shown_frame{};
int shown_width = 0;
int shown_height = 0;
// Set while the page is out of sight: no frame is made or shown then.
bool page_hidden = false;
// Set while the page holds the emulated PC, and from then until the
// program has gone on: its sound paused.
bool held = false;
bool sound_held = false;
// How often a held program looks whether it may go on.
constexpr unsigned held_look_ms = 20;

// Formatting off: the block is JavaScript, which the C++ formatter mangles.
// clang-format off
EM_JS(void, page_show_frame, (const std::uint32_t* rgba, int width, int height,
                              int left, int top, int right, int bottom), {
    Module["showFrame"](new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                        left, top, right - left, bottom - top);
});
EM_JS(void, page_show_note, (const std::uint32_t* rgba, int width, int height), {
    Module["showNote"](rgba ? HEAPU8.slice(rgba, rgba + width * height * 4) : null, width, height);
});
EM_JS(void, page_show_highlight, (int row), {
    if (Module["showHighlight"]) Module["showHighlight"](row);
});
// clang-format on

// The gamepad's menu line as the page frames it; -1 none, -2 before the
// first frame, so that a frame left over from the page's last game goes.
int highlight_on_page = -2;

void show_highlight() {
    const int row = video_mode == video_mode_graphics ? -1 : gamepad_highlight_row();
    if (row == highlight_on_page) return;
    highlight_on_page = row;
    page_show_highlight(row);
}

// The note over the picture as the page shows it: whether it does, and
// which note, so that the page hears of each change once.
std::array<std::uint32_t, overlay_width * overlay_height> note_pixels{};
bool note_on_page = false;
bool note_told = false;  // the page has heard of the note at least once this run
std::uint32_t note_on_page_serial = 0;

void show_note() {
    const bool shown = overlay_shown();
    if (note_told && shown == note_on_page && (!shown || note_on_page_serial == overlay_serial)) return;
    note_told = true;
    note_on_page = shown;
    note_on_page_serial = overlay_serial;
    if (!shown) {
        page_show_note(nullptr, 0, 0);
        return;
    }
    for (std::size_t i = 0; i < note_pixels.size(); ++i) {
        const std::uint32_t p = overlay_frame[i];
        // 0xAARRGGBB to the bytes red, green, blue, alpha of an ImageData.
        note_pixels[i] = (p & 0xFF000000u) | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
    page_show_note(note_pixels.data(), overlay_width, overlay_height);
}

// The part of the frame that differs from the one shown last: columns
// left..right-1 and rows top..bottom-1; empty when nothing does.
struct Changed {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left; }
};

// Converts a frame of 0x00RRGGBB words into shown_frame and tells what
// differs from what was shown: all of it after a change of size. Most
// frames change a small part (a pointer, a moving car, a cursor), and the
// page then redraws only that.
Changed take_frame(const std::uint32_t* frame, int width, int height) {
    Changed changed{width, height, 0, 0};
    if (width != shown_width || height != shown_height) changed = {0, 0, width, height};
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = frame + y * width;
        std::uint32_t* shown = shown_frame.data() + y * width;
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t rgba = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
            if (shown[x] != rgba) {
                shown[x] = rgba;
                if (first == width) first = x;
                last = x;
            }
        }
        if (last < 0) continue;
        changed.left = std::min(changed.left, first);
        changed.right = std::max(changed.right, last + 1);
        changed.top = std::min(changed.top, y);
        changed.bottom = std::max(changed.bottom, y + 1);
    }
    shown_width = width;
    shown_height = height;
    return changed;
}

// The screen as it is now, to the page: a still screen costs the
// comparison of its state and nothing more.
void show_now() {
    if (shown_width != 0 && !screen_changed()) return;
    mark_screen_shown();
    Changed changed;
    if (video_mode == video_mode_graphics) {
        render_graphics_frame();
        changed = take_frame(graphics_frame.data(), graphics_width, graphics_height);
    } else {
        render_text_frame();
        changed = take_frame(text_frame.data(), text_frame_width, text_frame_height);
    }
    if (!changed.empty()) {
        page_show_frame(shown_frame.data(), shown_width, shown_height, changed.left, changed.top, changed.right,
                        changed.bottom);
    }
}

// The program sleeps here, in the browser's event loop, while the page
// holds it; the screen is shown again when the page comes back into sight.
void wait_while_held() {
    // A device opened since the hold began is paused here.
    pause_audio_device(true);
    while (held) {
        if (!page_hidden) show_now();
        emscripten_sleep(held_look_ms);
    }
    pause_audio_device(false);
    sound_held = false;
    frame_deadline = 0;
}

}  // namespace

void note_window_place() {}

int display_open(const char* title) {
    load_settings();
    // No SDL audio: the sound goes to the page's worklet (audio_device_web.cpp).
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 0;
    }
    // The browser's Gamepad API, through SDL's game controllers.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Neither resizable nor high-DPI: the page sizes the canvas, and SDL's
    // window units stay 960x720 over whatever box the canvas fills.
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 0;
    }
    SDL_ShowCursor(0);
    SDL_StartTextInput();
    perf_frequency = SDL_GetPerformanceFrequency();
    set_video_mode(video_mode_text);
    return 1;
}

void display_close() {
    close_audio_device();
    if (!demo_playing()) keep_settings();  // a demo played back changes nothing of the player's
    close_gamepad();
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    shown_width = 0;
    SDL_Quit();
    demo_close();
}

void show_frame() {
    if (sound_held) wait_while_held();
    if (page_hidden) {
        shown_width = 0;
        return;
    }
    show_now();
    show_note();
    show_highlight();
}

}  // namespace molverik

// The frame last given to the page, for tests that check that the page
// shows what the program does.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* molverik_shown_frame() { return molverik::shown_frame.data(); }

// The page says when it goes out of sight and comes back; what it shows
// then is made anew.
extern "C" EMSCRIPTEN_KEEPALIVE void molverik_page_hidden(int hidden) {
    molverik::page_hidden = hidden != 0;
    molverik::shown_width = 0;
}

// The page holds the emulated PC (1) or lets it go on (0). The sound stops
// at once, as the program may sleep a while before its next frame; the
// program itself stops at that frame. molverik_held tells whether it is held.
extern "C" EMSCRIPTEN_KEEPALIVE void molverik_hold(int hold) {
    molverik::held = hold != 0;
    if (!molverik::held) return;
    molverik::sound_held = true;
    molverik::pause_audio_device(true);
}
extern "C" EMSCRIPTEN_KEEPALIVE int molverik_held() { return molverik::held ? 1 : 0; }

// Leaving the game from the page: a quit request, as closing the desktop's
// window makes one, which ends the program at its next look at the events.
extern "C" EMSCRIPTEN_KEEPALIVE void molverik_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    molverik::held = false;
}
