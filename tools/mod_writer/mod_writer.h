// Writes four-channel MOD modules from a compact description, for tests and the stand-in data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace molverik::tools {

// One pattern cell; period 0 is no note, sample 0 no sample.
struct ModCell {
    int sample = 0;  // 0..255 (only 1..31 select a sample)
    int period = 0;  // 0..4095
    int effect = 0;  // 0..15
    int param = 0;   // 0..255
};

using ModRow = std::array<ModCell, 4>;
using ModPattern = std::array<ModRow, 64>;

struct ModInstrument {
    std::string name;               // at most 22 bytes are written
    std::vector<std::int8_t> data;  // an odd length is padded with one 0
    int finetune = 0;               // 0..15
    int volume = 64;                // written as given, 0..255
    std::uint32_t loop_start = 0;   // bytes, even
    std::uint32_t loop_length = 0;  // bytes, even; 0 or 2 means no loop
    int length_words = -1;          // the header's length word; -1 writes it from data
};

struct ModSong {
    std::string title;
    std::array<ModInstrument, 31> instruments{};  // sample numbers 1..31
    std::vector<ModPattern> patterns;
    std::vector<std::uint8_t> order;  // order positions; the rest of the 128 bytes are 0
    int song_length = -1;             // byte 950; -1 writes order.size()
    int restart_byte = 127;           // byte 951, which players of this format ignore
    std::string signature = "M.K.";
};

// The whole file: header, order table, signature, patterns 0..N-1 where N is
// one more than the largest of the 128 order bytes, then the sample data.
std::vector<std::uint8_t> write_mod(const ModSong& song);

}  // namespace molverik::tools
