// The renderers: VGA text cells with blink, cursor and ninth column; mode 19 through the palette with the pointer; and the font.
#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pc/screen_fixture.h"

namespace molverik {
namespace {

using Render = ScreenTest;

// Frame pixels are packed as 0xRRGGBB. Colour 7 is this grey both as a foreground (attribute 0x07)
// and as a background (attribute 0x70), so the one constant serves on either side of a comparison.
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t grey = 0xAAAAAA;
constexpr std::uint32_t white = 0xFFFFFF;

// The character code goes in the low byte and the attribute in the high one: code 0xDD with
// attribute 0x1E is stored as 0x1EDD. The code must fit in 8 bits, or it would spill into the
// attribute.
void set_cell(int row, int col, int code, int attribute) {
    text_screen[row * text_columns + col] = static_cast<std::uint16_t>(code | attribute << 8);
}

// The 9 pixels of glyph row r of a cell, as 'F' (foreground), 'B' (background) or '?'.
std::string cell_row(int row, int col, int r, std::uint32_t fg, std::uint32_t bg) {
    std::string pixels;
    const std::uint32_t* p = text_frame.data() + (row * 16 + r) * text_frame_width + col * 9;
    for (int c = 0; c < 9; ++c) {
        // A pixel of any third colour becomes '?', so it fails the comparison and shows its place
        // in the message. The foreground is tested first; with fg equal to bg the row would read
        // all 'F'.
        pixels += p[c] == fg ? 'F' : p[c] == bg ? 'B' : '?';
    }
    return pixels;
}

TEST_F(Render, BlankScreenIsBlackEverywhere) {
    // A visible cursor would paint grey pixels into its cell and break the all-black check.
    cursor_visible = 0;
    // Filled with a colour that text never uses, so that a pixel the renderer skips is caught.
    text_frame.fill(0xDEADBE);
    render_text_frame();
    for (std::size_t i = 0; i < text_frame.size(); ++i) {
        ASSERT_EQ(text_frame[i], black) << "pixel " << i;
    }
}

TEST_F(Render, GlyphBitsAndColours) {
    cursor_visible = 0;
    set_cell(24, 79, 0xDD, 0x1E);  // left half block, yellow on blue, in the last cell
    set_cell(0, 0, 'A', 0x70);     // black on light grey
    render_text_frame();
    // Each font row of 0xDD is 0xF0: four lit pixels, four unlit, and a ninth that stays
    // background because the eighth is unlit.
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(cell_row(24, 79, r, 0xFFFF55, 0x0000AA), "FFFFBBBBB") << "row " << r;
    }
    // The last pixel of the frame belongs to the last cell, so the frame must end exactly where
    // that cell does.
    EXPECT_EQ(text_frame.back(), 0x0000AAu);
    // Bit 7 of a font byte is the leftmost pixel of the cell.
    for (int r = 0; r < 16; ++r) {
        std::string expected;
        for (int c = 0; c < 8; ++c) expected += (vga_font['A' * 16 + r] & (0x80 >> c)) != 0 ? 'F' : 'B';
        // 'A' is no line graphic, so its ninth column is background whatever the eighth holds.
        EXPECT_EQ(cell_row(0, 0, r, black, grey), expected + "B") << "row " << r;
    }
}

TEST_F(Render, TextColoursIgnoreTheDacPalette) {
    cursor_visible = 0;
    set_cell(3, 3, 0xDB, 0x0C);
    // Level 63 in all 768 bytes turns every palette entry white. A text renderer that looked
    // colours up there would lose both the light red and the black background checked below.
    const std::vector<std::uint8_t> rgb(768, 63);
    set_palette(rgb.data());
    render_text_frame();
    EXPECT_EQ(cell_row(3, 3, 0, 0xFF5555, black), "FFFFFFFFF");
    EXPECT_EQ(cell_row(3, 4, 0, grey, black), "BBBBBBBBB");
}

TEST_F(Render, BlinkHidesOnOddSixteenFramePhases) {
    cursor_visible = 0;
    set_cell(5, 10, 0xDB, 0x8F);  // blinking white full block
    // Bit 7 of the attribute means blink here, which leaves three bits for the background: 0xF0
    // gives background 7, the light grey, and not 15, white.
    set_cell(5, 11, 0xDB, 0xF0);  // blinking black on light grey: no bright background
    set_cell(5, 12, 0xDB, 0x0F);  // steady
    const struct {
        std::uint32_t frame;
        bool hidden;
    } cases[] = {{0, false}, {15, false}, {16, true}, {31, true}, {32, false}, {48, true}, {0xFFFFFFF0u, true}};
    // The phase is frame_counter / 16, hidden when odd: 15 gives 0, 16 gives 1, 32 gives 2. The
    // last case, 0xFFFFFFF0, gives the odd 0xFFFFFFF and holds only if the counter is treated as
    // unsigned.
    for (const auto& c : cases) {
        frame_counter = c.frame;
        render_text_frame();
        for (int r = 0; r < 16; ++r) {
            // A hidden character still has its cell painted, in the background colour across all
            // nine columns.
            ASSERT_EQ(cell_row(5, 10, r, white, black), c.hidden ? "BBBBBBBBB" : "FFFFFFFFF") << "frame " << c.frame;
            ASSERT_EQ(cell_row(5, 11, r, black, grey), c.hidden ? "BBBBBBBBB" : "FFFFFFFFF") << "frame " << c.frame;
            ASSERT_EQ(cell_row(5, 12, r, white, black), "FFFFFFFFF") << "frame " << c.frame;
        }
    }
}

TEST_F(Render, CursorBlinksOnScanLinesThirteenAndFourteen) {
    set_cell(0, 0, 'E', 0x0E);
    const struct {
        std::uint32_t frame;
        int visible;
        bool drawn;
    } cases[] = {{0, 1, true},  {7, 1, true},   {8, 1, false}, {15, 1, false},
                 {16, 1, true}, {24, 1, false}, {0, 0, false}, {0, 5, true}};
    // The cursor's phase is frame_counter / 8, drawn when even, so it blinks twice as fast as
    // characters do: 7 is on, 8 is off, 16 is on again. The case with visible 5 shows that any
    // non-zero value, not just 1, turns it on.
    for (const auto& c : cases) {
        frame_counter = c.frame;
        cursor_visible = c.visible;
        render_text_frame();
        for (int r = 0; r < 16; ++r) {
            std::string glyph;
            for (int k = 0; k < 8; ++k) glyph += (vga_font['E' * 16 + r] & (0x80 >> k)) != 0 ? 'F' : 'B';
            const bool cursor_line = c.drawn && (r == 13 || r == 14);
            // The cursor bar spans all nine columns in the cell's foreground colour, unlike the
            // glyph, whose ninth column stays background for 'E'.
            EXPECT_EQ(cell_row(0, 0, r, 0xFFFF55, black), cursor_line ? "FFFFFFFFF" : glyph + "B")
                << "frame " << c.frame << ", row " << r;
        }
        EXPECT_EQ(cell_row(0, 1, 13, grey, black), "BBBBBBBBB");  // only the cursor's own cell
    }
}

TEST_F(Render, CursorFollowsItsCellAndShowsOverAHiddenOne) {
    set_cell(12, 40, 'W', 0x8A);  // blinking light green
    cursor_row = 12;
    cursor_col = 40;
    // 16 / 16 is odd, so the character is hidden, while 16 / 8 is even, so the cursor is on. The
    // bar must then come out in the foreground colour of a character that is itself not drawn.
    frame_counter = 16;  // characters hidden, cursor on
    render_text_frame();
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(cell_row(12, 40, r, 0x55FF55, black), r == 13 || r == 14 ? "FFFFFFFFF" : "BBBBBBBBB") << r;
    }
    EXPECT_EQ(cell_row(0, 0, 13, grey, black), "BBBBBBBBB");
}

