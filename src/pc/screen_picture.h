// A picture of the emulated screen as a PNG file: scaled as the window scales it, written without any library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace molverik {

// The picture's size for a window whose picture is `shown_h` pixels high:
// as large as that, and never smaller than 960x720; always 4:3.
struct PictureSize {
    int w = 0;
    int h = 0;
};
PictureSize picture_size(int shown_h);

// A frame of src_w x src_h pixels (0x00RRGGBB) at w x h as the window shows
// it: enlarged by whole multiples (nearest neighbour) to the smallest that
// covers w x h, then shrunk linearly to it.
std::vector<std::uint32_t> scale_screen(const std::uint32_t* src, int src_w, int src_h, int w, int h);

// An 8-bit RGB PNG of the pixels (0x00RRGGBB), its image data in stored
// (uncompressed) deflate blocks.
std::vector<std::uint8_t> encode_png(const std::uint32_t* pixels, int w, int h);

// The picture of the screen as it is now, at `size`.
std::vector<std::uint8_t> screen_png(PictureSize size);

// The file name of a picture taken at the given local time, the n-th of
// that name (n 1 has no number): "molverik-2027-01-03-134502.png",
// "molverik-2027-01-03-134502-2.png".
std::string picture_name(int year, int month, int day, int hour, int minute, int second, int n);

// F12: the picture as the player keeps it, named after the time it is
// taken and never over an earlier one, in the pictures folder's molverik/
// on the desktop (picture_file.cpp), as a download in a browser
// (src/web/picture_web.cpp). Standard error and a note over the picture
// say where it went.
void save_screen_picture();

}  // namespace molverik
