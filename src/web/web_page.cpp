// What the program tells the page around it: start-up failures, the sound it has mixed, its clock, and what it waits for.
#include <emscripten.h>

#include <cstdint>

#include "main/start_error.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "sound/audio_device.h"

namespace molverik {

namespace {

// The page shows the message in place of a message box; a page without the
// hook gets it on the console.
EM_JS(void, page_start_error, (const char* message), {
    const text = UTF8ToString(message);
    if (Module["onStartError"]) {
        Module["onStartError"](text);
    } else {
        console.error(text);
    }
});

}  // namespace

void show_start_error(const char* message) { page_start_error(message); }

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

