// Our own PKLITE packer (extra-compression, large-model variant), for tests and the stand-in data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace molverik::tools {

// A complete packed DOS executable whose compressed stream unpacks to
// exactly `payload`: an "MZ" header, the version word with flags 0x30,
// "PKLITE" at offset 30, padding to offset 752, then the stream.
std::vector<std::uint8_t> pklite_pack(std::span<const std::uint8_t> payload);

// What one packing wrote, so that a test can see every kind of token used.
struct PackStats {
    std::size_t literals = 0;
    std::size_t segment_markers = 0;                      // 0xFE
    std::array<std::size_t, 278> copies_by_length{};      // lengths 2..277
    std::array<std::size_t, 32> copies_by_offset_high{};  // offset >> 8, copies of 3 bytes or more
};

// pklite_pack that also counts its tokens into *stats (which it resets).
std::vector<std::uint8_t> pklite_pack(std::span<const std::uint8_t> payload, PackStats* stats);

// A packed file of about `file_size` bytes whose stream is one literal, then
// copies of 277 bytes at offset 1, then the end marker: a well-formed stream
// asking for about 92 output bytes per input byte, as one crafted to take a
// machine's memory does.
std::vector<std::uint8_t> pklite_runaway_file(std::size_t file_size);

}  // namespace molverik::tools
