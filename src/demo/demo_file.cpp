// The demo file: a game's input and clock readings, frame by frame, behind a small versioned header.
#include "demo/demo_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "files/data_files.h"

namespace molverik {

namespace {

// Turns input, clock readings and the header into little-endian bytes, and back again for
// playback. check_demo walks the whole file once, validating each record and finding where the
// playable part ends. The reading functions do no checks of their own, so they may only run on
// bytes and bounds that came through it. A reader peeks at a tag, skips it and then reads the body
// that follows. hash_game_files gives the number that ties a demo to the data files it was
// recorded with.
constexpr std::size_t mouse_bytes = 9;  // x and y as 16 bits, buttons, the press frame
constexpr std::size_t version_limit = 64;
// The biggest game file of any set, by far: an executable of some 100 KiB.
constexpr std::size_t game_file_limit = 16u << 20;

// Keeps the low 16 bits, low byte first: 0x1234 is written as 34 12. The wider writers build on
// this, so the files do not depend on the machine's byte order.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

std::uint32_t get16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t get32(const std::uint8_t* p) { return get16(p) | get16(p + 2) << 16; }
// The upper half is widened before the shift; a 32-bit value cannot be shifted by 32.
std::uint64_t get64(const std::uint8_t* p) { return get32(p) | static_cast<std::uint64_t>(get32(p + 4)) << 32; }

// A cursor that never reads past its end: `take` tells whether n bytes are left.
struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool take(std::size_t n, const std::uint8_t*& p) {
        // Since at never passes the size, this subtraction cannot wrap, whereas at + n could for a
        // huge n.
        if (bytes.size() - at < n) return false;
        p = bytes.data() + at;
        at += n;
        return true;
    }
};

std::string damaged_at(std::size_t at) { return "is damaged at byte " + std::to_string(at); }

// The length of the record at `at`, 0 when it is cut; `error` set when it cannot be one.
std::size_t record_length(std::span<const std::uint8_t> bytes, std::size_t at, std::string& error) {
    const std::size_t left = bytes.size() - at;
    switch (bytes[at]) {
        case demo_tag_quiet_pump:
        case demo_tag_frame:
        case demo_tag_end: return 1;
        case demo_tag_ticks: return left >= 5 ? 5 : 0;
        case demo_tag_pump: break;
        default: error = damaged_at(at); return 0;
    }
    if (left < 2) return 0;
    const std::uint8_t flags = bytes[at + 1];
    // A pump with no flags is refused because the encoder writes a quiet pump in that case;
    // unknown flag bits would leave the length undefined.
    if (flags == 0 || (flags & ~(demo_pump_keys | demo_pump_mouse)) != 0) {
        error = damaged_at(at + 1);
        return 0;
    }
    std::size_t length = 2;
    if ((flags & demo_pump_keys) != 0) {
        if (left < length + 1) return 0;
        const std::uint8_t count = bytes[at + length];
        // read_demo_pump copies this many keys without testing the count, so the bound has to hold
        // here.
        if (count == 0 || count > 63) {
            error = damaged_at(at + length);
            return 0;
        }
        length += 1 + count;
    }
    if ((flags & demo_pump_mouse) != 0) {
        if (left < length + mouse_bytes) return 0;
        const std::uint8_t* m = bytes.data() + at + length;
        // Coordinates must lie on a 640 by 200 screen and only the two lowest button bits may be
        // set. A negative coordinate, stored as 16 bits, reads back as a large number and is
        // refused as well.
        if (get16(m) > 639 || get16(m + 2) > 199 || (m[4] & ~3) != 0) {
            error = damaged_at(at + length);
            return 0;
        }
        length += mouse_bytes;
    }
    // The bytes of the keys are first tested here. Three keys without the mouse make 2 + 1 + 3 = 6
    // bytes, with the mouse 15.
    return left >= length ? length : 0;
}

}  // namespace

// Takes the running hash as its start, so several pieces can be chained by passing each result
// into the next call.
std::uint64_t fnv_bytes(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * fnv_prime;
    return hash;
}

