// Code page 437, the PC text-mode character set, and its conversions to and from UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace molverik {

// Unicode code point of every code page 437 code.
extern const std::array<std::uint16_t, 256> cp437_to_unicode;

// One step of the lenient UTF-8 decoder: a character of 1..3 bytes, or a
// skip (bytes == 0) of the single malformed byte at the pointer.
struct Utf8Step {
    std::uint16_t code_point = 0;
    int bytes = 0;  // 0 means: skip one byte
};

// p points at a non-NUL byte of a NUL-terminated string.
Utf8Step utf8_decode_next(const std::uint8_t* p);

// The code 128..255 for a code point of 128 or more, or cp437_none.
inline constexpr int cp437_none = -1;
int unicode_to_cp437(std::uint16_t code_point);

// Walk NUL-terminated UTF-8 text one character at a time, skipping
// malformed bytes: fn(code_point, code) with `code` the character's code page
// 437 code (the code point itself below 128) or cp437_none.
template <class Fn>
void for_each_utf8_char(const char* utf8, Fn&& fn) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8);
    while (*p != 0) {
        const Utf8Step step = utf8_decode_next(p);
        if (step.bytes == 0) {
            ++p;
            continue;
        }
        p += step.bytes;
        fn(step.code_point, step.code_point < 128 ? int{step.code_point} : unicode_to_cp437(step.code_point));
    }
}

// NUL-terminated code page 437 text to UTF-8; stops while fewer than 5
// bytes of dst are free, and always terminates dst (capacity >= 5).
void cp437_to_utf8(const std::uint8_t* src, char* dst, std::size_t capacity);

}  // namespace molverik
