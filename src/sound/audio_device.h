// The playback device and its lock, the only link between the game and audio threads: SDL's, or the page's AudioWorklet in a browser.
#pragma once

#include <cstdint>

namespace molverik {

using MixFunction = void (*)(std::int16_t* out, int count, void* user);

extern std::uint32_t audio_device_id;  // 0 while no device is open
// Frames handed to the device since start; written by the audio callback, so
// read it under audio_lock. A browser page reads it to see the sound play.
extern std::uint64_t mixed_frames;

// Open the default device, mono signed 16-bit at freq, 512 frames a buffer;
// returns the obtained rate, or 0 (with a message on stderr).
int open_audio_device(int freq, MixFunction fn, void* user);

// No-ops while no device is open.
void audio_lock();
void audio_unlock();

// Stop the device's playback where it is, or go on from there (a browser
// page out of sight holds the program); nothing while no device is open.
void pause_audio_device(bool paused);

// Close the device, if one is open, and forget it.
void close_audio_device();

}  // namespace molverik
