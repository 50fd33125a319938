// The emulated 80x25 colour text screen and its teletype-style console.
#include "pc/text_console.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "pc/cp437.h"

namespace molverik {

std::array<std::uint16_t, text_columns * text_rows> text_screen{};
std::int32_t text_attr = 7;
std::int32_t cursor_row = 0;
std::int32_t cursor_col = 0;
std::int32_t cursor_visible = 1;

namespace {

constexpr int last_row = text_rows - 1;
constexpr int last_column = text_columns - 1;

// A space in the current colour: what scrolling and clearing leave behind.
std::uint16_t blank_cell() { return static_cast<std::uint16_t>((text_attr << 8) | 32); }

}  // namespace

void line_feed() {
    if (cursor_row < last_row) {
        ++cursor_row;
        return;
    }
    std::copy(text_screen.begin() + text_columns, text_screen.end(), text_screen.begin());
    std::fill(text_screen.end() - text_columns, text_screen.end(), blank_cell());
}

void put_char(int code) {
    switch (code) {
        case 7:  // there is no PC speaker to ring
            return;
        case 8:  // the BIOS backspace moves without erasing and never climbs a row
            if (cursor_col > 0) {
                --cursor_col;
            }
            return;
        case 10: line_feed(); return;
        case 13: cursor_col = 0; return;
        default: break;
    }
    text_screen[cursor_row * text_columns + cursor_col] = static_cast<std::uint16_t>((code & 0xFF) | (text_attr << 8));
    // Advancing at once, as the BIOS teletype does, scrolls as soon as the
    // bottom-right cell is written.
    if (cursor_col < last_column) {
        ++cursor_col;
    } else {
        cursor_col = 0;
        line_feed();
    }
}

void write_text(const char* utf8) {
    // A malformed byte leaves no trace; a character the PC cannot show is a "?".
    for_each_utf8_char(utf8, [](std::uint16_t, int code) { put_char(code == cp437_none ? '?' : code); });
}

void write_line(const char* utf8) {
    if (utf8 != nullptr) {
        write_text(utf8);
    }
    cursor_col = 0;
    line_feed();
}

void write_number(std::int64_t value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%" PRId64, value);
    write_text(digits);
}

void clear_screen() {
    text_screen.fill(blank_cell());
    cursor_row = 0;
    cursor_col = 0;
}

void goto_xy(int column, int row) {
    if (column < 1 || column > text_columns || row < 1 || row > text_rows) {
        return;
    }
    cursor_col = column - 1;
    cursor_row = row - 1;
}

void set_text_color(std::uint8_t colour) {
    // As the DOS console library does: any value of 16 and up is taken as
    // "blink" plus the colour of its low four bits.
    const int foreground = colour < 16 ? colour : ((colour & 15) | 0x80);
    text_attr = (text_attr & 0x70) | foreground;
}

void set_cursor_visible(int visible) { cursor_visible = visible; }

}  // namespace molverik
