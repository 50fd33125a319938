// Payloads and pictures made by our own code for the unpacker's and the picture search's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace molverik::testing {

// Bytes of every kind an executable holds: short random stretches, runs,
// repeats at every distance up to 8191 (some overlapping their source), and
// text. Packed, it uses every length and offset class of the format.
inline std::vector<std::uint8_t> make_mixed_payload(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out;
    out.reserve(size + 400);
    static const char words[] = "TAKSI MOLVERIK ZOPPA SAVELMA kaupunki kyyti ";
    while (out.size() < size) {
        switch (rng() % 5) {
            case 0:
                for (unsigned n = 1 + rng() % 8; n > 0; --n) out.push_back(static_cast<std::uint8_t>(rng()));
                break;
            case 1: {
                const std::uint8_t value = static_cast<std::uint8_t>(rng());
                for (unsigned n = 1 + rng() % 300; n > 0; --n) out.push_back(value);
                break;
            }
            case 2:
            case 3: {
                if (out.empty()) break;
                const std::size_t reach = out.size() < 8191 ? out.size() : 8191;
                const std::size_t distance = 1 + rng() % reach;
                const std::size_t length = rng() % 8 == 0 ? 2 + rng() % 300 : 2 + rng() % 26;
                for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
                // A fresh byte after the copy, so that it does not simply go on.
                out.push_back(static_cast<std::uint8_t>(rng()));
                break;
            }
            case 4: {
                const std::size_t start = rng() % (sizeof words - 8);
                for (std::size_t i = start; i < sizeof words - 1; ++i)
                    out.push_back(static_cast<std::uint8_t>(words[i]));
                break;
            }
        }
    }
    out.resize(size);
    return out;
}

inline constexpr std::uint8_t rix_header[8] = {'R', 'I', 'X', '3', 0x40, 0x01, 0xC8, 0x00};

// A whole RIX3 block: header, a 6-bit palette and a checkerboard of bands.
inline std::vector<std::uint8_t> make_picture_block(std::uint8_t seed) {
    std::vector<std::uint8_t> block(rix_header, rix_header + 8);
    block.push_back(0xAF);  // format bytes: not examined
    block.push_back(seed);
    for (int i = 0; i < 768; ++i) block.push_back(static_cast<std::uint8_t>((i * 7 + seed) % 64));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) block.push_back(static_cast<std::uint8_t>(((x / 16) ^ (y / 10)) + seed + y % 3));
    }
    return block;
}

}  // namespace molverik::testing
