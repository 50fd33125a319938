// Writes a few modules that use every effect into a fuzzer's corpus directory.
#include <cstdio>
#include <string>
#include <vector>

#include "mod_writer/mod_writer.h"

using namespace molverik::tools;

namespace {

ModInstrument sample(std::size_t size, int finetune, std::uint32_t loop_start, std::uint32_t loop_length) {
    ModInstrument ins;
    for (std::size_t i = 0; i < size; ++i) ins.data.push_back(static_cast<std::int8_t>(i * 11));
    ins.finetune = finetune;
    ins.volume = 50;
    ins.loop_start = loop_start;
    ins.loop_length = loop_length;
    return ins;
}

// Cycles through effects 0..F and E0..EF with parameters that matter.
ModSong every_effect(int variant) {
    ModSong song;
    song.instruments[0] = sample(600, 0, 100, 400);
    song.instruments[1] = sample(64, 1, 0, 0);
    // Two bytes are a single word, too short for a note to sound; the next sample's loop of 8
    // bytes is just long enough to loop.
    song.instruments[2] = sample(2, 8, 0, 0);
    song.instruments[3] = sample(1200, 15, 0, 8);
    const int params[] = {0x00, 0x01, 0x10, 0x37, 0x44, 0x9F, 0xF0, 0xFF};
    song.patterns.resize(3);
    // The variant shifts the whole sequence by a cell, which moves effects to other channels:
    // channel 0 gets effects 1, 5, 9 and D in variant 0, but 2, 6, A and E in variant 1.
    int n = variant;
    for (auto& pattern : song.patterns) {
        for (std::size_t row = 0; row < 64; ++row) {
            for (std::size_t c = 0; c < 4; ++c) {
                ModCell& cell = pattern[row][c];
                ++n;
                // Sample 5 comes up too, although only four slots are filled above.
                cell.sample = n % 7 == 0 ? 0 : 1 + n % 5;
                cell.period = n % 3 == 0 ? 0 : 113 + (n * 37) % 800;
                cell.effect = n % 16;
                // For effect E the high nibble picks the subcommand: n = 30 gives (1 << 4) | 2 =
                // 0x12.
                cell.param = cell.effect == 0xE ? (((n / 16) % 16) << 4) | (n % 4) : params[(n / 16) % 8];
                // Keeps position jumps within the four entries of the order.
                if (cell.effect == 0xB || cell.effect == 0xD) cell.param = (n / 7) % 4;
                if (cell.effect == 0xF) cell.param = n % 2 == 0 ? 3 : 0x7D;
            }
        }
    }
    song.order = {0, 1, 2, 1};
    return song;
}

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first so that it happens after a short write too, and it can itself report a
    // failed flush.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;
    for (int variant = 0; variant < 3; ++variant) {
        ModSong song = every_effect(variant);
        song.signature = variant == 1 ? "FLT4" : "M.K.";
        ok = ok && write(dir + "seed-effects-" + std::to_string(variant) + ".mod", write_mod(song));
    }
    std::vector<std::uint8_t> cut = write_mod(every_effect(3));
    // 300 bytes are 18 rows of 16 and three cells of the next; no sample data remain.
    cut.resize(1084 + 1024 + 300);  // ends inside the second pattern
    ok = ok && write(dir + "seed-cut.mod", cut);
    return ok ? 0 : 1;
}
