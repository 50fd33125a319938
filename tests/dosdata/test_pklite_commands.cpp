// The pack-exe and unpack-exe commands, run as a user runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dosdata/test_data.h"
#include "png/png_file.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::CommandRun;
using testing::quoted;
using testing::run_command;
using testing::read_file;
using testing::TempDir;

// The path sits in single quotes so a space in it does not split the command; tests append their
// arguments after a space.
const std::string pack = std::string("'") + PACK_EXE + "'";
const std::string unpack = std::string("'") + UNPACK_EXE + "'";

TEST(PklitePackCommands, PackThenUnpackGivesThePayloadAndItsPicture) {
    TempDir dir;
    Bytes payload = testing::make_mixed_payload(120000, 21);
    Bytes picture = testing::make_picture_block(5);
    picture[10] = 63;    // colour 0: red at full level,
    picture[11] = 0xD5;  // green with stray top bits (the DAC takes 21),
    picture[12] = 0;     // blue off
    picture[778] = 0;    // the top-left pixel shows colour 0
    // Overwrites payload bytes in place, so the length stays 120000. The palette at 10 and the
    // 64000 pixels at 778 end at 30000 + 64778 = 94778, inside the payload.
    std::copy(picture.begin(), picture.end(), payload.begin() + 30000);
    const auto payload_file = dir.write("payload.bin", payload);

    ASSERT_EQ(run_command(pack + " " + quoted(payload_file) + " " + quoted(dir.path() / "GAME.EXE")).status, 0);
    const CommandRun unpacked =
        run_command(unpack + " " + quoted(dir.path() / "GAME.EXE") + " " + quoted(dir.path() / "image.bin") + " " +
                    quoted(dir.path() / "picture.png"));
    EXPECT_EQ(unpacked.status, 0);
    EXPECT_EQ(unpacked.err, "");
    // The image must keep the stray bits of 0xD5; only the PNG colours are masked.
    EXPECT_TRUE(read_file(dir.path() / "image.bin") == payload);

    tools::PngImage png;
    ASSERT_TRUE(tools::read_png((dir.path() / "picture.png").string(), &png));
    // A wrong size has to stop the test here, because the loop below indexes the picture block by
    // the PNG's pixel count.
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    // Red 63 widens to 252 | 3 = 255, green 0xD5 & 63 = 21 to 84 | 1 = 85, and blue stays 0.
    EXPECT_EQ(png.pixels[0], 0xFF5500u);
    for (std::size_t i = 0; i < png.pixels.size(); ++i) {
        const std::uint8_t* rgb = &picture[10 + picture[778 + i] * 3];
        auto widen = [](std::uint8_t v) { return static_cast<std::uint32_t>((v & 63) << 2 | (v & 63) >> 4); };
        ASSERT_EQ(png.pixels[i], widen(rgb[0]) << 16 | widen(rgb[1]) << 8 | widen(rgb[2])) << i;
    }
}

TEST(PklitePackCommands, UnpackFailuresEndWithStatus1AndOneLine) {
    TempDir dir;
    // Serves twice: as the input that is not PKLITE, and as the payload without a picture inside
    // NOPIC.EXE.
    const auto plain = dir.write("PLAIN.EXE", testing::make_mixed_payload(5000, 1));
    const auto packed_file = dir.path() / "NOPIC.EXE";
    ASSERT_EQ(run_command(pack + " " + quoted(plain) + " " + quoted(packed_file)).status, 0);
    Bytes damaged = read_file(packed_file);
    damaged.resize(damaged.size() - 1);  // without its end marker
    const auto damaged_file = dir.write("DAMAGED.EXE", damaged);
    const auto image = dir.path() / "image.bin";
    const auto png = dir.path() / "picture.png";

    struct Case {
        const char* what;
        std::string args;
        // 1 when the work itself fails, 2 when the arguments are wrong.
        int status;
    };
    const Case cases[] = {
        {"not a PKLITE file", quoted(plain) + " " + quoted(image), 1},
        {"a damaged stream", quoted(damaged_file) + " " + quoted(image), 1},
        {"no picture in the image", quoted(packed_file) + " " + quoted(image) + " " + quoted(png), 1},
        {"a missing input", quoted(dir.path() / "MISSING.EXE") + " " + quoted(image), 1},
        {"too few arguments", quoted(packed_file), 2},
    };
    for (const Case& c : cases) {
        const CommandRun r = run_command(unpack + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.what;
        // Must come first: on empty output find gives npos and size() - 1 wraps to the same value,
        // so the next check would pass without any message.
        ASSERT_FALSE(r.err.empty()) << c.what;
        // The first newline being the last character means exactly one finished line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": " << r.err;
    }
    // Without the picture asked for, the same file unpacks fine.
    EXPECT_EQ(run_command(unpack + " " + quoted(packed_file) + " " + quoted(image)).status, 0);
    // The failing runs named this same image path, so the comparison counts only after the
    // successful run above.
    EXPECT_TRUE(read_file(image) == read_file(plain));
}

}  // namespace
}  // namespace molverik
