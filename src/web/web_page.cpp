// What the program tells the page around it: start-up failures, and how much sound it has mixed.
#include <emscripten.h>

#include <cstdint>

#include "main/start_error.h"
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