TEST_F(Render, NinthColumnRepeatsOnlyLineGraphics) {
    cursor_visible = 0;
    const struct {
        int code;
        int r;
        bool lit;
    } cases[] = {
        {0xC4, 7, true},  {0xC4, 6, false}, {0xC0, 7, true},   {0xC5, 0, false}, {0xC5, 7, true},
        {0xCD, 6, true},  {0xCD, 7, false}, {0xDB, 0, true},   {0xDB, 15, true}, {0xDE, 3, true},
        {0xDD, 3, false}, {0xDF, 0, true},  {0xDF, 15, false}, {0xB3, 7, false}, {0xBF, 7, false},
        {0xB2, 0, false}, {0xB1, 0, false}, {0xE0, 7, false},  {'-', 7, false},  {0xC4 - 0x80, 7, false},
    };
    // The ninth pixel copies the eighth for codes 0xC0 to 0xDF only. 0xDB is lit there, but 0xDD,
    // in the same range, is not, as its bit 0 is clear. 0xBF and 0xE0 lie just outside the range,
    // and 0xC4 - 0x80 shares its low seven bits with 0xC4 without being a line graphic.
    for (const auto& c : cases) {
        set_cell(2, 2, c.code, 0x07);
        render_text_frame();
        const std::string row = cell_row(2, 2, c.r, grey, black);
        EXPECT_EQ(row[8], c.lit ? 'F' : 'B') << "code " << c.code << ", row " << c.r << ": " << row;
    }
    set_cell(2, 2, 0xDB, 0x87);
    frame_counter = 16;
    render_text_frame();
    EXPECT_EQ(cell_row(2, 2, 0, grey, black), "BBBBBBBBB");  // a hidden cell lights nothing
}

