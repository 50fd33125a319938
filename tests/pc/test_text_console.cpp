// The teletype text console: wrapping, scrolling, control codes, colours, cursor placement and numbers.
#include <cstdint>
#include <string>

#include "pc/screen_fixture.h"

namespace molverik {
namespace {

using TextConsole = ScreenTest;

// The characters of a row, without attributes, trailing blanks included.
std::string row_text(int row) {
    std::string text;
    for (int col = 0; col < text_columns; ++col) {
        // The mask drops the attribute byte, so two rows in different colours compare equal here;
        // tests that care about colour look at the cell itself.
        text += static_cast<char>(text_screen[row * text_columns + col] & 0xFF);
    }
    return text;
}

std::string padded(std::string text) {
    // Fills with blanks up to the full row width, and would cut a longer text. A NUL inside the
    // string is kept, which the code page test relies on.
    text.resize(text_columns, ' ');
    return text;
}

// Row r holds the letter 'A' + r across, so that a scroll shows which row went where.
void fill_lettered_rows() {
    // The 25 rows get 'A' to 'Y'. After one scroll row 0 reads 'B', row 23 reads 'Y' and row 24 is
    // blank.
    for (int row = 0; row < text_rows; ++row) {
        for (int col = 0; col < text_columns; ++col) {
            text_screen[row * text_columns + col] = static_cast<std::uint16_t>(0x0700 | ('A' + row));
        }
    }
}

TEST_F(TextConsole, WrapsAtTheRightEdge) {
    write_text(std::string(80, 'x').c_str());
    // The wrap happens as soon as column 79 is filled, not when the next character arrives. The
    // empty write_line that follows therefore ends row 1 and leaves it blank.
    EXPECT_EQ(cursor_at(), std::pair(1, 0));
    write_line("");
    EXPECT_EQ(cursor_at(), std::pair(2, 0));
    EXPECT_EQ(row_text(1), padded(""));

    // goto_xy takes the column first and counts from 1, so this is row 4, column 77 in cursor
    // terms. The letters a, b and c fill the row and d wraps to the next.
    goto_xy(78, 5);
    write_text("abcd");
    EXPECT_EQ(row_text(4).substr(77), "abc");
    EXPECT_EQ(row_text(5).substr(0, 2), "d ");
    EXPECT_EQ(cursor_at(), std::pair(5, 1));
}

TEST_F(TextConsole, BottomRightCellScrollsAtOnce) {
    fill_lettered_rows();
    set_text_color(9);
    goto_xy(80, 25);
    // Written at (24, 79), the letter fills the last cell and the screen scrolls at once, so the Z
    // is found one row higher, at the end of the 'Y' row.
    put_char('Z');
    EXPECT_EQ(cursor_at(), std::pair(24, 0));
    EXPECT_EQ(row_text(0), std::string(80, 'B'));
    EXPECT_EQ(row_text(23), std::string(79, 'Y') + "Z");
    EXPECT_EQ(cell(23, 79), 0x0900 | 'Z');
    for (int col = 0; col < text_columns; ++col) {
        ASSERT_EQ(cell(24, col), 0x0920) << "column " << col;  // blank in the current colour
    }
}

TEST_F(TextConsole, LineEndsAndScrolls) {
    fill_lettered_rows();
    goto_xy(10, 25);
    write_line("end");
    EXPECT_EQ(cursor_at(), std::pair(24, 0));
    EXPECT_EQ(row_text(0), std::string(80, 'B'));  // the old top row is gone
    // Column 10 counted from 1 is index 9, so the slice from 8 shows the three letters with an
    // untouched 'Y' on both sides.
    EXPECT_EQ(row_text(23).substr(8, 5), "YendY");
    EXPECT_EQ(row_text(24), padded(""));

    goto_xy(40, 3);
    // A null text writes nothing, yet the line still ends: the cursor goes from (2, 39) to (3, 0).
    write_line(nullptr);
    EXPECT_EQ(cursor_at(), std::pair(3, 0));
    line_feed();
    EXPECT_EQ(cursor_at(), std::pair(4, 0));
}

TEST_F(TextConsole, ControlCodes) {
    const struct {
        const char* name;
        int start_row, start_col;
        int code;
        int row, col;            // cursor afterwards
        std::uint16_t at_start;  // the cell where the cursor stood
    } cases[] = {
        {"bell", 3, 5, 7, 3, 5, 0x0720},
        {"backspace", 3, 5, 8, 3, 4, 0x0720},
        {"backspace at column 0", 3, 0, 8, 3, 0, 0x0720},
        {"line feed keeps the column", 3, 5, 10, 4, 5, 0x0720},
        {"line feed on the last row", 24, 5, 10, 24, 5, 0x0720},
        {"carriage return", 3, 5, 13, 3, 0, 0x0720},
        {"tab is a glyph", 3, 5, 9, 3, 6, 0x0709},
        {"NUL is a glyph", 3, 5, 0, 3, 6, 0x0700},
        {"escape is a glyph", 3, 5, 27, 3, 6, 0x071B},
        {"form feed is a glyph", 3, 5, 12, 3, 6, 0x070C},
        {"top code", 3, 79, 255, 4, 0, 0x07FF},
    };
    // Only 7, 8, 10 and 13 act as controls; the other codes here, 0 included, draw their glyph and
    // advance. Code 255 in the last column must be stored as 0xFF and then wraps to the next row.
    for (const auto& c : cases) {
        // Each case needs a fresh screen, since the ones before leave glyphs behind and one of
        // them scrolls.
        SetUp();
        cursor_row = c.start_row;
        cursor_col = c.start_col;
        put_char(c.code);
        EXPECT_EQ(cursor_at(), std::pair(c.row, c.col)) << c.name;
        EXPECT_EQ(cell(c.start_row, c.start_col), c.at_start) << c.name;
    }
}

TEST_F(TextConsole, BackspaceMovesWithoutErasing) {
    write_text("hello");
    put_char(8);
    EXPECT_EQ(cursor_at(), std::pair(0, 4));
    EXPECT_EQ(row_text(0).substr(0, 6), "hello ");
    // From column 4, three backspaces lead to column 1, where X replaces the 'e' and the rest of
    // the word stays.
    write_text("\b\b\bX");
    EXPECT_EQ(row_text(0).substr(0, 6), "hXllo ");
}

TEST_F(TextConsole, WriteTextConvertsToCodePage) {
    const struct {
        const char* name;
        const char* utf8;
        std::string row0;
        int col;  // cursor column afterwards, row 0
    } cases[] = {
        {"Finnish letters", "\xC3\xA4\xC3\xB6\xC3\x85", "\x84\x94\x8F", 3},
        {"box drawing", "\xE2\x94\x82\xE2\x94\x80", "\xB3\xC4", 2},
        {"no code page 437 code", "a\xE2\x82\xAC\x62", "a?b", 3},
        {"one ? per missing character", "\xE2\x82\xAC\xE2\x82\xAC", "??", 2},
        {"PC symbol by its Unicode name", "\xE2\x98\xBA", "?", 1},
        {"emoji leaves nothing", "a\xF0\x9F\x98\x80\x62", "ab", 2},
        {"lead byte swallows a letter", "\xC3\x41\x62", "?b", 2},
        {"torn character at the end", "ab\xC3", "ab", 2},
        {"stray continuation bytes", "\x80x\xBF", "x", 1},
        {"over-long NUL is a character", "\xC0\x80x", std::string("\0x", 2), 2},
        {"carriage return", "abc\rX", "Xbc", 1},
    };
    // A character without a code becomes one '?', but a four-byte sequence leaves nothing. A lead
    // byte takes the next byte with it, even a plain letter. C0 80 decodes to 0 and draws glyph 0
    // instead of ending the text, so its expected string needs an explicit length. The letter b is
    // written \x62 because a plain b would be read as part of the hex escape before it.
    for (const auto& c : cases) {
        SetUp();
        write_text(c.utf8);
        EXPECT_EQ(row_text(0), padded(c.row0)) << c.name;
        EXPECT_EQ(cursor_at(), std::pair(0, c.col)) << c.name;
    }
}

TEST_F(TextConsole, NewlineInsideTextIsALineFeedOnly) {
    write_text("a\nb");
    EXPECT_EQ(cell(0, 0) & 0xFF, 'a');
    // The line feed keeps the column: after 'a' the cursor is in column 1, so 'b' lands at (1, 1).
    // Only the carriage return below brings it back to column 0.
    EXPECT_EQ(cell(1, 1) & 0xFF, 'b');
    EXPECT_EQ(cursor_at(), std::pair(1, 2));
    write_text("\r\nc");
    EXPECT_EQ(cell(2, 0) & 0xFF, 'c');
}

TEST_F(TextConsole, CharactersTakeTheCurrentAttribute) {
    set_text_color(14);
    write_text("a");
    set_text_color(20);
    write_text("\xC3\xA4");
    EXPECT_EQ(cell(0, 0), 0x0E00 | 'a');
    // Colour 20 is red, 4, with blinking, so the attribute is 0x84. The letter's code happens to
    // be 0x84 as well, which makes both bytes the same.
    EXPECT_EQ(cell(0, 1), 0x8484);
}

TEST_F(TextConsole, GotoIgnoresPositionsOffTheScreen) {
    const struct {
        int column, row;
        int cursor_row, cursor_col;
    } cases[] = {
        {0, 1, 7, 7},   {81, 1, 7, 7},    {1, 0, 7, 7}, {1, 26, 7, 7},    {-1, -1, 7, 7},
        {100, 5, 7, 7}, {80, 25, 24, 79}, {1, 1, 0, 0}, {40, 12, 11, 39},
    };
    for (const auto& c : cases) {
        // The start (7, 7) is not the target of any case, so a call that is ignored can be told
        // from one that clamps to the edge. One bad coordinate is enough to ignore both: (100, 5)
        // leaves the row alone too.
        cursor_row = 7;
        cursor_col = 7;
        goto_xy(c.column, c.row);
        EXPECT_EQ(cursor_at(), std::pair(c.cursor_row, c.cursor_col)) << c.column << "," << c.row;
    }
}

TEST_F(TextConsole, TextColourSetsForegroundAndBlink) {
    const struct {
        int start;
        int colour;
        int attr;
    } cases[] = {
        {0x07, 14, 0x0E}, {0x8C, 14, 0x0E}, {0x07, 20, 0x84}, {0x07, 132, 0x84}, {0x07, 255, 0x8F},
        {0x07, 16, 0x80}, {0x07, 0, 0x00},  {0x07, 15, 0x0F}, {0x1E, 2, 0x12},   {0x9F, 33, 0x91},
    };
    // The low four bits become the foreground, a colour above 15 sets the blink bit and a lower
    // one clears it, and the background bits stay. So 0x9F with colour 33 keeps background 0x10,
    // takes foreground 1 and blinks: 0x91.
    for (const auto& c : cases) {
        text_attr = c.start;
        set_text_color(static_cast<std::uint8_t>(c.colour));
        EXPECT_EQ(text_attr, c.attr) << "start " << c.start << ", colour " << c.colour;
    }
}

TEST_F(TextConsole, WriteNumber) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {-42, "-42"},
        {0, "0"},
        {7, "7"},
        {1000000, "1000000"},
        {INT64_MAX, "9223372036854775807"},
        {INT64_MIN, "-9223372036854775808"},
    };
    // INT64_MIN is the hard case: its magnitude is one more than INT64_MAX, so it cannot simply be
    // negated in 64 signed bits before the digits are taken.
    for (const auto& c : cases) {
        SetUp();
        write_number(c.value);
        EXPECT_EQ(row_text(0), padded(c.text));
        EXPECT_EQ(cursor_col, static_cast<int>(std::string(c.text).size()));
    }
}

TEST_F(TextConsole, ClearScreenUsesTheCurrentColour) {
    write_text("junk");
    // Cursor visibility and colour are set away from their defaults, and the cursor moved from
    // home, to show that clearing resets the position but neither of the other two.
    set_cursor_visible(0);
    set_text_color(9);
    goto_xy(30, 20);
    clear_screen();
    for (int i = 0; i < text_columns * text_rows; ++i) {
        ASSERT_EQ(text_screen[i], 0x0920) << "cell " << i;
    }
    EXPECT_EQ(cursor_at(), std::pair(0, 0));
    EXPECT_EQ(cursor_visible, 0);
    EXPECT_EQ(text_attr, 9);
}

}  // namespace
}  // namespace molverik
