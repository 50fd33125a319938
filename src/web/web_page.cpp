// What the program tells the page around it: start-up failures, the sound it has mixed, its clock, what it waits for and what its text screen says.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>

#include "main/start_error.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"
#include "pc/touch.h"
#include "sound/audio_device.h"

namespace molverik {

namespace {

// The page shows the message in place of a message box; a page without the
// hook gets it on the console.
// Formatting off: the block is JavaScript, which the C++ formatter mangles.
// clang-format off
EM_JS(void, page_start_error, (const char* message), {
    const text = UTF8ToString(message);
    if (Module["onStartError"]) {
        Module["onStartError"](text);
    } else {
        console.error(text);
    }
});
// clang-format on

}  // namespace

void show_start_error(const char* message) { page_start_error(message); }

// The page passes no options; what is asked on its console is answered there.
void show_answer(const char* text) { std::fputs(text, stdout); }

}  // namespace molverik

// Sample frames mixed since start, for the page to see that sound plays. A
// double carries every count an evening of play can reach exactly.
extern "C" EMSCRIPTEN_KEEPALIVE double molverik_mixed_frames() {
    molverik::audio_lock();
    const std::uint64_t frames = molverik::mixed_frames;
    molverik::audio_unlock();
    return static_cast<double>(frames);
}

// Frames presented since start: the game's own clock, for the page to see
// that it keeps time while nothing on the screen changes.
extern "C" EMSCRIPTEN_KEEPALIVE double molverik_frames() { return molverik::frame_counter; }

// What the program waits for (0 nothing, 1 the mouse, 2 a key, 3 a line),
// and where the emulated mouse is (x * 1000 + y): for the page's taps and for
// tests that act only when the program looks.
extern "C" EMSCRIPTEN_KEEPALIVE int molverik_input_wait() { return static_cast<int>(molverik::input_wait()); }
extern "C" EMSCRIPTEN_KEEPALIVE int molverik_mouse_position() { return molverik::mouse_x * 1000 + molverik::mouse_y; }

// Where the emulated text screen lies in memory (80x25 cells of a code page
// 437 code and an attribute), for tests that read what it says.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint16_t* molverik_text_screen() { return molverik::text_screen.data(); }

// Taps and the phone's keyboard (the page's touch.js): a tap in the mouse
// driver's space, what it did (0 nothing, 1 a click, 2 a key, 3 the program
// reads a line), what a tap does now (0 nothing, 1 a click, 2 a key, 3 a
// menu's key, 4 a line, 5 lost to the voices, 6 lost or kept while the
// program is busy), and keys and text from the phone's keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE int molverik_tap_down(int x, int y) {
    return static_cast<int>(molverik::tap_down(x, y));
}
extern "C" EMSCRIPTEN_KEEPALIVE void molverik_tap_up() { molverik::tap_up(); }
extern "C" EMSCRIPTEN_KEEPALIVE int molverik_tap_hint() { return static_cast<int>(molverik::tap_hint()); }
extern "C" EMSCRIPTEN_KEEPALIVE void molverik_push_key(int code) {
    molverik::push_key(static_cast<std::uint8_t>(code));
}
extern "C" EMSCRIPTEN_KEEPALIVE void molverik_type_text(const char* utf8) { molverik::push_text_input(utf8); }