TEST_F(Render, HorizontalLinesJoinAcrossCells) {
    cursor_visible = 0;
    // The UTF-8 text turns into codes 0xC4, 0xC4 and 0xB3 in the first three cells.
    write_text("\xE2\x94\x80\xE2\x94\x80\xE2\x94\x82");  // ──│
    render_text_frame();
    const std::uint32_t* line = text_frame.data() + 7 * text_frame_width;
    // Two cells make 18 pixels. Pixels 8 and 17 are the ninth columns, where a gap would show if
    // the line graphics were not extended.
    for (int x = 0; x < 18; ++x) EXPECT_EQ(line[x], grey) << "x " << x;
    EXPECT_EQ(line[18], black);  // the vertical line stands in the middle of its cell
    // The third cell starts at x 18, and the font row 0x18 lights its columns 3 and 4, so x 21 is
    // the first lit pixel.
    EXPECT_EQ(line[21], grey);
}

// The pointer as the masks draw it: '#' black, 'o' inverted, '.' the picture.
constexpr std::array<const char*, 16> arrow = {
    "##..............", "#o#.............", "#oo#............", "#ooo#...........",
    "#oooo#..........", "#ooooo#.........", "#oooooo#........", "#ooooooo#.......",
    "#oooooooo#......", "#ooooo#####.....", "#oo#oo#.........", "#o#.#oo#........",
    "##..#oo#........", ".....#oo#.......", ".....#oo#.......", "......###.......",
};

