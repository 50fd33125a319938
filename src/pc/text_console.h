// The emulated 80x25 colour text screen and its teletype-style console.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;

// Cells: code page 437 code in the low byte, attribute in the high byte.
extern std::array<std::uint16_t, text_columns * text_rows> text_screen;
extern std::int32_t text_attr;       // current attribute, initially 7
extern std::int32_t cursor_row;      // 0..24
extern std::int32_t cursor_col;      // 0..79
extern std::int32_t cursor_visible;  // 0 hides the blinking cursor

void put_char(int code);
void line_feed();
void write_text(const char* utf8);
void write_line(const char* utf8);  // null only ends the line
void write_number(std::int64_t value);
void clear_screen();
void goto_xy(int column, int row);  // 1-based; out-of-range calls are ignored
void set_text_color(std::uint8_t colour);
void set_cursor_visible(int visible);

}  // namespace molverik
