// The PKLITE unpacker against hand-laid bit streams and against our own packer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dosdata/pklite.h"
#include "dosdata/test_data.h"
#include "pklite/pklite_pack.h"

namespace molverik {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t stream_start = 752;

// The 752 bytes in front of the stream, as the accepted variant has them.
Bytes bare_header() {
    Bytes file(stream_start, 0);
    file[0] = 'M';
    file[1] = 'Z';
    file[29] = 0x30;
    std::memcpy(file.data() + 30, "PKLITE", 6);
    return file;
}

// A stream laid out by hand: bits fill 16-bit little-endian words, each
// new word being placed the moment the last one is full; bytes go behind
// everything placed so far.
struct Stream {
    Bytes file = bare_header();
    std::size_t word_pos = 0;
    int bits_used = 0;

    Stream() { new_word(); }
    void new_word() {
        word_pos = file.size();
        file.push_back(0);
        file.push_back(0);
        bits_used = 0;
    }
    Stream& bits(std::string_view code) {
        for (char c : code) {
            if (c == '1') file[word_pos + bits_used / 8] |= static_cast<std::uint8_t>(1u << (bits_used % 8));
            if (++bits_used == 16) new_word();
        }
        return *this;
    }
    Stream& byte(std::uint8_t b) {
        file.push_back(b);
        return *this;
    }
    Stream& literal(std::uint8_t b) {
        bits("0");
        return byte(static_cast<std::uint8_t>(b ^ (16 - bits_used)));
    }
    Stream& marker(std::uint8_t b) { return bits("1011100").byte(b); }
    Stream& end() { return marker(0xFF); }
};

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(PkliteUnpack, LiteralKeysAndTheWordTakenAfterTheSixteenthBit) {
    // Word 0 holds sixteen literal flags. The first fifteen bytes follow it
    // (keys 15 down to 1); the sixteenth flag empties the word, so word 1
    // comes next in the file and the sixteenth byte (key 16) lies behind it.
    // Word 1 starts with the end code 1 011100, whose 0xFF byte is last.
    Bytes file = bare_header();
    file.insert(file.end(), {0x00, 0x00});
    Bytes expected;
    for (int i = 1; i <= 15; ++i) {
        const auto plain = static_cast<std::uint8_t>(0x40 + i);
        file.push_back(static_cast<std::uint8_t>(plain ^ (16 - i)));
        expected.push_back(plain);
    }
    file.insert(file.end(), {0x1D, 0x00});
    file.push_back(0x5A ^ 16);
    expected.push_back(0x5A);
    file.push_back(0xFF);

    const auto out = pklite_unpack(file);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, expected);
}