std::vector<std::uint8_t> encode_demo_header(const DemoHeader& header) {
    std::vector<std::uint8_t> out(std::begin(demo_magic), std::end(demo_magic));
    put16(out, header.format_version);
    // The length has a single byte in the file, and check_demo refuses more than this limit.
    const std::size_t n = std::min(header.program_version.size(), version_limit);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), header.program_version.begin(), header.program_version.begin() + static_cast<long>(n));
    put32(out, header.seed);
    out.push_back(header.sound_menu ? demo_option_sound_menu : 0);
    put64(out, header.files_hash);
    // A missing table is marked by a special size, so that it stays distinct from an empty one of
    // size 0. The table is not cut here; the caller keeps it within demo_table_limit.
    if (header.has_table) {
        put32(out, static_cast<std::uint32_t>(header.table.size()));
        out.insert(out.end(), header.table.begin(), header.table.end());
    } else {
        put32(out, demo_no_table);
    }
    return out;
}

std::vector<std::uint8_t> encode_demo_pump(const DemoInput& input) {
    if (input.key_count == 0 && !input.mouse) return {demo_tag_quiet_pump};
    // The flags start at 0 and are filled in as the parts are added. Keys come before the mouse,
    // the order in which the reader takes them.
    std::vector<std::uint8_t> out{demo_tag_pump, 0};
    if (input.key_count > 0) {
        out[1] |= demo_pump_keys;
        out.push_back(input.key_count);
        out.insert(out.end(), input.keys, input.keys + input.key_count);
    }
    if (input.mouse) {
        out[1] |= demo_pump_mouse;
        put16(out, static_cast<std::uint32_t>(input.mouse_x));
        put16(out, static_cast<std::uint32_t>(input.mouse_y));
        out.push_back(input.buttons);
        put32(out, input.press_frame);
    }
    return out;
}

std::vector<std::uint8_t> encode_demo_ticks(std::uint32_t ms) {
    std::vector<std::uint8_t> out{demo_tag_ticks};
    put32(out, ms);
    return out;
}

DemoCheck check_demo(std::span<const std::uint8_t> bytes) {
    DemoCheck check;
    Cursor cursor{bytes};
    const std::uint8_t* p = nullptr;
    // A file shorter than the magic gets the same answer as one that begins with other bytes.
    if (!cursor.take(sizeof demo_magic, p) || std::memcmp(p, demo_magic, sizeof demo_magic) != 0) {
        check.error = "is not a molverik demo";
        return check;
    }
    const char* cut_header = "is cut short in its header";
    if (!cursor.take(2, p)) {
        check.error = cut_header;
        return check;
    }
    check.header.format_version = static_cast<std::uint16_t>(get16(p));
    if (check.header.format_version != demo_format_version) {
        check.error = "is of demo format version " + std::to_string(check.header.format_version) +
                      "; this program plays version " + std::to_string(demo_format_version) +
                      " and needs a program that plays version " + std::to_string(check.header.format_version);
        return check;
    }
    if (!cursor.take(1, p)) {
        check.error = cut_header;
        return check;
    }
    const std::size_t version_size = *p;
    if (version_size > version_limit) {
        // The cursor already stands past the length byte, so one back is where the fault lies.
        check.error = damaged_at(cursor.at - 1);
        return check;
    }
    if (!cursor.take(version_size, p)) {
        check.error = cut_header;
        return check;
    }
    check.header.program_version.assign(reinterpret_cast<const char*>(p), version_size);
    // Four bytes of seed, one of options, eight of hash and four of table size, taken together so
    // that one test covers them.
    if (!cursor.take(17, p)) {
        check.error = cut_header;
        return check;
    }
    check.header.seed = get32(p);
    if ((p[4] & ~demo_option_sound_menu) != 0) {
        // The options byte is at offset 4 of the 17 just taken, which is 13 before the cursor.
        check.error = damaged_at(cursor.at - 13);
        return check;
    }
    check.header.sound_menu = (p[4] & demo_option_sound_menu) != 0;
    check.header.files_hash = get64(p + 5);
    const std::uint32_t table_size = get32(p + 13);
    if (table_size != demo_no_table) {
        // Tested before the table is taken, so an absurd size is called damage and not a cut
        // header.
        if (table_size > demo_table_limit) {
            check.error = damaged_at(cursor.at - 4);
            return check;
        }
        if (!cursor.take(table_size, p)) {
            check.error = cut_header;
            return check;
        }
        check.header.has_table = true;
        check.header.table.assign(p, p + table_size);
    }
    check.body = cursor.at;
    // Until a whole frame is found nothing is playable.
    check.playable_end = cursor.at;
    std::size_t at = cursor.at;
    std::uint32_t frames = 0;
    while (at < bytes.size()) {
        const std::size_t length = record_length(bytes, at, check.error);
        if (!check.error.empty()) return check;
        if (length == 0) break;  // cut inside a record: play up to the last whole frame
        const std::uint8_t tag = bytes[at];
        at += length;
        if (tag == demo_tag_frame) {
            ++frames;
            // Only a completed frame moves the end. With a quiet pump, a clock reading and a frame
            // (1 + 5 + 1 bytes) followed by a lone pump, it stays at body + 7.
            check.playable_end = at;
            check.frames = frames;
        } else if (tag == demo_tag_end) {
            if (at != bytes.size()) {
                check.error = damaged_at(at);
                return check;
            }
            check.ended = true;
            // With an end record the pumps and readings after the last frame are playable too,
            // since the game really took them before it closed.
            check.playable_end = at;
        }
    }
    return check;
}

