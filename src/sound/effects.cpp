// The effect voice: one-shot module instruments and the game's speech samples.
#include "sound/effects.h"

#include <cstdio>
#include <new>
#include <optional>

#include "files/data_files.h"
#include "sound/audio_device.h"
#include "sound/mod_player.h"
#include "sound/voice.h"

namespace molverik {

std::unique_ptr<std::int8_t[]> sample_file_buffer;

void play_instrument(int period, int n) {
    if (!module_loaded() || n < 1 || n > 31) return;
    const ModSample& s = mod_samples[static_cast<std::size_t>(n)];
    audio_lock();
    effect_voice = Voice{};
    // An empty slot may begin past the end of the file: no pointer is made then.
    effect_voice.data =
        s.length != 0 ? reinterpret_cast<const std::int8_t*>(module_data.data()) + s.data_offset : nullptr;
    effect_voice.length = s.length;
    // The DOS player kept the end in a 16-bit register: long instruments stop
    // early, and one of under three bytes runs on silent until 65535.
    effect_voice.end = (s.length - 3) & 65535u;
    effect_voice.step = step_for_period(period);
    effect_voice.active = s.length != 0 ? 1 : 0;
    audio_unlock();
}

int play_sample_file(const char* name, int period) {
    std::unique_ptr<std::int8_t[]> buffer(new (std::nothrow) std::int8_t[sample_file_limit]);
    if (!buffer) return 2;
    const std::optional<std::size_t> read =
        read_data_file(name, {reinterpret_cast<std::uint8_t*>(buffer.get()), sample_file_limit});
    if (!read) return 1;
    const std::size_t n = *read;

    audio_lock();
    sample_file_buffer = std::move(buffer);  // the old one is freed here, while the mixer waits
    effect_voice = Voice{};
    effect_voice.data = sample_file_buffer.get();
    effect_voice.length = static_cast<std::uint32_t>(n);
    effect_voice.end = static_cast<std::uint32_t>(n);
    effect_voice.step = step_for_period(period);
    effect_voice.active = 1;  // also for an empty file: a few frames of silence that duck the music
    audio_unlock();
    return 0;
}

}  // namespace molverik
