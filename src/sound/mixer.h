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

// Set the timing values for `rate` without opening any device.
void set_audio_timing(int rate);

// The device rate for a nominal rate.
int device_rate(int rate);

void mix_audio(std::int16_t* out, int count, void* user);

}  // namespace molverik