class Graphics : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The switch to graphics clears video memory and reloads the palette, so it has to come
        // before both are filled below.
        set_video_mode(video_mode_graphics);
        std::vector<std::uint8_t> rgb(768);
        // Red holds the low six bits of i and green the high six, so all 256 entries differ. Blue
        // is 21, widened to 0x55, in each entry, so no picture pixel can be mistaken for the
        // pointer's black or white.
        for (int i = 0; i < 256; ++i) {
            rgb[3 * i] = static_cast<std::uint8_t>(i & 63);
            rgb[3 * i + 1] = static_cast<std::uint8_t>(i >> 2);
            rgb[3 * i + 2] = 21;
        }
        set_palette(rgb.data());
        // A step right adds 7 to the byte and a step down adds 2241, which is 193 modulo 256, so a
        // picture shifted by one pixel either way does not match.
        for (int i = 0; i < 64000; ++i) video_memory[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
        for (int i = 64000; i < 65536; ++i) video_memory[i] = 0xFF;
    }

    // Reads the live palette and video memory, so the expected picture follows whatever the test
    // has set.
    static std::uint32_t picture(int x, int y) { return palette[video_memory[y * 320 + x]]; }

    // Every pixel of the frame as the arrow at (px, py) over the picture says.
    static void expect_pointer_at(int px, int py) {
        int drawn = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // Coordinates inside the 16 by 16 arrow. Outside it the mark stays '.', which also
                // covers an arrow that hangs over an edge.
                const int k = x - px;
                const int j = y - py;
                char mark = '.';
                if (k >= 0 && k < 16 && j >= 0 && j < 16) mark = arrow[j][k];
                const std::uint32_t expected = mark == '#' ? black : mark == 'o' ? white : picture(x, y);
                drawn += mark != '.';
                ASSERT_EQ(graphics_frame[y * 320 + x], expected) << "pixel " << x << "," << y;
            }
        }
        // Guards against an empty check: an arrow wholly outside the frame would match the bare
        // picture without testing any pointer pixel.
        EXPECT_GT(drawn, 0) << "no pixel of the arrow inside the frame";
    }
};

TEST_F(Graphics, PictureThroughThePalette) {
    // The blue byte of this fill is 0x56, while each palette entry has 0x55, so a pixel left
    // unwritten cannot pass.
    graphics_frame.fill(0x123456);
    render_graphics_frame();
    for (int i = 0; i < 64000; ++i) {
        ASSERT_EQ(graphics_frame[i], palette[video_memory[i]]) << "pixel " << i;
    }
}

TEST_F(Graphics, PointerOnlyWhileShown) {
    // The mouse counts 640 columns over 320 pixels, so 200 means pixel column 100. The level is
    // still negative after the mode switch, which keeps the pointer hidden in this first frame.
    mouse_x = 200;
    mouse_y = 50;
    render_graphics_frame();
    for (int i = 0; i < 64000; ++i) ASSERT_EQ(graphics_frame[i], palette[video_memory[i]]) << "pixel " << i;

    mouse_pointer_level = 0;
    render_graphics_frame();
    expect_pointer_at(100, 50);
    mouse_x = 201;  // the driver's odd columns share a pixel
    mouse_pointer_level = 2;
    render_graphics_frame();
    expect_pointer_at(100, 50);
}

TEST_F(Graphics, PointerIsCutOffAtTheRightAndBottom) {
    mouse_pointer_level = 0;
    const struct {
        int mouse_x, mouse_y;
    } cases[] = {{639, 199}, {630, 190}, {0, 0}, {638, 0}, {0, 195}, {-7, -3}, {-20, 150}};
    // Position -20 halves to -10, so only arrow column 10 and beyond can show. Just row 9 of the
    // arrow reaches that far, which leaves one black pixel at (0, 159). Position -7 halves to -3,
    // since integer division rounds towards zero.
    for (const auto& c : cases) {
        mouse_x = c.mouse_x;
        mouse_y = c.mouse_y;
        render_graphics_frame();
        SCOPED_TRACE(std::to_string(c.mouse_x) + "," + std::to_string(c.mouse_y));
        expect_pointer_at(c.mouse_x / 2, c.mouse_y);
    }
    mouse_x = 639;
    mouse_y = 199;
    render_graphics_frame();
    EXPECT_EQ(graphics_frame[199 * 320 + 319], black);  // only the tip shows
}

