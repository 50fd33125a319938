// The emulated VGA: 64 KB of mode 13h memory, the video mode and the DAC palette.
#include "pc/video.h"

#include <algorithm>

#include "pc/key_ring.h"
#include "pc/text_console.h"

namespace molverik {

std::array<std::uint8_t, 65536> video_memory{};
std::int32_t video_mode = video_mode_text;
std::array<std::uint32_t, 256> palette{};

// The 16 colours of the EGA and of the VGA's default text palette.
const std::array<std::uint32_t, 16> ega_palette = {
    0x000000,  // black
    0x0000AA,  // blue
    0x00AA00,  // green
    0x00AAAA,  // cyan
    0xAA0000,  // red
    0xAA00AA,  // magenta
    0xAA5500,  // brown
    0xAAAAAA,  // light grey
    0x555555,  // dark grey
    0x5555FF,  // light blue
    0x55FF55,  // light green
    0x55FFFF,  // light cyan
    0xFF5555,  // light red
    0xFF55FF,  // light magenta
    0xFFFF55,  // yellow
    0xFFFFFF,  // white
};

namespace {

// The DAC keeps 6 bits a channel; repeating the top bits in the low ones
// makes 63 a full 255 and keeps 0 black.
std::uint32_t widen_dac_level(std::uint8_t level) {
    const std::uint32_t v = level & 0x3F;
    return (v << 2) | (v >> 4);
}

// Mode 13h addresses its 64 KB segment with a 16-bit offset, so a pixel
// off the screen lands somewhere inside the segment instead of outside it.
std::uint16_t pixel_offset(int x, int y) {
    return static_cast<std::uint16_t>(static_cast<unsigned>(x) + 320u * static_cast<unsigned>(y));
}

}  // namespace

void set_video_mode(int mode) {
    video_mode = mode;
    video_memory.fill(0);
    if (mode == video_mode_graphics) {
        // The BIOS loads the EGA colours into the first 16 DAC entries.
        std::copy(ega_palette.begin(), ega_palette.end(), palette.begin());
        std::fill(palette.begin() + ega_palette.size(), palette.end(), 0);
    } else {
        text_screen.fill(0x0720);
        cursor_row = 0;
        cursor_col = 0;
        cursor_visible = 1;
    }
    mouse_pointer_level = -1;
}

void set_palette(const std::uint8_t* rgb) {
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t* entry = rgb + 3 * i;
        palette[i] = widen_dac_level(entry[0]) << 16 | widen_dac_level(entry[1]) << 8 | widen_dac_level(entry[2]);
    }
}

void put_pixel(int x, int y, std::uint8_t colour) { video_memory[pixel_offset(x, y)] = colour; }

std::uint8_t get_pixel(int x, int y) { return video_memory[pixel_offset(x, y)]; }

}  // namespace molverik
