// Fuzzes the module loader, then the player and mixer over what it loaded: no byte may be read outside the module.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "sound/voice.h"

using namespace molverik;

namespace {

void mix_frames(int frames) {
    std::int16_t out[512];
    while (frames > 0) {
        const int n = frames < 512 ? frames : 512;
        mix_audio(out, n, nullptr);
        frames -= n;
    }
}

}  // namespace

// The 20 title bytes are never read by the player, so they steer the run:
// the rate, an instrument effect, a jump in the song and the master volumes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int rates[] = {8000, 10000, 12000, 14000, 18000, 22000};
    set_audio_timing(size > 0 ? rates[data[0] % 6] : 22000);
    // Exactly as large as the input, so that the sanitizer sees any read past it.
    std::vector<std::uint8_t> bytes(data, data + size);
    if (mod_load_bytes(std::move(bytes)) != 0) return 0;

    set_channel_volumes(data[1], data[2], data[3], 255);
    play_instrument(data[4] | (data[5] << 8), data[6] % 33);
    mix_frames(4096);
    for (int i = 0; i < 2000; ++i) mod_tick();
    mod_set_position(data[7], data[8]);
    play_instrument(data[9] - 8, data[10] % 33);
    mix_frames(2048);
    music_stop();
    return 0;
}
