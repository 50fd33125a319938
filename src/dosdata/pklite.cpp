// Unpacker for DOS executables compressed by PKLITE (extra-compression, large-model variant).
#include "dosdata/pklite.h"

#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

namespace molverik {

namespace {

constexpr std::size_t min_file_size = 96;
constexpr std::size_t flags_offset = 29;  // high byte of the version word at 28
constexpr std::size_t signature_offset = 30;
// The variant we accept always has its compressed stream here; the EXE
// header's size fields are not consulted.
constexpr std::size_t stream_offset = 752;
constexpr std::size_t initial_output_size = 0x20000;

constexpr std::uint8_t extra_compression_flag = 0x10;
constexpr std::uint8_t large_model_flag = 0x20;

// Bytes that follow the special length code.
constexpr std::uint8_t end_of_stream = 0xFF;
constexpr std::uint8_t segment_marker = 0xFE;  // PKLITE's segment break: produces nothing
constexpr std::uint8_t bad_marker = 0xFD;
constexpr int long_length_base = 25;

constexpr int no_symbol = -1;
constexpr int special_length = 0;  // the length code after which a plain byte follows

// A prefix code, its bits in the order read, and what it stands for.
struct PrefixCode {
    const char* bits;
    int symbol;
};

// Formatting off: code tables, their columns read downwards by symbol.
// clang-format off
constexpr PrefixCode length_codes[] = {
    {"10", 2},    {"0111010", 13},
    {"11", 3},    {"0111011", 14},
    {"000", 4},   {"0111100", 15},
    {"0010", 5},  {"01111010", 16},
    {"0011", 6},  {"01111011", 17},
    {"0100", 7},  {"01111100", 18},
    {"01010", 8}, {"011111010", 19},
    {"01011", 9}, {"011111011", 20},
    {"01100", 10}, {"011111100", 21},
    {"011010", 11}, {"011111101", 22},
    {"011011", 12}, {"011111110", 23},
    {"011100", special_length}, {"011111111", 24},
};

// The high part (bits 8..12) of a copy's offset.
constexpr PrefixCode offset_codes[] = {
    {"1", 0},      {"010100", 11},  {"0110110", 22},
    {"0000", 1},   {"010101", 12},  {"0110111", 23},
    {"0001", 2},   {"010110", 13},  {"0111000", 24},
    {"00100", 3},  {"0101110", 14}, {"0111001", 25},
    {"00101", 4},  {"0101111", 15}, {"0111010", 26},
    {"00110", 5},  {"0110000", 16}, {"0111011", 27},
    {"00111", 6},  {"0110001", 17}, {"0111100", 28},
    {"010000", 7}, {"0110010", 18}, {"0111101", 29},
    {"010001", 8}, {"0110011", 19}, {"0111110", 30},
    {"010010", 9}, {"0110100", 20}, {"0111111", 31},
    {"010011", 10}, {"0110101", 21},
};
// clang-format on

// A code is looked up after every bit by the key (1 << length) | value, so
// one array answers for every length at once instead of a search of the table.
constexpr int max_code_bits = 9;
constexpr int give_up_bits = 12;
using CodeLookup = std::array<std::int8_t, 2u << max_code_bits>;

constexpr int code_length(const char* bits) {
    int n = 0;
    while (bits[n] != '\0') ++n;
    return n;
}

template <std::size_t N>
constexpr CodeLookup make_lookup(const PrefixCode (&codes)[N]) {
    CodeLookup lookup{};
    for (auto& entry : lookup) entry = no_symbol;
    for (const PrefixCode& code : codes) {
        unsigned key = 1;
        for (const char* bit = code.bits; *bit != '\0'; ++bit) key = key * 2 + static_cast<unsigned>(*bit - '0');
        lookup[key] = static_cast<std::int8_t>(code.symbol);
    }
    return lookup;
}

// Both tables must be complete prefix codes of at most 9 bits: then every
// bit string finds its symbol within 9 bits and the 12-bit limit is never
// what ends a code. Checked here: no code is a prefix of another and the
// Kraft sum is exactly one.
template <std::size_t N>
constexpr bool is_complete_prefix_code(const PrefixCode (&codes)[N]) {
    unsigned kraft = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const int length = code_length(codes[i].bits);
        if (length < 1 || length > max_code_bits) return false;
        kraft += 1u << (max_code_bits - length);
        for (std::size_t j = 0; j < N; ++j) {
            if (i == j) continue;
            const int other = code_length(codes[j].bits);
            if (other < length) continue;
            bool prefix = true;
            for (int k = 0; k < length; ++k) prefix = prefix && codes[i].bits[k] == codes[j].bits[k];
            if (prefix) return false;
        }
    }
    return kraft == 1u << max_code_bits;
}

static_assert(is_complete_prefix_code(length_codes));
static_assert(is_complete_prefix_code(offset_codes));

constexpr CodeLookup length_lookup = make_lookup(length_codes);
constexpr CodeLookup offset_lookup = make_lookup(offset_codes);

// The same codes looked up by the next nine bits at once (the first bit
// read in bit 0): every nine-bit window starts with exactly one code.
struct PeekEntry {
    std::int8_t symbol = no_symbol;
    std::uint8_t length = 0;
};
using PeekLookup = std::array<PeekEntry, 1u << max_code_bits>;

template <std::size_t N>
constexpr PeekLookup make_peek_lookup(const PrefixCode (&codes)[N]) {
    PeekLookup lookup{};
    for (const PrefixCode& code : codes) {
        const int length = code_length(code.bits);
        unsigned bits = 0;
        for (int i = 0; i < length; ++i) bits |= static_cast<unsigned>(code.bits[i] - '0') << i;
        for (unsigned rest = 0; rest < 1u << (max_code_bits - length); ++rest) {
            lookup[bits | rest << length] = {static_cast<std::int8_t>(code.symbol), static_cast<std::uint8_t>(length)};
        }
    }
    return lookup;
}

constexpr PeekLookup length_peek = make_peek_lookup(length_codes);
constexpr PeekLookup offset_peek = make_peek_lookup(offset_codes);

inline unsigned read_bit(BitReader* r) {
    const unsigned bit = r->buffer & 1u;
    r->buffer >>= 1;
    // The next word is taken at once, before any plain byte: a byte read
    // after the sixteenth bit of a word lies behind the following word.
    if (--r->bit_count == 0) bit_reader_refill(r);
    return bit;
}

inline std::uint8_t read_byte(BitReader* r) {
    if (r->pos < r->size) return r->data[r->pos++];
    r->exhausted = true;
    return 0;
}

int read_code(BitReader* r, const CodeLookup& lookup, const PeekLookup& peek) {
    // No plain byte is read inside a code, so while a whole next word lies
    // at `pos` a code can be read from the bits left plus that word, taking
    // the word exactly when the bit-by-bit reading would.
    if (r->pos < r->size && r->size - r->pos >= 2) {
        const std::uint32_t next =
            static_cast<std::uint32_t>(r->data[r->pos]) | static_cast<std::uint32_t>(r->data[r->pos + 1]) << 8;
        const PeekEntry entry = peek[(r->buffer | next << r->bit_count) & ((1u << max_code_bits) - 1)];
        if (entry.length < r->bit_count) {
            r->buffer >>= entry.length;
            r->bit_count -= entry.length;
        } else {
            const int from_next = entry.length - r->bit_count;
            r->buffer = next >> from_next;
            r->pos += 2;
            r->bit_count = 16 - from_next;
        }
        return entry.symbol;
    }
    // Near the end of the input, bit by bit, so that running out fails where
    // it does for every code.
    unsigned key = 1;
    for (int length = 1; length <= give_up_bits; ++length) {
        key = key * 2 + read_bit(r);
        if (length <= max_code_bits && lookup[key] != no_symbol) return lookup[key];
        if (r->exhausted) return no_symbol;
    }
    return no_symbol;
}

bool grow(std::vector<std::uint8_t>& out) {
    try {
        out.resize(out.size() * 2);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

}  // namespace

void bit_reader_refill(BitReader* r) {
    if (r->pos < r->size && r->size - r->pos >= 2) {
        r->buffer = static_cast<std::uint32_t>(r->data[r->pos]) | static_cast<std::uint32_t>(r->data[r->pos + 1]) << 8;
        r->pos += 2;
    } else if (r->pos < r->size) {
        r->buffer = r->data[r->pos];
        r->pos += 1;
        r->exhausted = true;
    } else {
        r->buffer = 0;
        r->exhausted = true;
    }
    r->bit_count = 16;
}

bool pklite_accepts(std::span<const std::uint8_t> file) {
    if (file.size() < min_file_size) return false;
    if (file[0] != 'M' || file[1] != 'Z') return false;
    const auto* signature = file.data() + signature_offset;
    if (std::memcmp(signature, "PKLITE", 6) != 0 && std::memcmp(signature, "PKlite", 6) != 0) return false;
    const std::uint8_t wanted = extra_compression_flag | large_model_flag;
    return (file[flags_offset] & wanted) == wanted;
}

std::optional<std::vector<std::uint8_t>> pklite_unpack(std::span<const std::uint8_t> file) {
    if (!pklite_accepts(file)) return std::nullopt;

    BitReader r;
    r.data = file.data();
    r.size = file.size();
    r.pos = stream_offset;
    bit_reader_refill(&r);

    std::vector<std::uint8_t> out;
    try {
        out.resize(initial_output_size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (r.exhausted) return std::nullopt;

    std::size_t out_pos = 0;
    for (;;) {
        if (read_bit(&r) == 0) {
            // The packer hides each literal by XORing it with the number of
            // bits left in the current word after its flag bit (1..16).
            const auto key = static_cast<std::uint8_t>(r.bit_count);
            const std::uint8_t byte = read_byte(&r) ^ key;
            if (out_pos == pklite_output_limit) return std::nullopt;
            if (out_pos == out.size() && !grow(out)) return std::nullopt;
            out[out_pos++] = byte;
        } else {
            int length = read_code(&r, length_lookup, length_peek);
            if (length == no_symbol) return std::nullopt;
            std::size_t offset = 0;
            if (length == 2) {
                offset = read_byte(&r);
            } else {
                if (length == special_length) {
                    const std::uint8_t marker = read_byte(&r);
                    if (r.exhausted) return std::nullopt;
                    if (marker == end_of_stream) {
                        out.resize(out_pos);
                        return out;
                    }
                    if (marker == segment_marker) continue;
                    if (marker == bad_marker) return std::nullopt;
                    length = marker + long_length_base;
                }
                const int high = read_code(&r, offset_lookup, offset_peek);
                if (high == no_symbol) return std::nullopt;
                offset = static_cast<std::size_t>(high) * 256 + read_byte(&r);
            }
            if (r.exhausted) return std::nullopt;
            if (offset == 0 || offset > out_pos) return std::nullopt;
            const auto count = static_cast<std::size_t>(length);
            if (out_pos + count > pklite_output_limit) return std::nullopt;
            while (out.size() < out_pos + count) {
                if (!grow(out)) return std::nullopt;
            }
            // Forward, byte by byte: a copy closer than its length repeats
            // its own output (offset 1 is a run of the last byte).
            std::uint8_t* dst = out.data() + out_pos;
            const std::uint8_t* src = dst - offset;
            if (offset >= count) {
                std::memcpy(dst, src, count);
            } else {
                for (std::size_t i = 0; i < count; ++i) dst[i] = src[i];
            }
            out_pos += count;
        }
        if (r.exhausted) return std::nullopt;
    }
}

}  // namespace molverik
