// The emulated VGA: DAC palette widening, the 16-bit pixel wrap and what a mode switch resets.
#include <array>
#include <cstdint>
#include <vector>

#include "pc/screen_fixture.h"

namespace molverik {
namespace {

using Video = ScreenTest;

// 768 bytes are 256 entries of red, green and blue, and equal bytes make every entry a grey.
std::vector<std::uint8_t> dac_of_grey(std::uint8_t level) { return std::vector<std::uint8_t>(768, level); }

TEST_F(Video, PaletteWidensSixBitLevels) {
    const struct {
        int byte;
        std::uint32_t channel;
    } cases[] = {
        {0, 0x00},  {1, 0x04},  {15, 0x3C}, {16, 0x41}, {21, 0x55},        {32, 0x82},
        {42, 0xAA}, {62, 0xFB}, {63, 0xFF}, {64, 0x00}, {0x80 | 21, 0x55}, {0xFF, 0xFF},
    };
    // Only the low six bits count, and the top two of those are repeated at the bottom: 21 gives
    // 84 + 1 = 0x55, and 63 reaches the full 0xFF. Byte 64 has no low bits set and gives 0.
    for (const auto& c : cases) {
        const auto rgb = dac_of_grey(static_cast<std::uint8_t>(c.byte));
        set_palette(rgb.data());
        EXPECT_EQ(palette[0], c.channel << 16 | c.channel << 8 | c.channel) << "byte " << c.byte;
        EXPECT_EQ(palette[255], palette[0]) << "byte " << c.byte;
    }
}

TEST_F(Video, PaletteEntriesTakeTheirOwnTriplets) {
    std::vector<std::uint8_t> rgb(768);
    // The three channels follow different patterns, so swapped channels or a wrong stride show up.
    // Entry 200 has levels 8, 50 and 55, which widen to 0x20CBDF.
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = static_cast<std::uint8_t>(i & 63);             // red
        rgb[3 * i + 1] = static_cast<std::uint8_t>((i >> 2) & 63);  // green
        rgb[3 * i + 2] = static_cast<std::uint8_t>(63 - (i & 63));  // blue
    }
    set_palette(rgb.data());
    const auto widen = [](int v) { return static_cast<std::uint32_t>(v << 2 | v >> 4); };
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t expected = widen(i & 63) << 16 | widen((i >> 2) & 63) << 8 | widen(63 - (i & 63));
        ASSERT_EQ(palette[i], expected) << "entry " << i;
    }
}

TEST_F(Video, EgaColoursAsDacLevelsGiveTheEgaTable) {
    const std::uint8_t ega_dac[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    std::vector<std::uint8_t> rgb(768);
    for (int i = 0; i < 16; ++i) {
        for (int ch = 0; ch < 3; ++ch) rgb[3 * i + ch] = ega_dac[i][ch];
    }
    // Levels 21, 42 and 63 widen to 0x55, 0xAA and 0xFF, the steps the EGA colours are made of.
    // Entries from 16 on stay zero and are not compared.
    set_palette(rgb.data());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(palette[i], ega_palette[i]) << "colour " << i;
    }
    EXPECT_EQ(ega_palette[6], 0xAA5500u);  // brown, not dark yellow
}

TEST_F(Video, PixelAddressWrapsAtSixtyFourKilobytes) {
    const struct {
        int x, y;
        int index;
    } cases[] = {
        {0, 0, 0},    {319, 199, 63999}, {0, 200, 64000},    {320, 0, 320},     {-1, 0, 65535},
        {0, 205, 64}, {0, -1, 65216},    {100000, 0, 34464}, {255, 204, 65535}, {256, 204, 0},
    };
    // The address is y * 320 + x cut to 16 bits. (0, 205) is 65600 and wraps to 64, (0, -1) is
    // -320 and wraps to 65216, and (256, 204) is exactly 65536 and lands on 0. No coordinate is
    // rejected or clipped.
    for (const auto& c : cases) {
        video_memory.fill(0);
        put_pixel(c.x, c.y, 0x5A);
        EXPECT_EQ(video_memory[c.index], 0x5A) << c.x << "," << c.y;
        int written = 0;
        for (const std::uint8_t byte : video_memory) written += byte != 0;
        // Memory was cleared for this case, so the count shows that no second byte was touched.
        EXPECT_EQ(written, 1) << c.x << "," << c.y;
        // The new value goes in directly, so get_pixel is checked on its own address and not just
        // against what put_pixel wrote.
        video_memory[c.index] = 0xA5;
        EXPECT_EQ(get_pixel(c.x, c.y), 0xA5) << c.x << "," << c.y;
    }
}

TEST_F(Video, GraphicsModeResetsMemoryAndPaletteOnly) {
    const auto grey = dac_of_grey(32);
    // Every part of the state gets a value that differs from its default, so that what is reset
    // can be told from what is kept.
    set_palette(grey.data());
    text_attr = 0x0C;
    write_text("kept");
    set_cursor_visible(0);
    video_memory.fill(9);
    mouse_pointer_level = 3;

    set_video_mode(video_mode_graphics);
    EXPECT_EQ(video_mode, 19);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[i], ega_palette[i]) << "entry " << i;
    for (int i = 16; i < 256; ++i) ASSERT_EQ(palette[i], 0u) << "entry " << i;
    for (std::size_t i = 0; i < video_memory.size(); ++i) ASSERT_EQ(video_memory[i], 0) << "byte " << i;
    EXPECT_EQ(get_pixel(160, 100), 0);
    EXPECT_EQ(cell(0, 0), 0x0C00 | 'k');
    EXPECT_EQ(cursor_at(), std::pair(0, 4));
    EXPECT_EQ(cursor_visible, 0);
    // A level of 3 does not just drop by one: the switch sets it to -1, which hides the pointer.
    EXPECT_EQ(mouse_pointer_level, -1);
}

TEST_F(Video, TextModeResetsScreenAndCursorButNotColour) {
    set_video_mode(video_mode_graphics);
    const auto grey = dac_of_grey(32);
    set_palette(grey.data());
    set_text_color(12);
    write_text("gone");
    set_cursor_visible(0);
    put_pixel(5, 5, 7);
    mouse_pointer_level = 0;

    set_video_mode(video_mode_text);
    EXPECT_EQ(video_mode, 3);
    // The blanks take attribute 7 although colour 12 is current. The mode switch, unlike
    // clear_screen, does not clear in the current colour.
    for (int i = 0; i < text_columns * text_rows; ++i) ASSERT_EQ(text_screen[i], 0x0720) << "cell " << i;
    EXPECT_EQ(cursor_at(), std::pair(0, 0));
    EXPECT_EQ(cursor_visible, 1);
    EXPECT_EQ(get_pixel(5, 5), 0);
    // Level 32 widens to 0x82. Entering text mode keeps the palette, whereas entering graphics
    // mode reloads it.
    EXPECT_EQ(palette[200], 0x828282u);  // the palette survives
    EXPECT_EQ(mouse_pointer_level, -1);
    write_text("x");
    EXPECT_EQ(cell(0, 0), 0x0C00 | 'x');  // the colour chosen before the switch
}

TEST_F(Video, AnyOtherModeIsText) {
    write_text("abc");
    set_video_mode(4);
    // The number is stored as given, not turned into 3, while the screen and cursor are reset as
    // for text.
    EXPECT_EQ(video_mode, 4);
    EXPECT_EQ(cell(0, 0), 0x0720);
    EXPECT_EQ(cursor_at(), std::pair(0, 0));
}

}  // namespace
}  // namespace molverik
