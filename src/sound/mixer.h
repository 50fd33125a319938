// Starts the sound device and mixes music, effects and speech into mono frames.
#pragma once

#include <cstdint>

#include "pc/shared_numbers.h"

namespace molverik {

// Set the timing for `rate` and open the device at 1193182 / (1193182 / rate).
// 1 when a device runs.
int audio_open(int rate);

// The rate SDL reported at the last audio_open; 0 when opening failed.
extern int audio_device_rate;

// When set, audio_open opens no device and the sound is mixed only when
// someone calls mix_audio: a demo played as fast as the machine can mixes
// each frame's share itself, on the game thread.
extern bool audio_offline;

// Set the timing values for `rate` without opening any device.
void set_audio_timing(int rate);

// The device rate for a nominal rate.
int device_rate(int rate);

void mix_audio(std::int16_t* out, int count, void* user);

// One output frame before the player's levels: the music's sum and the
// effect voice's part, in the units the mixer multiplies by 128. Steps the
// voices and the player exactly as mix_audio does.
struct MixedFrame {
    int music = 0;
    int effects = 0;
};
MixedFrame mix_frame(bool music);

// The 16-bit sample of a frame with music and effects at the given levels
// (0..full_level percent), clamped.
int scaled_sample(MixedFrame frame, int music, int effects);

// The player's own levels, applied after the mix so that the music and the
// voices are the same whatever they are: percent, full_level at start; mute
// silences both and keeps them. Changed on the game thread under audio_lock.
inline constexpr int full_level = 100;
extern int music_level;
extern int effects_level;
extern bool sound_muted;

}  // namespace molverik
