// A short note over the picture (a sound level, a saved picture), drawn beside the emulated screen, never into it.
#include "pc/overlay.h"

#include <cstdio>
#include <cstring>

#include "pc/pacing.h"
#include "pc/render.h"

namespace molverik {

std::array<std::uint32_t, overlay_width * overlay_height> overlay_frame{};
std::uint32_t overlay_serial = 0;

namespace {

// The first frame in which the note is no longer shown: one put up in frame 100 ends at 240 and is
// last seen in 239.
std::uint32_t overlay_end_frame = 0;
bool overlay_active = false;

constexpr std::uint32_t band_colour = 0xB0000000u;  // black, about two thirds opaque
constexpr std::uint32_t text_colour = 0xFFFFFFFFu;
constexpr std::uint8_t full_block = 0xDB;
constexpr std::uint8_t light_shade = 0xB0;

void render_overlay(const char* text) {
    // Clearing the whole band first keeps letters of a longer, earlier note from showing behind a
    // shorter one.
    overlay_frame.fill(band_colour);
    const std::size_t length = std::strlen(text);
    for (std::size_t column = 0; column < length && column < overlay_columns; ++column) {
        // Where char is signed, codes from 0x80 up, such as the bar's blocks, would give a
        // negative font index without this cast.
        const auto code = static_cast<std::uint8_t>(text[column]);
        for (int row = 0; row < 16; ++row) {
            // A glyph is 16 bytes, one per row from the top, with the leftmost pixel in the
            // highest bit. Code 0x41 starts at byte 1040.
            const unsigned bits = vga_font[static_cast<std::size_t>(code * 16 + row)];
            for (int bit = 0; bit < 8; ++bit) {
                if ((bits & (0x80u >> bit)) == 0) continue;
                const std::size_t x = overlay_padding + column * 8 + static_cast<std::size_t>(bit);
                const std::size_t y = static_cast<std::size_t>(overlay_padding + row);
                overlay_frame[y * overlay_width + x] = text_colour;
            }
        }
    }
}

}  // namespace

void show_overlay(const char* text) {
    render_overlay(text);
    ++overlay_serial;
    overlay_active = true;
    overlay_end_frame = frame_counter + overlay_frames;
}

void hide_overlay() { overlay_active = false; }

void show_level_overlay(const char* label, int percent) {
    char bar[11];
    // Only whole tens fill a cell: 35 percent gives three full blocks and seven light ones.
    for (int i = 0; i < 10; ++i) bar[i] = static_cast<char>(i < percent / 10 ? full_block : light_shade);
    bar[10] = '\0';
    char text[overlay_columns + 1];
    // Cuts a long label's line to the note's width and still ends it with a zero.
    std::snprintf(text, sizeof text, "%s %s %d %%", label, bar, percent);
    show_overlay(text);
}

// The lower branch also covers pictures under 480 high, where the division would give 0. A height
// of 1080 gives 2, and 1440 gives 3.
int overlay_scale(int picture_h) { return picture_h < 960 ? 1 : picture_h / 480; }

// Asking also ends the note: the flag is cleared once the end frame is reached, so an old note
// can't reappear when the signed difference turns negative again much later.
bool overlay_shown() {
    // The signed difference stays right across the wrap of the frame count.
    if (overlay_active && static_cast<std::int32_t>(frame_counter - overlay_end_frame) >= 0) overlay_active = false;
    return overlay_active;
}

}  // namespace molverik
