// Starts the sound device and mixes music, effects and speech into mono frames.
#include "sound/mixer.h"

#include "sound/audio_device.h"
#include "sound/mod_player.h"
#include "sound/voice.h"

namespace molverik {

int audio_device_rate = 0;
int music_level = full_level;
int effects_level = full_level;
bool sound_muted = false;
bool audio_offline = false;

namespace {

// Rates the PC timer cannot divide down to are brought into its range, so
// that no division below is by zero.
int timer_rate(int rate) {
    if (rate < 1) return 1;
    if (rate > pc_timer_clock) return pc_timer_clock;
    return rate;
}

}  // namespace

void set_audio_timing(int rate) {
    rate = timer_rate(rate);
    output_rate = rate;
    samples_to_tick = 0;
    samples_per_tick = rate / 51;
    const int divisor = pc_timer_clock / rate;
    period_to_step = static_cast<std::uint32_t>(divisor) * 768u;
}

// The DOS player programmed the timer with a whole divisor of its clock, so
// the real rate is at or a little above the one asked for.
int device_rate(int rate) {
    rate = timer_rate(rate);
    return pc_timer_clock / (pc_timer_clock / rate);
}

int audio_open(int rate) {
    // A second call replaces the device rather than leaving the first one
    // running with no id to close or lock it by. It is closed before the
    // timing changes, so that its callback never sees them half set.
    close_audio_device();
    set_audio_timing(rate);
    audio_device_rate = audio_offline ? device_rate(rate) : open_audio_device(device_rate(rate), mix_audio, nullptr);
    return audio_device_rate != 0 ? 1 : 0;
}

MixedFrame mix_frame(bool music) {
    int left = 0;
    int right = 0;
    if (music && module_loaded()) {
        // The tick falls due inside the frame loop, so music timing is
        // exact to one frame whatever the buffer size.
        if (samples_to_tick <= 0) {
            mod_tick();
            samples_to_tick += samples_per_tick > 0 ? samples_per_tick : 1;
        }
        --samples_to_tick;
        for (int i = 0; i < 4; ++i) {
            Voice& v = music_voice[static_cast<std::size_t>(i)];
            int value = 0;
            if (!v.active || !voice_step(&v, &value)) continue;
            // Arithmetic shift: rounds toward minus infinity.
            const int contribution = (value * v.volume * 2) >> 8;
            if (i == 0 || i == 3) {
                left += contribution;
            } else {
                right += contribution;
            }
        }
    }
    int s = 0;
    if (effect_voice.active && voice_step(&effect_voice, &s)) {
        // The effect voice ducks the music to half; each side halves on
        // its own, which is why the split into two sums matters.
        return {(left >> 1) + (right >> 1), (s >> 1) * 2};
    }
    return {left + right, 0};
}

int scaled_sample(MixedFrame frame, int music, int effects) {
    // Whole percents of the 16-bit levels: at 100 both products are exact,
    // so full levels give the unscaled sample bit for bit.
    int sample = (frame.music * 128 * music + frame.effects * 128 * effects) / full_level;
    if (sample > 32767) sample = 32767;
    if (sample < -32768) sample = -32768;
    return sample;
}

void mix_audio(std::int16_t* out, int count, void* /*user*/) {
    if (count <= 0) return;
    const bool music = music_playing != 0;
    // The player's levels are read once a call, as the music flag is: the
    // game thread changes them only under the device lock.
    const int music_out = sound_muted ? 0 : music_level;
    const int effects_out = sound_muted ? 0 : effects_level;
    for (int frame = 0; frame < count; ++frame) {
        out[frame] = static_cast<std::int16_t>(scaled_sample(mix_frame(music), music_out, effects_out));
    }
}

}  // namespace molverik
