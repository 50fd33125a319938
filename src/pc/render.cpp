// Turns the emulated screen into true-colour frames: mode 19 with the mouse pointer, or VGA text.
#include "pc/render.h"

#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"
#include "pc/video.h"

namespace molverik {

std::array<std::uint32_t, graphics_width * graphics_height> graphics_frame{};
std::array<std::uint32_t, text_frame_width * text_frame_height> text_frame{};

// The arrow of the DOS mouse driver: a white body in a black outline.
const std::array<std::uint16_t, 16> pointer_screen_mask = {
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC7F,
};
const std::array<std::uint16_t, 16> pointer_cursor_mask = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

namespace {

constexpr int cell_width = 9;
constexpr int glyph_height = 16;
constexpr int pointer_size = 16;

// Nine pixels of a cell row, bit 8 the leftmost; bit 0 is the ninth column.
using CellRows = std::array<std::uint16_t, glyph_height>;

// The VGA repeats the eighth pixel into the ninth only for 0xC0..0xDF, so
// that box-drawing lines join across cells and letters keep their gap.
std::array<CellRows, 256> build_cell_rows() {
    std::array<CellRows, 256> rows{};
    for (int code = 0; code < 256; ++code) {
        const bool line_graphics = code >= 0xC0 && code <= 0xDF;
        for (int r = 0; r < glyph_height; ++r) {
            const unsigned bits = vga_font[code * glyph_height + r];
            const unsigned ninth = line_graphics ? (bits & 1) : 0;
            rows[code][r] = static_cast<std::uint16_t>(bits << 1 | ninth);
        }
    }
    return rows;
}

const std::array<CellRows, 256>& cell_rows() {
    static const std::array<CellRows, 256> rows = build_cell_rows();
    return rows;
}

constexpr CellRows hidden_rows{};
constexpr std::uint16_t cursor_row_bits = 0x1FF;

}  // namespace

void draw_mouse_pointer() {
    const int px = mouse_x / 2;  // the driver counts two units a pixel in mode 13h
    const int py = mouse_y;
    // Unsigned sums: mouse_set_pos stores any position, and one off the
    // frame on any side is cut off by the same test without overflowing.
    for (int j = 0; j < pointer_size; ++j) {
        const unsigned y = static_cast<unsigned>(py) + static_cast<unsigned>(j);
        if (y >= static_cast<unsigned>(graphics_height)) {
            continue;
        }
        std::uint32_t* line = graphics_frame.data() + y * graphics_width;
        for (int k = 0; k < pointer_size; ++k) {
            const unsigned x = static_cast<unsigned>(px) + static_cast<unsigned>(k);
            if (x >= static_cast<unsigned>(graphics_width)) {
                continue;
            }
            const unsigned bit = 0x8000u >> k;
            if ((pointer_screen_mask[j] & bit) == 0) {
                line[x] = 0;
            }
            if ((pointer_cursor_mask[j] & bit) != 0) {
                line[x] ^= 0xFFFFFF;
            }
        }
    }
}

void render_graphics_frame() {
    for (int i = 0; i < graphics_width * graphics_height; ++i) {
        graphics_frame[i] = palette[video_memory[i]];
    }
    if (mouse_pointer_level >= 0) {
        draw_mouse_pointer();
    }
}

void render_text_frame() {
    const auto& rows_of = cell_rows();
    // The VGA blinks characters over 32 vertical retraces and the cursor
    // over 16; both phases hold for the whole frame.
    const bool blink_off = ((frame_counter >> 4) & 1) != 0;
    const bool cursor_on = cursor_visible != 0 && ((frame_counter >> 3) & 1) == 0;

    std::array<const std::uint16_t*, text_columns> glyph{};
    std::array<std::uint32_t, text_columns> fg{};
    std::array<std::uint32_t, text_columns> bg{};
    for (int row = 0; row < text_rows; ++row) {
        for (int col = 0; col < text_columns; ++col) {
            const unsigned cell = text_screen[row * text_columns + col];
            const unsigned code = cell & 0xFF;
            const unsigned attribute = cell >> 8;
            const bool hidden = (attribute & 0x80) != 0 && blink_off;
            glyph[col] = hidden ? hidden_rows.data() : rows_of[code].data();
            fg[col] = ega_palette[attribute & 15];
            bg[col] = ega_palette[(attribute >> 4) & 7];
        }
        const bool cursor_in_row = cursor_on && row == cursor_row;
        for (int r = 0; r < glyph_height; ++r) {
            std::uint32_t* out = text_frame.data() + (row * glyph_height + r) * text_frame_width;
            const bool cursor_line = cursor_in_row && (r == 13 || r == 14);
            for (int col = 0; col < text_columns; ++col) {
                unsigned bits = glyph[col][r];
                if (cursor_line && col == cursor_col) {
                    bits = cursor_row_bits;  // the underline cursor shows even over a hidden cell
                }
                const std::uint32_t f = fg[col];
                const std::uint32_t b = bg[col];
                for (int c = 0; c < cell_width; ++c) {
                    out[c] = (bits & (0x100u >> c)) != 0 ? f : b;
                }
                out += cell_width;
            }
        }
    }
}

}  // namespace molverik
