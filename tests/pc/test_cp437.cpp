// Code page 437: the table, the lenient UTF-8 decoder, the reverse lookup and the conversion to UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace molverik {
namespace {

// One step of the decoder in a form the tests can compare and print. The defaulted comparison is
// what lets EXPECT_EQ work on whole vectors of steps.
struct Step {
    int code_point;
    int bytes;  // 0: a skipped byte
    bool operator==(const Step&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Step.
// The number after U+ is decimal: the step {0xE4, 2} prints as U+228/2.
void PrintTo(const Step& s, std::ostream* os) {
    *os << (s.bytes == 0 ? "skip" : "U+" + std::to_string(s.code_point) + "/" + std::to_string(s.bytes));
}

// Walks a string the way its callers do: by the bytes used, one for a skip.
std::vector<Step> decode_all(const std::string& text) {
    std::vector<Step> steps;
    // The zero that c_str adds ends the walk and is also what a cut-off sequence runs into. For E2
    // 94 the lead meets that zero and is skipped, then 94 is skipped as a stray byte.
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.c_str());
    while (*p != 0) {
        const Utf8Step step = utf8_decode_next(p);
        steps.push_back({step.code_point, step.bytes});
        // A skip reports 0 bytes used, so the walk must move on by one itself or it would stay on
        // the same byte for ever.
        p += step.bytes == 0 ? 1 : step.bytes;
    }
    return steps;
}

constexpr Step skip{0, 0};

TEST(Cp437Table, StandardMapping) {
    const struct {
        int code;
        int unicode;
    } cases[] = {
        {0, 0x0000},   {1, 0x263A},   {2, 0x263B},   {7, 0x2022},   {10, 0x25D9},  {20, 0x00B6},  {21, 0x00A7},
        {31, 0x25BC},  {32, 0x0020},  {65, 0x0041},  {126, 0x007E}, {127, 0x2302}, {128, 0x00C7}, {132, 0x00E4},
        {134, 0x00E5}, {142, 0x00C4}, {143, 0x00C5}, {148, 0x00F6}, {153, 0x00D6}, {158, 0x20A7}, {159, 0x0192},
        {169, 0x2310}, {176, 0x2591}, {179, 0x2502}, {191, 0x2510}, {192, 0x2514}, {196, 0x2500}, {205, 0x2550},
        {206, 0x256C}, {217, 0x2518}, {218, 0x250C}, {219, 0x2588}, {223, 0x2580}, {224, 0x03B1}, {225, 0x00DF},
        {230, 0x00B5}, {236, 0x221E}, {249, 0x2219}, {250, 0x00B7}, {252, 0x207F}, {254, 0x25A0}, {255, 0x00A0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_unicode[c.code], c.unicode) << "code " << c.code;
    }
    // Stops before 127, which maps to U+2302 and not to itself.
    for (int code = 32; code < 127; ++code) {
        EXPECT_EQ(cp437_to_unicode[code], code);
    }
}

// The reverse lookup needs both properties: a repeated character would have two codes, and one
// below 128 would clash with plain ASCII.
TEST(Cp437Table, UpperHalfIsDistinctAndOutsideAscii) {
    std::set<int> seen;
    for (int code = 128; code < 256; ++code) {
        EXPECT_GE(cp437_to_unicode[code], 128) << "code " << code;
        EXPECT_TRUE(seen.insert(cp437_to_unicode[code]).second) << "code " << code << " repeats a character";
    }
}

// A lead byte takes the low six bits of whatever follows, unless that is zero. C3 41 gives 3 * 64
// + 1 = 0xC1, and E2 41 42 gives 2 * 4096 + 1 * 64 + 2 = 0x2042. An over-long NUL yields code
// point 0 with 2 bytes used, so callers must tell a skip by bytes and not by code_point.
TEST(Utf8Decode, LenientSteps) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Step> steps;
    } cases[] = {
        {"ascii", "A~", {{'A', 1}, {'~', 1}}},
        {"two bytes", "\xC3\xA4", {{0xE4, 2}}},
        {"three bytes", "\xE2\x94\x82", {{0x2502, 3}}},
        {"largest three-byte form", "\xEF\xBF\xBF", {{0xFFFF, 3}}},
        {"two-byte lead before the end", "x\xC3", {{'x', 1}, skip}},
        {"three-byte lead before the end", "\xE2\x94", {skip, skip}},
        {"three-byte lead one byte short", "\xE2", {skip}},
        {"ascii swallowed after a lead", "\xC3\x41", {{0xC1, 2}}},
        {"two ascii swallowed after a lead", "\xE2\x41\x42", {{0x2042, 3}}},
        {"four-byte form leaves nothing", "\xF0\x9F\x98\x80", {skip, skip, skip, skip}},
        {"over-long NUL", "\xC0\x80", {{0, 2}}},
        {"over-long A", "\xC1\x81", {{'A', 2}}},
        {"stray continuation", "\x80\x61\xBF", {skip, {'a', 1}, skip}},
        {"lead bytes beyond three", "\xF8\xFE\xFF", {skip, skip, skip}},
        {"surrogate decodes", "\xED\xA0\x80", {{0xD800, 3}}},
        {"control codes pass", "\r\n\x1B", {{13, 1}, {10, 1}, {27, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_all(c.bytes), c.steps) << c.name;
    }
}

// U+263A and U+2302 stand in the forward table at 1 and 127, yet the lookup returns cp437_none for
// them: codes below 128 are not found through their pictures.
TEST(UnicodeToCp437, Lookups) {
    const struct {
        int code_point;
        int code;
    } cases[] = {
        {0x00E4, 132},        {0x2502, 179},        {0x00A0, 255},        {0x00DF, 225},
        {0x00C7, 128},        {0x263A, cp437_none}, {0x2302, cp437_none}, {0x20AC, cp437_none},
        {0x00C1, cp437_none}, {0xD800, cp437_none}, {0xFFFF, cp437_none}, {0x0080, cp437_none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicode_to_cp437(static_cast<std::uint16_t>(c.code_point)), c.code) << "U+" << c.code_point;
    }
}

std::string to_utf8(const std::vector<std::uint8_t>& codes, std::size_t capacity) {
    std::vector<std::uint8_t> src = codes;
    src.push_back(0);
    std::vector<char> dst(capacity, '\x55');  // exactly the capacity, so an overrun is caught
    cp437_to_utf8(src.data(), dst.data(), capacity);
    // The search is bounded by the buffer, so an unterminated result is reported here and never
    // reaches the string constructor, which would read past the end.
    const void* nul = std::memchr(dst.data(), 0, dst.size());
    EXPECT_NE(nul, nullptr) << "output not terminated";
    return nul == nullptr ? std::string() : std::string(dst.data());
}

// Codes below 128 are copied as bytes and not turned into their table characters: 1 stays the byte
// 01 and 127 stays 7F. Only the upper half goes through the table.
TEST(Cp437ToUtf8, Conversions) {
    EXPECT_EQ(to_utf8({132}, 16), "\xC3\xA4");
    EXPECT_EQ(to_utf8({196}, 16), "\xE2\x94\x80");
    EXPECT_EQ(to_utf8({1}, 16), "\x01");
    EXPECT_EQ(to_utf8({127, 'A', 255, 13}, 16), "\x7F\x41\xC2\xA0\r");
    EXPECT_EQ(to_utf8({}, 5), "");
}

// A code is written only while at least five bytes are free, even if it needs just one. With
// capacity 8 the first line leaves 5 and the second leaves 2, so two fit; ASCII goes in at 8, 7, 6
// and 5 free, giving abcd.
TEST(Cp437ToUtf8, StopsWhileFewerThanFiveBytesAreFree) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> codes;
        std::size_t capacity;
        std::string expected;
    } cases[] = {
        {"two of five lines fit in 8", std::vector<std::uint8_t>(5, 196), 8, "\xE2\x94\x80\xE2\x94\x80"},
        {"one ascii byte in 5", {'a', 'b', 'c', 'd', 'e', 'f'}, 5, "a"},
        {"ascii up to the margin", {'a', 'b', 'c', 'd', 'e', 'f'}, 8, "abcd"},
        {"3n + 2 holds all", std::vector<std::uint8_t>(255, 196), 767,
         [] {
             // Before the last of the 255 lines, 254 * 3 = 762 bytes are used and 767 - 762 = 5
             // are free, just enough for it to be written.
             std::string s;
             for (int i = 0; i < 255; ++i) s += "\xE2\x94\x80";
             return s;
         }()},
        {"3n + 1 loses the last", std::vector<std::uint8_t>(255, 196), 766,
         [] {
             // One byte less leaves 766 - 762 = 4 free before the last line, so it is dropped
             // whole and never cut in the middle.
             std::string s;
             for (int i = 0; i < 254; ++i) s += "\xE2\x94\x80";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_utf8(c.codes, c.capacity), c.expected) << c.name;
    }
}

// Starts at 1 because code 0 ends the source string and cannot be converted.
TEST(Cp437RoundTrip, EveryCodeComesBack) {
    for (int code = 1; code < 256; ++code) {
        const std::string text = to_utf8({static_cast<std::uint8_t>(code)}, 8);
        const auto steps = decode_all(text);
        ASSERT_EQ(steps.size(), 1u) << "code " << code;
        ASSERT_EQ(steps[0].bytes, static_cast<int>(text.size())) << "code " << code;
        // The lower half was copied unchanged, so the decoded value is the code itself. The upper
        // half has to come back through the reverse lookup.
        if (code < 128) {
            EXPECT_EQ(steps[0].code_point, code);
        } else {
            EXPECT_EQ(unicode_to_cp437(static_cast<std::uint16_t>(steps[0].code_point)), code);
        }
    }
}

}  // namespace
}  // namespace molverik
