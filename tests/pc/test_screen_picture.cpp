// The picture of the screen: its PNG bytes decode to the pixels given, and it is scaled as the window scales.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pc/screen_picture.h"
#include "png/png_file.h"

namespace molverik {
namespace {

std::vector<std::uint32_t> decoded(const std::vector<std::uint8_t>& png, int w, int h) {
    tools::PngImage image;
    EXPECT_TRUE(tools::decode_png_rgba(png.data(), png.size(), &image));
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    for (std::uint32_t& pixel : image.pixels) {
        EXPECT_EQ(pixel >> 24, 0xFFu);  // opaque: the file has no alpha
        pixel &= 0xFFFFFF;
    }
    return image.pixels;
}

TEST(ScreenPicture, PngDecodesToThePixelsGiven) {
    std::mt19937 random(29);
    // One stored block, exactly one full block (65535 bytes of rows), and several.
    for (const auto [w, h] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{21845, 1}, std::pair{960, 720}}) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (std::uint32_t& pixel : pixels) pixel = random() & 0xFFFFFF;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(decoded(encode_png(pixels.data(), w, h), w, h), pixels);
    }
}

TEST(ScreenPicture, SizeIsTheWindowsPictureAndAtLeast960x720) {
    EXPECT_EQ(picture_size(0).w, 960);
    EXPECT_EQ(picture_size(400).h, 720);
    EXPECT_EQ(picture_size(720).w, 960);
    EXPECT_EQ(picture_size(1080).w, 1440);
    EXPECT_EQ(picture_size(2160).h, 2160);
}

// Each source pixel in a checkerboard of two colours is a block of the
// picture: its centre keeps the colour exactly, and only the rows where the
// shrink blends two blocks carry a colour between them.
TEST(ScreenPicture, ScaledSharpAsInTheWindow) {
    struct Case {
        int src_w, src_h, w, h;
    };
    // The graphics screen: the text screen's single pixels at 960 wide are
    // a blend in the window too (1440 shrunk to 960).
    for (const Case c : {Case{320, 200, 960, 720}, Case{320, 200, 1440, 1080}, Case{320, 200, 1600, 1200}}) {
        SCOPED_TRACE(std::to_string(c.src_w) + "x" + std::to_string(c.src_h) + " to " + std::to_string(c.w));
        std::vector<std::uint32_t> src(static_cast<std::size_t>(c.src_w) * c.src_h);
        for (int y = 0; y < c.src_h; ++y) {
            for (int x = 0; x < c.src_w; ++x) src[y * c.src_w + x] = (x + y) % 2 == 0 ? 0xFF8000u : 0x0020FFu;
        }
        const std::vector<std::uint32_t> out = scale_screen(src.data(), c.src_w, c.src_h, c.w, c.h);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.w) * c.h);
        for (int sy = 0; sy < c.src_h; ++sy) {
            for (int sx = 0; sx < c.src_w; ++sx) {
                const int x = (2 * sx + 1) * c.w / (2 * c.src_w);
                const int y = (2 * sy + 1) * c.h / (2 * c.src_h);
                ASSERT_EQ(out[y * c.w + x], src[sy * c.src_w + sx]) << sx << "," << sy;
            }
        }
        // 5 x 6 fits exactly: no pixel is blended at all.
        if (c.w == 1600) {
            for (const std::uint32_t pixel : out) ASSERT_TRUE(pixel == 0xFF8000u || pixel == 0x0020FFu);
        }
    }
}

TEST(ScreenPicture, NamesByTheTimeAndThenANumber) {
    EXPECT_EQ(picture_name(2027, 1, 3, 9, 5, 7, 1), "molverik-2027-01-03-090507.png");
    EXPECT_EQ(picture_name(2027, 12, 31, 23, 59, 59, 2), "molverik-2027-12-31-235959-2.png");
}

}  // namespace
}  // namespace molverik
