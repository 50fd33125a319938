// The taxi icon: its pictures at each size, the .ico file and the make-icon command.
#include <gtest/gtest.h>

#include <algorithm>

#include "icon/ico_file.h"
#include "icon/taxi_icon.h"
#include "png/png_file.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace molverik::tools {
namespace {

using testing::quoted;
using testing::read_file;
using testing::run_command;
using testing::TempDir;

// Opaque and yellow: the body's colour, or a blend of it along a shape's edge.
bool yellowish(std::uint32_t p) {
    // Pixels hold alpha in the top byte, then red, green and blue. 0xFFF0C020 passes (240, 192,
    // 32); white fails on its blue.
    return (p >> 24) == 255 && ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) < 100;
}

// Low byte first: 0x34, 0x12 gives 0x1234. There is no bounds check, so callers assert the
// vector's size before they read.
std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

TEST(TaxiIcon, EverySizeIsATaxiOnATransparentGround) {
    for (int size : {16, 24, 32, 48, 64, 100, 128, 256}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> pixels = draw_taxi_icon(size);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size));
        // The box starts inside out, so the first visible pixel sets all four sides. A blank
        // picture keeps right at -1 and left at size, and then fails the width check.
        int left = size, right = -1, top = size, bottom = -1, yellow = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y * size + x)];
                if (yellowish(p)) ++yellow;
                // Partly transparent edge pixels count towards the box; only fully clear ones are
                // skipped.
                if ((p >> 24) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // The body is yellow and large; the car fills most of the
        // width, is wider than tall, and sits near the middle.
        EXPECT_GT(yellow, size * size / 8);
        // At size 16 the car must span at least 14 columns, and more than 32 of the 256 pixels
        // must be yellow.
        EXPECT_GE(right - left + 1, size * 7 / 8);
        EXPECT_LT(bottom - top, right - left);
        // top + bottom is twice the vertical centre, which keeps the check in whole numbers. At
        // size 16 the sum may differ from 15 by 3, so the centre may be 1.5 pixels off.
        EXPECT_LE(std::abs((top + bottom) - (size - 1)), size / 8 + 1);
    }
}

TEST(TaxiIcon, SmallSizesHaveNoHalfTransparentPixels) {
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        for (std::uint32_t p : draw_taxi_icon(size)) {
            const std::uint32_t alpha = p >> 24;
            ASSERT_TRUE(alpha == 0 || alpha == 255);
            if (alpha == 0) {
                // A clear pixel must be zero in its colour bytes too, not just in alpha.
                ASSERT_EQ(p, 0u);
            }
        }
    }
}

TEST(TaxiIcon, LargeSizesAreSmoothedAtTheEdges) {
    const std::vector<std::uint32_t> pixels = draw_taxi_icon(128);
    // One partly transparent pixel is enough here; the test doesn't look at where it lies.
    EXPECT_TRUE(
        std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) > 0 && (p >> 24) < 255; }));
}

TEST(TaxiIcon, SizesOutOfRangeDrawNothing) {
    // Includes the nearest size on each side of the allowed range, so a limit that is off by one
    // shows up.
    for (int size : {-1, 0, min_icon_size - 1, max_icon_size + 1}) EXPECT_TRUE(draw_taxi_icon(size).empty()) << size;
}

TEST(IcoFile, DirectoryPointsAtEachImage) {
    // The payloads are arbitrary bytes, not real PNG data: ico_file is expected to copy them
    // unread. Their different lengths make a swapped offset or length visible.
    const std::vector<IcoImage> images = {{16, {1, 2, 3}}, {48, {4, 5}}, {256, {6, 7, 8, 9}}};
    const std::vector<std::uint8_t> ico = ico_file(images);
    // A 6-byte header, three 16-byte directory entries and 3 + 2 + 4 payload bytes make 63, which
    // leaves no room for padding.
    ASSERT_EQ(ico.size(), 6u + 3 * 16 + 9);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u);
    EXPECT_EQ(le16(ico, 4), 3u);
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const std::size_t entry = 6 + 16 * i;
        // Width and height are one byte each in a directory entry, so 256 is stored as 0.
        const std::uint32_t side = images[i].size == 256 ? 0 : static_cast<std::uint32_t>(images[i].size);
        EXPECT_EQ(ico[entry], side);
        EXPECT_EQ(ico[entry + 1], side);
        EXPECT_EQ(le16(ico, entry + 4), 1u);
        EXPECT_EQ(le16(ico, entry + 6), 32u);
        const std::uint32_t length = le32(ico, entry + 8), offset = le32(ico, entry + 12);
        ASSERT_EQ(length, images[i].png.size());
        // Must hold before the comparison below, which would otherwise read past the end of the
        // file's bytes.
        ASSERT_LE(offset + length, ico.size());
        EXPECT_TRUE(std::equal(images[i].png.begin(), images[i].png.end(), ico.begin() + offset));
    }
}

