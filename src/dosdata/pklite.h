// Unpacker for DOS executables compressed by PKLITE (extra-compression, large-model variant).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace molverik {

// Input state of one unpacking: 16-bit little-endian bit words and plain
// bytes are both taken from `pos`.
struct BitReader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;         // next input byte not yet consumed
    std::uint32_t buffer = 0;    // bits not yet consumed, next bit in bit 0
    std::int32_t bit_count = 0;  // bits left in buffer, 1..16 between reads
    bool exhausted = false;      // the input ran out
};

// Load the next 16-bit word; sets `exhausted` when fewer than two bytes remain.
void bit_reader_refill(BitReader* r);

// No DOS program's image exceeds the 1 MiB real-mode address space: a stream
// that unpacks past it is corrupt, and is refused before it takes more memory.
inline constexpr std::size_t pklite_output_limit = std::size_t{1} << 20;

// true when the file is of the one accepted variant: at least 96 bytes,
// "MZ", "PKLITE" or "PKlite" at offset 30, flags 0x10 and 0x20 in byte 29.
bool pklite_accepts(std::span<const std::uint8_t> file);

// The decompressed program image of a whole PKLITE file, or nothing when the
// file is not of the accepted variant or its stream is damaged.
std::optional<std::vector<std::uint8_t>> pklite_unpack(std::span<const std::uint8_t> file);

}  // namespace molverik
