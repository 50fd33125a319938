// Finding the RIX3 pictures in buffers and loading them from the game's executables.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dosdata/pictures.h"
#include "dosdata/pklite.h"
#include "dosdata/test_data.h"
#include "files/data_files.h"
#include "pklite/pklite_pack.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::make_mixed_payload;
using testing::make_picture_block;
using testing::TempDir;

// Checks the picture search on buffers built in memory, then the loading of pictures from files.
// The loading tests put generated blocks into packed or plain files in a temporary directory, load
// them by name, and compare both the bytes found and the exact text on stderr. Blocks made from
// different seeds differ, which shows which of several candidates was taken.
void put_header(Bytes& buf, std::size_t at, std::uint8_t height = 200) {
    std::memcpy(buf.data() + at, testing::rix_header, 8);
    // Byte 6 is the low byte of the height, 0xC8 for 200; 199 spoils the header in this byte
    // alone.
    buf[at + 6] = height;
}

// Each row plants headers in filler and names the offset expected, or none. The rows around
// rix_block_size pin the bound: a header counts only if a whole block fits from its first byte on.
TEST(FindRixPicture, FirstWholeBlockWithTheEightHeaderBytes) {
    struct Header {
        std::size_t at;
        std::uint8_t height;
    };
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<Header> headers;
        std::optional<std::size_t> found;
    };
    const std::size_t block = rix_block_size;
    const Case cases[] = {
        {"empty buffer", 0, {}, std::nullopt},
        {"one byte short of a block", block - 1, {{0, 200}}, std::nullopt},
        {"exactly one block", block, {{0, 200}}, 0},
        {"no header", 100000, {}, std::nullopt},
        {"two headers: the first wins", 200000, {{1000, 200}, {70000, 200}}, 1000},
        {"height 199 is passed over", 200000, {{10, 199}, {300, 200}}, 300},
        {"header with a whole block behind it at the very end", 100000, {{100000 - block, 200}}, 100000 - block},
        {"header one byte too close to the end", 100000, {{100000 - block + 1, 200}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Filler full of 'R' bytes and near-misses, so the search meets many false starts.
        Bytes buf(c.size);
        // The other bytes run from 'I' to 'O', so "RI" occurs, at 20 for example, but never a
        // whole header.
        for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = i % 5 == 0 ? 'R' : static_cast<std::uint8_t>(i % 7 + 'I');
        // Seven bytes match and the eighth stays filler, which is never zero, so a search that
        // compares too few bytes stops here.
        for (std::size_t i = 500; i + 8 <= buf.size(); i += 4999) std::memcpy(buf.data() + i, "RIX3\x40\x01\xC8", 7);
        // Planted last, so that neither filler nor near-misses can overwrite a real header.
        for (const Header& h : c.headers) put_header(buf, h.at, h.height);
        const std::uint8_t* p = find_rix_picture(buf);
        if (c.found) {
            // An assertion that ends the test, as the subtraction below needs a pointer into buf.
            ASSERT_NE(p, nullptr) << c.what;
            EXPECT_EQ(static_cast<std::size_t>(p - buf.data()), *c.found) << c.what;
        } else {
            EXPECT_EQ(p, nullptr) << c.what;
        }
    }
}

// A packed executable with `picture` at `at` in its image of 150000 bytes.
Bytes packed_exe_with(const Bytes& picture, std::size_t at, std::uint32_t seed) {
    // The picture must fit: at may be at most 150000 - rix_block_size, or the copy runs past the
    // image.
    Bytes image = make_mixed_payload(150000, seed);
    std::copy(picture.begin(), picture.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    return tools::pklite_pack(image);
}

// Compares contents, not addresses, and reads block.size() bytes from picture, so a non-null
// picture must have a whole block behind it.
bool is_block(const std::uint8_t* picture, const Bytes& block) {
    return picture != nullptr && std::memcmp(picture, block.data(), block.size()) == 0;
}

class LoadPicture : public ::testing::Test {
protected:
    void SetUp() override { set_data_dir(dir.prefix().c_str()); }
    // Runs before the fixture's members are destroyed, so the data directory is reset while dir
    // still exists.
    void TearDown() override { set_data_dir(nullptr); }
    TempDir dir;
};

TEST_F(LoadPicture, UnpackedImageFirstThenTheRawFile) {
    const Bytes a = make_picture_block(1);
    const Bytes b = make_picture_block(2);
    Bytes plain = make_mixed_payload(100000, 4);
    std::copy(b.begin(), b.end(), plain.begin() + 1234);

    // Bytes behind the end marker are not part of the stream: a picture
    // there is only in the raw file.
    Bytes packed_a_then_raw_b = packed_exe_with(a, 5000, 5);
    packed_a_then_raw_b.insert(packed_a_then_raw_b.end(), b.begin(), b.end());
    Bytes packed_nothing_then_raw_b = tools::pklite_pack(make_mixed_payload(80000, 6));
    packed_nothing_then_raw_b.insert(packed_nothing_then_raw_b.end(), b.begin(), b.end());
    // Not of the accepted variant (flags 0x10 alone): only the raw file counts.
    Bytes refused_variant = packed_exe_with(a, 100, 7);
    refused_variant[29] = 0x10;
    refused_variant.insert(refused_variant.end(), b.begin(), b.end());
    // A damaged stream (its end marker turned into 0xFD) falls back too.
    Bytes damaged = tools::pklite_pack(Bytes{});
    // Makes sure that the byte changed next really is the end marker.
    ASSERT_EQ(damaged.back(), 0xFF);
    damaged.back() = 0xFD;
    damaged.insert(damaged.end(), b.begin(), b.end());
    // Without this check the row could pass for the wrong reason: an empty image that unpacked
    // well would also lead to the raw file.
    ASSERT_FALSE(pklite_unpack(damaged).has_value());

    struct Case {
        const char* what;
        Bytes file;
        const Bytes* expected;
    };
    const Case cases[] = {
        {"packed image holding the picture", packed_exe_with(a, 70001, 3), &a},
        {"a plain file holding the picture", plain, &b},
        {"the unpacked image wins over the raw file", packed_a_then_raw_b, &a},
        {"raw file when the image holds none", packed_nothing_then_raw_b, &b},
        {"raw file when the variant is refused", refused_variant, &b},
        {"raw file when unpacking fails", damaged, &b},
    };
    for (const Case& c : cases) {
        // Every row overwrites the same file, and the load below asks for it in lower case, so the
        // lookup has to ignore case.
        dir.write("PICTURE.EXE", c.file);
        ::testing::internal::CaptureStderr();
        const std::uint8_t* picture = load_picture("picture.exe");
        // Falling back to the raw file is no error: even a refused or damaged stream must leave
        // stderr empty.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_TRUE(is_block(picture, *c.expected)) << c.what;
    }
}

TEST_F(LoadPicture, ReportsMissingFilesAndFilesWithoutAPicture) {
    dir.write("EMPTY.EXE", Bytes{});
    // The unpacked image is longer than a block, so the search has room to look and still must
    // find nothing.
    dir.write("NOPIC.EXE", tools::pklite_pack(make_mixed_payload(70000, 9)));
    Bytes short_block = make_picture_block(3);
    // The header is intact but the last pixel is gone, so no whole block is left.
    short_block.pop_back();
    dir.write("SHORT.EXE", short_block);
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"MISSING.EXE", "molverik: cannot open MISSING.EXE\n"},
        {"EMPTY.EXE", "molverik: no picture found in EMPTY.EXE\n"},
        {"NOPIC.EXE", "molverik: no picture found in NOPIC.EXE\n"},
        {"SHORT.EXE", "molverik: no picture found in SHORT.EXE\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(load_picture(c.name), nullptr) << c.name;
        // The message repeats the name as it was passed and must be the only output.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    }
}

TEST_F(LoadPicture, AllThreeInAnyLetterCase) {
    const Bytes map = make_picture_block(10);
    const Bytes intro = make_picture_block(20);
    const Bytes ride = make_picture_block(30);
    dir.write("molverik.exe", packed_exe_with(map, 40000, 1));
    dir.write("ZOPPA_#1.EXE", packed_exe_with(intro, 0, 2));
    // The three offsets cover the middle, the very start and the last place where a block fits in
    // the image.
    dir.write("Zoppa_#2.Exe", packed_exe_with(ride, 150000 - rix_block_size, 3));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(load_pictures(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(is_block(map_picture, map));
    EXPECT_TRUE(is_block(intro_picture, intro));
    EXPECT_TRUE(is_block(ride_picture, ride));
}

TEST_F(LoadPicture, AMissingExecutableIsReportedAndTheOthersStillLoad) {
    const Bytes map = make_picture_block(10);
    const Bytes ride = make_picture_block(30);
    dir.write("MOLVERIK.EXE", packed_exe_with(map, 40000, 1));
    dir.write("ZOPPA_#2.EXE", packed_exe_with(ride, 1000, 3));
    ::testing::internal::CaptureStderr();
    // One failure makes the result 0, yet the file after the missing one must still be loaded.
    EXPECT_EQ(load_pictures(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "molverik: cannot open ZOPPA_#1.EXE\n");
    EXPECT_TRUE(is_block(map_picture, map));
    // The pointers are globals: where tests share a process, this also shows that a picture from
    // an earlier test does not linger.
    EXPECT_EQ(intro_picture, nullptr);
    EXPECT_TRUE(is_block(ride_picture, ride));
}

TEST_F(LoadPicture, EveryFailingFileGetsItsOwnMessageInOrder) {
    // Far shorter than a block, and not packed, so neither way of searching can succeed.
    dir.write("ZOPPA_#2.EXE", "no picture here");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(load_pictures(), 0);
    // One comparison of the whole text fixes the order too: map, intro, ride.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "molverik: cannot open MOLVERIK.EXE\n"
              "molverik: cannot open ZOPPA_#1.EXE\n"
              "molverik: no picture found in ZOPPA_#2.EXE\n");
    EXPECT_EQ(map_picture, nullptr);
    EXPECT_EQ(intro_picture, nullptr);
    EXPECT_EQ(ride_picture, nullptr);
}

}  // namespace
}  // namespace molverik