TEST(PkliteUnpack, HandLaidStreams) {
    struct Case {
        const char* what;
        Stream stream;
        std::optional<Bytes> expected;
    };
    const Bytes six_a(6, 'A');
    const Case cases[] = {
        {"immediate end gives an empty image", Stream().end(), Bytes{}},
        {"first literal is keyed with 15", Stream().bits("0").byte('A' ^ 15).end(), text("A")},
        {"offset 1 length 5 repeats the byte", Stream().literal('A').bits("1").bits("0010").bits("1").byte(1).end(),
         six_a},
        {"length 2 takes one offset byte", Stream().literal('A').literal('B').literal('C').bits("110").byte(2).end(),
         text("ABCBC")},
        {"offset equal to the output so far",
         Stream().literal('A').literal('B').bits("1").bits("11").bits("1").byte(2).end(), text("ABABA")},
        {"0xFE produces nothing", Stream().literal('A').marker(0xFE).marker(0xFE).literal('B').end(), text("AB")},
        {"special byte 0 is length 25", Stream().literal('A').bits("1011100").byte(0).bits("1").byte(1).end(),
         Bytes(26, 'A')},
        {"special byte 252 is length 277", Stream().literal('A').bits("1011100").byte(252).bits("1").byte(1).end(),
         Bytes(278, 'A')},
        {"length-2 copy with offset byte 0", Stream().literal('A').bits("110").byte(0).end(), std::nullopt},
        {"length-3 copy with offset 0", Stream().literal('A').bits("1").bits("11").bits("1").byte(0).end(),
         std::nullopt},
        {"offset reaching before the start", Stream().literal('A').bits("1").bits("11").bits("1").byte(2).end(),
         std::nullopt},
        {"copy before any output", Stream().bits("110").byte(1).end(), std::nullopt},
        {"special byte 0xFD", Stream().literal('A').marker(0xFD).end(), std::nullopt},
        {"input runs out before the end marker", Stream().literal('A').literal('B'), std::nullopt},
        {"end code without its byte", Stream().literal('A').bits("1011100"), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto out = pklite_unpack(c.stream.file);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The codes as the format defines them, bits in the order read.
const char* const length_code[25] = {
    nullptr,    nullptr,     "10",        "11",        "000",       "0010",      "0011",      "0100",     "01010",
    "01011",    "01100",     "011010",    "011011",    "0111010",   "0111011",   "0111100",   "01111010", "01111011",
    "01111100", "011111010", "011111011", "011111100", "011111101", "011111110", "011111111",
};
const char* const offset_code[32] = {
    "1",       "0000",    "0001",    "00100",   "00101",   "00110",   "00111",   "010000",
    "010001",  "010010",  "010011",  "010100",  "010101",  "010110",  "0101110", "0101111",
    "0110000", "0110001", "0110010", "0110011", "0110100", "0110101", "0110110", "0110111",
    "0111000", "0111001", "0111010", "0111011", "0111100", "0111101", "0111110", "0111111",
};

TEST(PkliteUnpack, EveryLengthCodeWithEveryOffsetCode) {
    // 8300 literals of a pattern that never repeats at a distance below
    // 8192, then one copy; the expected image copies forward byte by byte.
    Stream prefix;
    Bytes produced;
    for (int i = 0; i < 8300; ++i) {
        const auto b = static_cast<std::uint8_t>(i * 37 + i / 256 * 11 + i / 4096);
        prefix.literal(b);
        produced.push_back(b);
    }
    for (int length = 3; length <= 24; ++length) {
        for (int high = 0; high < 32; ++high) {
            const std::uint8_t low = static_cast<std::uint8_t>(high == 0 ? length : 255 - length);
            Stream s = prefix;
            s.bits("1").bits(length_code[length]).bits(offset_code[high]).byte(low).end();
            Bytes expected = produced;
            const std::size_t offset = static_cast<std::size_t>(high) * 256 + low;
            for (int i = 0; i < length; ++i) expected.push_back(expected[expected.size() - offset]);
            const auto out = pklite_unpack(s.file);
            ASSERT_TRUE(out.has_value()) << "length " << length << " high " << high;
            ASSERT_EQ(*out, expected) << "length " << length << " high " << high;
        }
    }
}

TEST(PkliteUnpack, RefusesOtherVariantsBeforeDecoding) {
    const Bytes good = tools::pklite_pack(text("payload payload payload"));
    ASSERT_TRUE(pklite_unpack(good).has_value());
    struct Case {
        const char* what;
        std::size_t at;
        std::string_view bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"flags 0x30 and a version", 29, "\x31", true},
        {"every flag bit set", 29, "\xF0", true},
        {"extra compression alone", 29, "\x10", false},
        {"large model alone", 29, "\x20", false},
        {"no flags", 29, std::string_view("\x00", 1), false},
        {"PKlite spelling", 30, "PKlite", true},
        {"other signature", 30, "PKLITF", false},
        {"lower-case signature", 30, "pklite", false},
        {"no MZ", 0, "ZM", false},
        {"MZ in lower case", 0, "mz", false},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        std::memcpy(file.data() + c.at, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(pklite_accepts(file), c.accepted) << c.what;
        EXPECT_EQ(pklite_unpack(file).has_value(), c.accepted) << c.what;
    }
}

TEST(PkliteUnpack, ShortFilesFail) {
    const Bytes good = tools::pklite_pack(text("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
    // 95 bytes are not even examined; 96 and 753 bytes have no whole first
    // word at 752; and no cut of a good stream reaches its end marker.
    EXPECT_FALSE(pklite_accepts(std::span(good).first(95)));
    EXPECT_TRUE(pklite_accepts(std::span(good).first(96)));
    for (std::size_t size : {std::size_t{96}, std::size_t{500}, std::size_t{752}, std::size_t{753}}) {
        EXPECT_FALSE(pklite_unpack(std::span(good).first(size)).has_value()) << size;
    }
    const Bytes packed = tools::pklite_pack(testing::make_mixed_payload(600, 7));
    for (std::size_t size = stream_start; size < packed.size(); ++size) {
        ASSERT_FALSE(pklite_unpack(std::span(packed).first(size)).has_value()) << size;
    }
    EXPECT_TRUE(pklite_unpack(packed).has_value());
}

TEST(PkliteRoundTrip, PackedPayloadsUnpackToThemselves) {
    std::mt19937 rng(1234);
    Bytes random(50000);
    for (auto& b : random) b = static_cast<std::uint8_t>(rng());
    Bytes runs(70000, 0xAA);
    runs.insert(runs.end(), 3000, 0x00);
    runs.push_back(0x01);
    Bytes exe_with_picture = testing::make_mixed_payload(200000, 3);
    const Bytes picture = testing::make_picture_block(9);
    std::copy(picture.begin(), picture.end(), exe_with_picture.begin() + 70001);

    struct Case {
        const char* what;
        Bytes payload;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"two equal bytes", {0x42, 0x42}},
        {"long runs", runs},
        {"random bytes", random},
        {"a picture inside 200 KB", exe_with_picture},
        {"more than 131072 bytes", testing::make_mixed_payload(300000, 11)},
    };
    for (const Case& c : cases) {
        const auto out = pklite_unpack(tools::pklite_pack(c.payload));
        ASSERT_TRUE(out.has_value()) << c.what;
        EXPECT_TRUE(*out == c.payload) << c.what;
    }
}

// No DOS image exceeds 1 MiB: a stream that asks for more is refused as
// corrupt, whether its last token crosses the bound by one byte or by 276.
TEST(PkliteUnpack, OutputStopsAtOneMebibyte) {
    const Bytes whole = testing::make_mixed_payload(pklite_output_limit, 5);
    const auto full = pklite_unpack(tools::pklite_pack(whole));
    ASSERT_TRUE(full.has_value()) << "exactly 1 MiB is a valid image";
    EXPECT_EQ(full->size(), pklite_output_limit);

    Bytes one_more = whole;
    one_more.push_back(0x5A);  // a literal past the bound
    EXPECT_FALSE(pklite_unpack(tools::pklite_pack(one_more)).has_value());

    // The runaway stream is well formed: small, it unpacks to its run ...
    const Bytes small = tools::pklite_runaway_file(4000);
    const auto run = pklite_unpack(small);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->size() % 277, 1u);
    EXPECT_EQ(std::count(run->begin(), run->end(), 'A'), static_cast<std::ptrdiff_t>(run->size()));
    // ... and one of 64 KiB, asking for about 6 MB, is refused (by a copy).
    const Bytes big = tools::pklite_runaway_file(65536);
    EXPECT_GT((big.size() - stream_start) / 3 * 277, 2 * pklite_output_limit);
    EXPECT_FALSE(pklite_unpack(big).has_value());
}

TEST(PklitePack, UsesEveryKindOfToken) {
    tools::PackStats stats;
    const Bytes payload = testing::make_mixed_payload(300000, 5);
    const Bytes packed = tools::pklite_pack(payload, &stats);
    EXPECT_GT(stats.literals, 0u);
    EXPECT_GT(stats.segment_markers, 1u);
    for (int length = 2; length <= 25; ++length) EXPECT_GT(stats.copies_by_length[length], 0u) << length;
    EXPECT_GT(stats.copies_by_length[277], 0u);
    for (int high = 0; high < 32; ++high) EXPECT_GT(stats.copies_by_offset_high[high], 0u) << high;
    const auto out = pklite_unpack(packed);
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(*out == payload);
}

TEST(PklitePack, WritesAnExeHeaderOfTheAcceptedVariant) {
    const Bytes packed = tools::pklite_pack(testing::make_mixed_payload(5000, 1));
    ASSERT_GT(packed.size(), stream_start);
    auto word = [&](std::size_t at) { return packed[at] | packed[at + 1] << 8; };
    EXPECT_EQ(packed[0], 'M');
    EXPECT_EQ(packed[1], 'Z');
    EXPECT_EQ(packed[29] & 0x30, 0x30);
    EXPECT_EQ(std::string(packed.begin() + 30, packed.begin() + 36), "PKLITE");
    // Pages of 512 bytes and the bytes used in the last one cover the file.
    EXPECT_EQ(static_cast<std::size_t>(word(4)), (packed.size() + 511) / 512);
    EXPECT_EQ(static_cast<std::size_t>(word(2)), packed.size() % 512);
    const std::size_t header_bytes = static_cast<std::size_t>(word(8)) * 16;
    EXPECT_GE(header_bytes, 64u);
    EXPECT_LE(header_bytes, stream_start);
    EXPECT_TRUE(pklite_accepts(packed));
}

}  // namespace
}  // namespace molverik