TEST(IcoFile, RefusesWhatWindowsCannotRead) {
    EXPECT_TRUE(ico_file({}).empty());
    EXPECT_TRUE(ico_file({{0, {1}}}).empty());
    EXPECT_TRUE(ico_file({{257, {1}}}).empty());
    // One image without data refuses the whole set, although the first image is good.
    EXPECT_TRUE(ico_file({{16, {1}}, {32, {}}}).empty());
}

TEST(MakeIcon, IcoHoldsTheDrawingAtEachSize) {
    TempDir dir;
    const auto out = dir.path() / "molverik.ico";
    ASSERT_EQ(run_command(std::string(MAKE_ICON) + " ico " + quoted(out) + " 16 32 48 256").status, 0);
    const std::vector<std::uint8_t> ico = read_file(out);
    // The header and four directory entries take 70 bytes; the reads of the count, lengths and
    // offsets below rely on them being there.
    ASSERT_GE(ico.size(), 6u + 4 * 16);
    ASSERT_EQ(le16(ico, 4), 4u);
    const int sizes[] = {16, 32, 48, 256};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::uint32_t length = le32(ico, 6 + 16 * i + 8), offset = le32(ico, 6 + 16 * i + 12);
        ASSERT_LE(offset + length, ico.size());
        PngImage image;
        ASSERT_TRUE(decode_png_rgba(ico.data() + offset, length, &image));
        EXPECT_EQ(image.width, sizes[i]);
        EXPECT_EQ(image.height, sizes[i]);
        // PNG is lossless, so the decoded pixels must equal a fresh drawing exactly. Each size is
        // compared with its own drawing, so an image scaled from another size would fail.
        EXPECT_EQ(image.pixels, draw_taxi_icon(sizes[i]));
    }
}

TEST(MakeIcon, PngIsTheDrawing) {
    TempDir dir;
    const auto out = dir.path() / "64.png";
    // The command takes the size before the output path here, while its ico form takes the path
    // first and then the sizes.
    ASSERT_EQ(run_command(std::string(MAKE_ICON) + " png 64 " + quoted(out)).status, 0);
    const std::vector<std::uint8_t> bytes = read_file(out);
    PngImage image;
    ASSERT_TRUE(decode_png_rgba(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.pixels, draw_taxi_icon(64));
}

TEST(MakeIcon, BadCommandLinesAreRefused) {
    TempDir dir;
    const std::string out = quoted(dir.path() / "x");
    const std::string tool = MAKE_ICON;
    // In order: no output path, size 0, trailing text after the number, a size too large, no sizes
    // at all, one bad size after a good one, and an unknown format.
    for (const std::string& args : {std::string("png 16"), "png 0 " + out, "png 16x " + out, "png 2000 " + out,
                                    "ico " + out, "ico " + out + " 16 512", "bmp 16 " + out}) {
        SCOPED_TRACE(args);
        // The exact status matters: a shell that can't find the tool reports 127, which a check
        // for mere failure would accept.
        EXPECT_EQ(run_command(tool + " " + args).status, 2);
        // Holds for "16 512" as well, so the sizes have to be checked before the output is
        // created.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
    }
    // The command line is valid but the directory "no" doesn't exist, so a failed write is told
    // apart from bad usage by status 1 instead of 2.
    EXPECT_EQ(run_command(tool + " png 16 " + quoted(dir.path() / "no" / "such.png")).status, 1);
}

}  // namespace
}  // namespace molverik::tools
