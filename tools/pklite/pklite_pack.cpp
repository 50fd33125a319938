// Our own PKLITE packer (extra-compression, large-model variant): greedy LZ77 into PKLITE's bit stream.
#include "pklite/pklite_pack.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace molverik::tools {

namespace {

// The stream of this variant starts at a fixed offset; what lies before it
// is the EXE header and, in a real file, PKLITE's decompressor.
constexpr std::size_t stream_offset = 752;
constexpr std::size_t header_size = 96;  // six paragraphs

constexpr std::size_t max_offset = 8191;       // 13 bits: offset code + byte
constexpr std::size_t max_short_offset = 255;  // a length-2 copy has only a byte
constexpr std::size_t max_code_length = 24;    // longer ones take the special code and a byte
constexpr std::size_t max_length = 277;        // special byte 252 + 25; 253..255 are markers
constexpr std::size_t long_length_base = 25;
constexpr std::size_t marker_interval = 0x1000;  // payload bytes between 0xFE markers

constexpr std::uint8_t end_of_stream = 0xFF;
constexpr std::uint8_t segment_marker = 0xFE;

// Copy lengths 2..24, bits in the order written.
constexpr std::array<const char*, 25> length_codes = {
    nullptr,    nullptr,     "10",        "11",        "000",       "0010",      "0011",      "0100",     "01010",
    "01011",    "01100",     "011010",    "011011",    "0111010",   "0111011",   "0111100",   "01111010", "01111011",
    "01111100", "011111010", "011111011", "011111100", "011111101", "011111110", "011111111",
};
constexpr const char* special_length_code = "011100";

// The high part (offset >> 8) of a copy's offset, 0..31.
constexpr std::array<const char*, 32> offset_codes = {
    "1",       "0000",    "0001",    "00100",   "00101",   "00110",   "00111",   "010000",
    "010001",  "010010",  "010011",  "010100",  "010101",  "010110",  "0101110", "0101111",
    "0110000", "0110001", "0110010", "0110011", "0110100", "0110101", "0110110", "0110111",
    "0111000", "0111001", "0111010", "0111011", "0111100", "0111101", "0111110", "0111111",
};

// A tiny DOS program at the start of the load module, so that running the
// file under DOS prints a line instead of executing padding.
// Formatting off: machine code, one instruction to a line.
// clang-format off
constexpr std::uint8_t dos_stub[] = {
    0x0E,              // push cs
    0x1F,              // pop ds
    0xBA, 0x0E, 0x00,  // mov dx, message
    0xB4, 0x09,        // mov ah, 9 (print string)
    0xCD, 0x21,        // int 21h
    0xB8, 0x01, 0x4C,  // mov ax, 4C01h (exit with status 1)
    0xCD, 0x21,        // int 21h
    // message:
    'P', 'a', 'c', 'k', 'e', 'd', ' ', 'd', 'a', 't', 'a', ' ', 'o', 'n', 'l', 'y', '.', '\r', '\n', '$',
};
// clang-format on

// The unpacker reads 16-bit little-endian bit words and plain bytes from one
// position, taking the next word the moment the sixteenth bit of a word is
// used. So the writer reserves the next word right then, and every plain
// byte goes to the end of the file behind the words reserved so far.
struct StreamWriter {
    std::vector<std::uint8_t>* out = nullptr;
    std::size_t word_pos = 0;  // where the word being filled lies
    int bits_used = 0;         // bits of that word written, 0..15
};

void reserve_word(StreamWriter* w) {
    w->word_pos = w->out->size();
    w->out->push_back(0);
    w->out->push_back(0);
    w->bits_used = 0;
}

void put_bit(StreamWriter* w, unsigned bit) {
    if (bit != 0) (*w->out)[w->word_pos + w->bits_used / 8] |= static_cast<std::uint8_t>(1u << (w->bits_used % 8));
    if (++w->bits_used == 16) reserve_word(w);
}

void put_code(StreamWriter* w, const char* bits) {
    for (; *bits != '\0'; ++bits) put_bit(w, *bits == '1' ? 1 : 0);
}

void put_byte(StreamWriter* w, std::uint8_t byte) { w->out->push_back(byte); }

void put_literal(StreamWriter* w, std::uint8_t byte) {
    put_bit(w, 0);
    // The reader XORs with the bits left in its word after the flag bit:
    // 16 when the flag bit was the last of a word.
    put_byte(w, static_cast<std::uint8_t>(byte ^ (16 - w->bits_used)));
}

void put_copy(StreamWriter* w, std::size_t length, std::size_t offset) {
    put_bit(w, 1);
    if (length <= max_code_length) {
        put_code(w, length_codes[length]);
    } else {
        put_code(w, special_length_code);
        put_byte(w, static_cast<std::uint8_t>(length - long_length_base));
    }
    if (length == 2) {
        put_byte(w, static_cast<std::uint8_t>(offset));
    } else {
        put_code(w, offset_codes[offset >> 8]);
        put_byte(w, static_cast<std::uint8_t>(offset & 0xFF));
    }
}

void put_marker(StreamWriter* w, std::uint8_t marker) {
    put_bit(w, 1);
    put_code(w, special_length_code);
    put_byte(w, marker);
}

void put_le16(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// An EXE header whose load module starts with the stub; the page counts are
// filled in once the length of the file is known.
void write_header(std::vector<std::uint8_t>& out) {
    out.assign(stream_offset, 0);
    out[0] = 'M';
    out[1] = 'Z';
    put_le16(out, 8, header_size / 16);
    put_le16(out, 10, 0x10);    // minimum extra paragraphs: the stub's stack
    put_le16(out, 12, 0xFFFF);  // maximum extra paragraphs
    put_le16(out, 16, 0x100);   // SP; SS is set below, behind the load module
    put_le16(out, 24, 0x1C);    // relocation table offset (no entries)
    out[28] = 0x0F;             // PKLITE version word: 1.15 in the low 12 bits,
    out[29] = 0x31;             // extra compression (0x10) and large model (0x20) above
    std::memcpy(out.data() + 30, "PKLITE", 6);
    std::memcpy(out.data() + header_size, dos_stub, sizeof dos_stub);
}

void finish_header(std::vector<std::uint8_t>& out) {
    const std::size_t size = out.size();
    put_le16(out, 2, size % 512);
    put_le16(out, 4, (size + 511) / 512);
    put_le16(out, 14, (size - header_size + 15) / 16);
}

// Greedy matching over hash chains of three-byte strings; pairs are found
// through the last position of each two-byte value.
constexpr int hash_bits = 15;
constexpr int chain_limit = 48;

std::size_t hash3(const std::uint8_t* p) {
    return ((static_cast<std::size_t>(p[0]) << 10) ^ (static_cast<std::size_t>(p[1]) << 5) ^ p[2]) &
           ((1u << hash_bits) - 1);
}

struct Matcher {
    std::span<const std::uint8_t> data;
    std::vector<std::int32_t> head = std::vector<std::int32_t>(1u << hash_bits, -1);
    std::vector<std::int32_t> prev;
    std::vector<std::int32_t> last_pair = std::vector<std::int32_t>(65536, -1);
};

void insert_position(Matcher* m, std::size_t pos) {
    const std::size_t n = m->data.size();
    if (pos + 1 < n) m->last_pair[m->data[pos] | m->data[pos + 1] << 8] = static_cast<std::int32_t>(pos);
    if (pos + 2 < n) {
        const std::size_t h = hash3(&m->data[pos]);
        m->prev[pos] = m->head[h];
        m->head[h] = static_cast<std::int32_t>(pos);
    }
}

struct Match {
    std::size_t length = 0;
    std::size_t offset = 0;
};

Match find_match(const Matcher& m, std::size_t pos) {
    const std::size_t n = m.data.size();
    const std::size_t limit = std::min(max_length, n - pos);
    Match best;
    if (limit >= 3) {
        std::int32_t candidate = m.head[hash3(&m.data[pos])];
        for (int steps = 0; candidate >= 0 && steps < chain_limit; ++steps) {
            const auto c = static_cast<std::size_t>(candidate);
            if (pos - c > max_offset) break;
            std::size_t length = 0;
            while (length < limit && m.data[c + length] == m.data[pos + length]) ++length;
            if (length > best.length) {
                best = {length, pos - c};
                if (length == limit) break;
            }
            candidate = m.prev[c];
        }
    }
    if (best.length < 3 && limit >= 2) {
        const std::int32_t pair = m.last_pair[m.data[pos] | m.data[pos + 1] << 8];
        if (pair >= 0 && pos - static_cast<std::size_t>(pair) <= max_short_offset) {
            return {2, pos - static_cast<std::size_t>(pair)};
        }
    }
    if (best.length < 3) return {};
    return best;
}

}  // namespace

std::vector<std::uint8_t> pklite_pack(std::span<const std::uint8_t> payload) {
    PackStats ignored;
    return pklite_pack(payload, &ignored);
}

std::vector<std::uint8_t> pklite_pack(std::span<const std::uint8_t> payload, PackStats* stats) {
    *stats = PackStats{};
    std::vector<std::uint8_t> out;
    write_header(out);
    StreamWriter w;
    w.out = &out;
    reserve_word(&w);

    Matcher m;
    m.data = payload;
    m.prev.assign(payload.size(), -1);

    // The first marker comes after the first byte, then one now and then, as
    // PKLITE puts them between segments.
    std::size_t next_marker = 1;
    std::size_t pos = 0;
    while (pos < payload.size()) {
        if (pos >= next_marker) {
            put_marker(&w, segment_marker);
            ++stats->segment_markers;
            next_marker = pos + marker_interval;
        }
        const Match match = find_match(m, pos);
        const std::size_t step = match.length != 0 ? match.length : 1;
        if (match.length != 0) {
            put_copy(&w, match.length, match.offset);
            ++stats->copies_by_length[match.length];
            if (match.length > 2) ++stats->copies_by_offset_high[match.offset >> 8];
        } else {
            put_literal(&w, payload[pos]);
            ++stats->literals;
        }
        for (std::size_t i = 0; i < step; ++i) insert_position(&m, pos + i);
        pos += step;
    }
    put_marker(&w, end_of_stream);
    finish_header(out);
    return out;
}

std::vector<std::uint8_t> pklite_runaway_file(std::size_t file_size) {
    std::vector<std::uint8_t> out;
    write_header(out);
    out.reserve(file_size + 8);
    StreamWriter w;
    w.out = &out;
    reserve_word(&w);
    put_literal(&w, 'A');
    while (out.size() + 6 < file_size) put_copy(&w, max_length, 1);
    put_marker(&w, end_of_stream);
    finish_header(out);
    return out;
}

}  // namespace molverik::tools