// mouse_set_pos stores any position; one wholly off the frame leaves the picture untouched.
TEST_F(Graphics, PointerWhollyOffTheFrameDrawsNothing) {
    mouse_pointer_level = 0;
    const struct {
        int mouse_x, mouse_y;
    } cases[] = {{640, 0},     {0, 200},     {-32, 0},           {0, -16},
                 {0, INT_MAX}, {INT_MAX, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    // 640 halves to 320, the first column past the frame, and -32 to -16, which puts the arrow's
    // last column at -1. mouse_y is not halved, so adding a row offset to INT_MAX would overflow
    // an int; clipping has to avoid that sum.
    for (const auto& c : cases) {
        mouse_x = c.mouse_x;
        mouse_y = c.mouse_y;
        render_graphics_frame();
        for (int i = 0; i < 64000; ++i) {
            ASSERT_EQ(graphics_frame[i], palette[video_memory[i]]) << c.mouse_x << "," << c.mouse_y << ": pixel " << i;
        }
    }
}

TEST_F(Render, RenderersLeaveTheEmulatedStateAlone) {
    // The multiplier is odd, so the 2000 cells all differ in their low 16 bits, and many
    // attributes, blinking ones included, are met.
    for (int i = 0; i < text_columns * text_rows; ++i) text_screen[i] = static_cast<std::uint16_t>(i * 40503);
    for (std::size_t i = 0; i < video_memory.size(); ++i) video_memory[i] = static_cast<std::uint8_t>(i * 13);
    cursor_row = 3;
    cursor_col = 4;
    mouse_x = 320;
    mouse_y = 100;
    mouse_pointer_level = 0;
    const auto screen_before = text_screen;
    const auto memory_before = video_memory;
    const auto palette_before = palette;
    // Steps of 8 up to 64 meet both phases of the cursor and both of blinking characters.
    for (std::uint32_t frame = 0; frame < 64; frame += 8) {
        frame_counter = frame;
        render_text_frame();
        render_graphics_frame();
        draw_mouse_pointer();
    }
    EXPECT_EQ(text_screen, screen_before);
    EXPECT_EQ(video_memory, memory_before);
    EXPECT_EQ(palette, palette_before);
    EXPECT_EQ(cursor_at(), std::pair(3, 4));
    EXPECT_EQ(mouse_pointer_level, 0);
    // Mouse position (320, 100) puts the arrow's tip on this very pixel. Reading back the stored
    // byte shows that the pointer is drawn into the frame and not into video memory.
    EXPECT_EQ(get_pixel(160, 100), memory_before[100 * 320 + 160]);
}

// The rendering tests take their expected pixels from these shapes, such as the solid block, the
// line at row 7 and the half blocks, so a changed glyph here would upset them too.
TEST(VgaFont, LandmarkGlyphs) {
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(vga_font[0x00 * 16 + r], 0x00) << "row " << r;
        EXPECT_EQ(vga_font[0xDB * 16 + r], 0xFF) << "row " << r;
        EXPECT_EQ(vga_font[0xC4 * 16 + r], r == 7 ? 0xFF : 0x00) << "row " << r;
        EXPECT_EQ(vga_font[0xB3 * 16 + r], 0x18) << "row " << r;
        EXPECT_EQ(vga_font[0xDC * 16 + r], r >= 8 ? 0xFF : 0x00) << "row " << r;
        EXPECT_EQ(vga_font[0xDF * 16 + r], r < 8 ? 0xFF : 0x00) << "row " << r;
        EXPECT_EQ(vga_font[0xDD * 16 + r], 0xF0) << "row " << r;
        EXPECT_EQ(vga_font[0xDE * 16 + r], 0x0F) << "row " << r;
    }
}

TEST(VgaFont, EveryPrintableCodeHasAGlyphOfItsOwn) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int code = 0; code < 256; ++code) {
        const std::vector<std::uint8_t> glyph(vga_font.begin() + code * 16, vga_font.begin() + code * 16 + 16);
        // These three codes share the empty glyph. They are kept out of the set, where the second
        // of them would count as a duplicate.
        const bool blank = code == 0 || code == 32 || code == 255;
        const bool empty = glyph == std::vector<std::uint8_t>(16, 0);
        EXPECT_EQ(empty, blank) << "code " << code;
        if (!blank) {
            // insert returns false in second when an equal glyph is already there, so the message
            // names the later code of the pair.
            EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " looks like an earlier code";
        }
    }
}

}  // namespace
}  // namespace molverik
