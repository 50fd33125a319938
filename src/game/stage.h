// The game's stage: full-screen pictures, waits counted in frames, and spoken lines.
#pragma once

#include <cstdint>

namespace molverik {

// Mode 19 with a RIX3 picture block's palette and pixels; a null picture
// leaves the cleared screen.
void show_picture(const std::uint8_t* picture);
void wait_frames(int n);
// Start a speech sample, then wait its frames unless there is no sound card
// (sound_device 255), as the DOS game skipped those waits.
void speak(const char* name, int period, int frames);

}  // namespace molverik
