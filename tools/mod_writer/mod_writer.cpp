// Writes four-channel MOD modules from a compact description, for tests and the stand-in data.
#include "mod_writer/mod_writer.h"

#include <algorithm>
#include <cstddef>

namespace molverik::tools {

namespace {

void put_text(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    }
}

// Words of the format are big-endian, as on the Amiga.
void put_word(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// The cell packs the high nibble of the sample number with the period's
// high nibble, and the low nibble with the effect.
void put_cell(std::vector<std::uint8_t>& out, const ModCell& cell) {
    const int sample = cell.sample & 0xFF;
    const int period = cell.period & 0x0FFF;
    out.push_back(static_cast<std::uint8_t>((sample & 0xF0) | (period >> 8)));
    out.push_back(static_cast<std::uint8_t>(period & 0xFF));
    out.push_back(static_cast<std::uint8_t>(((sample & 0x0F) << 4) | (cell.effect & 0x0F)));
    out.push_back(static_cast<std::uint8_t>(cell.param & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> write_mod(const ModSong& song) {
    std::vector<std::uint8_t> out;
    put_text(out, song.title, 20);
    for (const ModInstrument& ins : song.instruments) {
        put_text(out, ins.name, 22);
        const std::uint32_t words = ins.length_words >= 0 ? static_cast<std::uint32_t>(ins.length_words)
                                                          : static_cast<std::uint32_t>((ins.data.size() + 1) / 2);
        put_word(out, words);
        out.push_back(static_cast<std::uint8_t>(ins.finetune & 0x0F));
        out.push_back(static_cast<std::uint8_t>(ins.volume & 0xFF));
        put_word(out, ins.loop_start / 2);
        put_word(out, ins.loop_length / 2);
    }
    const int length = song.song_length >= 0 ? song.song_length : static_cast<int>(song.order.size());
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(song.restart_byte & 0xFF));
    std::array<std::uint8_t, 128> order{};
    std::copy_n(song.order.begin(), std::min<std::size_t>(song.order.size(), order.size()), order.begin());
    out.insert(out.end(), order.begin(), order.end());
    put_text(out, song.signature, 4);

    // Players count the patterns from the whole order table, so exactly that
    // many are written, empty where the description has none.
    const int pattern_count = 1 + *std::max_element(order.begin(), order.end());
    static const ModPattern empty{};
    for (int p = 0; p < pattern_count; ++p) {
        const ModPattern& pattern =
            p < static_cast<int>(song.patterns.size()) ? song.patterns[static_cast<std::size_t>(p)] : empty;
        for (const ModRow& row : pattern) {
            for (const ModCell& cell : row) put_cell(out, cell);
        }
    }
    for (const ModInstrument& ins : song.instruments) {
        for (std::int8_t b : ins.data) out.push_back(static_cast<std::uint8_t>(b));
        if (ins.data.size() % 2 != 0) out.push_back(0);
    }
    return out;
}

}  // namespace molverik::tools
