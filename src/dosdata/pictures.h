// The three 320x200 RIX3 pictures that lie inside the DOS game's executables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace molverik {

// RIX3 block: "RIX3", width 320, height 200, two format bytes, a 768-byte
// 6-bit palette, then 64000 pixel bytes.
inline constexpr std::size_t rix_block_size = 64778;
inline constexpr std::size_t rix_palette_offset = 10;
inline constexpr std::size_t rix_pixels_offset = 778;

// First byte of a picture block; null until load_pictures found it.
extern const std::uint8_t* map_picture;    // from "MOLVERIK.EXE"
extern const std::uint8_t* intro_picture;  // from "ZOPPA_#1.EXE"
extern const std::uint8_t* ride_picture;   // from "ZOPPA_#2.EXE"

// The first RIX3 320x200 header with a whole block behind it, or null.
const std::uint8_t* find_rix_picture(std::span<const std::uint8_t> buf);

// Load one executable of the data directory and find its picture (the
// unpacked image first, the raw file as a fallback); reports on stderr.
const std::uint8_t* load_picture(const char* name);

// All three pictures; 1 when every one was found, else 0.
int load_pictures();

}  // namespace molverik
