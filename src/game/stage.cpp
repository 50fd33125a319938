// The game's stage: full-screen pictures, waits counted in frames, and spoken lines.
#include "game/stage.h"

#include <cstring>

#include "dosdata/pictures.h"
#include "game/game_flow.h"
#include "pc/platform.h"
#include "pc/video.h"
#include "sound/effects.h"

namespace molverik {

// Puts full-screen pictures into video memory and paces the game by frames: speak starts a sample
// and then holds its caller in wait_frames for the given count.
void wait_frames(int n) {
    for (int i = 0; i < n; ++i) wait_frame();
}

void speak(const char* name, int period, int frames) {
    play_sample_file(name, period);
    if (sound_device != 255) wait_frames(frames);
}

void show_picture(const std::uint8_t* picture) {
    set_video_mode(video_mode_graphics);
    if (picture == nullptr) return;
    set_palette(picture + rix_palette_offset);
    // The pixels run to the end of the block, so the length is what remains after their offset.
    std::memcpy(video_memory.data(), picture + rix_pixels_offset, rix_block_size - rix_pixels_offset);
}

}  // namespace molverik
