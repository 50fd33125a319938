// An animated GIF writer for the README's picture of a ride: frames of at most 256 colours, each stored as the rectangle that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace molverik::testing {

struct GifAnimation {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;     // the file so far, header included
    std::vector<std::uint32_t> canvas;   // what a viewer shows after the frames so far
    std::vector<std::uint32_t> pending;  // the newest frame, not written until its time is known
    std::uint64_t pending_start_cs = 0;  // when it shows, in hundredths of a second
    bool has_pending = false;
    int frames = 0;  // written so far
};

// A looping animation of width x height pixels.
GifAnimation gif_begin(int width, int height);
// A frame (0x00RRGGBB, row-major) shown from start_cs on; a frame like the
// one before only lengthens it. Colours past 256 in one changed rectangle
// are shown as the nearest of the first 256.
void gif_add_frame(GifAnimation& gif, const std::vector<std::uint32_t>& pixels, std::uint64_t start_cs);
// Ends the last frame at end_cs and the file; false when it cannot be written.
bool gif_finish(GifAnimation& gif, std::uint64_t end_cs, const std::string& path);

}  // namespace molverik::testing