// Past the end this answers with the end tag, so a cut demo and a finished one look alike here;
// DemoCheck's ended flag tells them apart.
std::uint8_t peek_demo_tag(const DemoReader& reader) {
    return reader.at < reader.end ? reader.bytes[reader.at] : demo_tag_end;
}

bool demo_at_end(const DemoReader& reader) { return peek_demo_tag(reader) == demo_tag_end; }

void skip_demo_tag(DemoReader& reader) {
    if (reader.at < reader.end) ++reader.at;
}

// The reader must stand just after the pump's tag, on the flags. Input is reset first, so parts
// the record lacks read as absent.
void read_demo_pump(DemoReader& reader, DemoInput& input) {
    input = DemoInput{};
    const std::uint8_t* p = reader.bytes.data() + reader.at;
    const std::uint8_t flags = *p++;
    if ((flags & demo_pump_keys) != 0) {
        input.key_count = *p++;
        std::memcpy(input.keys, p, input.key_count);
        p += input.key_count;
    }
    if ((flags & demo_pump_mouse) != 0) {
        input.mouse = true;
        input.mouse_x = static_cast<std::int32_t>(get16(p));
        input.mouse_y = static_cast<std::int32_t>(get16(p + 2));
        input.buttons = p[4];
        input.press_frame = get32(p + 5);
        p += mouse_bytes;
    }
    reader.at = static_cast<std::size_t>(p - reader.bytes.data());
}

// Expects the tag to be skipped already and moves past the four bytes of the reading.
std::uint32_t read_demo_ticks(DemoReader& reader) {
    const std::uint32_t ms = get32(reader.bytes.data() + reader.at);
    reader.at += 4;
    return ms;
}

// The files go in by a fixed list and order, so the result does not depend on how the folder is
// sorted.
std::uint64_t hash_game_files() {
    constexpr std::string_view fixed[] = {"molverik.exe", "zoppa_#1.exe", "zoppa_#2.exe", "savelma.qrd"};
    std::vector<std::string> names(std::begin(fixed), std::end(fixed));
    for (int n = 1; n <= 24; ++n) names.push_back(std::to_string(n) + ".puh");
    std::uint64_t hash = fnv_offset;
    for (const std::string& name : names) {
        // The name's closing zero is hashed too, which marks where the name stops and the size
        // begins.
        hash = fnv_bytes(hash, {reinterpret_cast<const std::uint8_t*>(name.c_str()), name.size() + 1});
        const auto bytes = load_data_file(name.c_str(), game_file_limit);
        if (!bytes) {
            // Without the first file there is no game to identify, so the whole result is 0.
            if (name == names[0]) return 0;
            // Stands where the size would be. An empty file gives eight zero bytes instead, so
            // missing and empty differ.
            hash = fnv_bytes(hash, std::vector<std::uint8_t>(8, 0xFF));
            continue;
        }
        std::vector<std::uint8_t> size;
        // The size precedes the contents, so bytes moved from the end of one file to another
        // change the hash.
        put64(size, bytes->size());
        hash = fnv_bytes(hash, size);
        hash = fnv_bytes(hash, *bytes);
    }
    return hash;
}

}  // namespace molverik
