// The playback device in a browser: the page's AudioWorklet, fed with sound mixed ahead of what it plays.
//
// SDL's web audio runs its callback from a ScriptProcessorNode on the page's
// one thread, so every slow frame of the game starved it. Here the page
// (web/sound.js) keeps a worklet on the browser's audio thread filled some
// way ahead: whenever the worklet says how far it has played, the page asks
// molverik_mix_sound for the frames that bring the queue back to its depth.
// That call comes from the browser's event loop while the game sleeps in a
// wait, never in the middle of a change of sound state, so the lock has
// nothing to guard against.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "files/report.h"
#include "sound/audio_device.h"

namespace molverik {

std::uint32_t audio_device_id = 0;
std::uint64_t mixed_frames = 0;

namespace {

MixFunction mix_function = nullptr;
void* mix_user = nullptr;

// The frames of one hand-over to the page, copied out by it at once.
std::array<std::int16_t, 4096> block{};

// Formatting off: the blocks are JavaScript, which the C++ formatter mangles.
// clang-format off
EM_JS(int, page_open_sound, (int rate), {
    return Module["openSound"] ? Module["openSound"](rate) : 0;
});
EM_JS(void, page_close_sound, (), {
    if (Module["closeSound"]) Module["closeSound"]();
});
EM_JS(void, page_pause_sound, (int paused), {
    if (Module["pauseSound"]) Module["pauseSound"](paused !== 0);
});
// clang-format on

}  // namespace

int open_audio_device(int freq, MixFunction fn, void* user) {
    mix_function = fn;
    mix_user = user;
    if (!page_open_sound(freq)) {
        report_problem("the browser plays no sound for the page (no AudioWorklet)");
        return 0;
    }
    audio_device_id = 1;
    return freq;
}

// One thread: the mixer runs only between the game's waits.
void audio_lock() {}
void audio_unlock() {}

// The page stops its worklet where it is; nothing is mixed meanwhile, as
// the worklet asks for nothing.
void pause_audio_device(bool paused) {
    if (audio_device_id != 0) page_pause_sound(paused ? 1 : 0);
}

void close_audio_device() {
    if (audio_device_id == 0) return;
    page_close_sound();
    audio_device_id = 0;
}

}  // namespace molverik

// The next `count` frames of sound (at most a block), for the page to hand
// to its worklet; null while no device is open.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* molverik_mix_sound(int count) {
    using namespace molverik;
    if (audio_device_id == 0 || count <= 0) return nullptr;
    count = std::min(count, static_cast<int>(block.size()));
    mix_function(block.data(), count, mix_user);
    mixed_frames += static_cast<std::uint64_t>(count);
    return block.data();
}
