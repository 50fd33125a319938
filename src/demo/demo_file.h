// The demo file: a game's input and clock readings, frame by frame, behind a small versioned header.
//
// docs/demo-format.md describes the bytes. A demo is written record by
// record as the game goes; the reader checks a whole file before anything
// of it is played, so that playback never meets a record it cannot read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace molverik {

inline constexpr std::uint8_t demo_magic[8] = {'M', 'O', 'L', 'D', 'E', 'M', 'O', 0x1A};
inline constexpr std::uint16_t demo_format_version = 1;
// A demo of a long evening is some hundreds of kilobytes; anything past this
// is no demo of ours and is not read at all.
inline constexpr std::uint64_t demo_size_limit = 64u << 20;
// The high-score table the game started with: a few hundred bytes in use.
inline constexpr std::uint32_t demo_table_limit = 1u << 20;
inline constexpr std::uint32_t demo_no_table = 0xFFFFFFFFu;
// The options byte of the header.
inline constexpr std::uint8_t demo_option_sound_menu = 1;

// One tag byte begins every record.
enum DemoTag : std::uint8_t {
    demo_tag_quiet_pump = 'p',  // a pump that brought nothing
    demo_tag_pump = 'P',        // a pump that brought keys or changed the mouse
    demo_tag_ticks = 'T',       // a reading of the millisecond clock
    demo_tag_frame = 'F',       // a frame presented
    demo_tag_end = 'E',         // the game ended here
};
// Flags of a pump record.
inline constexpr std::uint8_t demo_pump_keys = 1;   // a count and that many key ring bytes follow
inline constexpr std::uint8_t demo_pump_mouse = 2;  // the mouse state follows
inline constexpr std::uint8_t demo_mouse_left_down = 1;
inline constexpr std::uint8_t demo_mouse_press_pending = 2;

struct DemoHeader {
    std::uint16_t format_version = demo_format_version;
    std::string program_version;
    std::uint32_t seed = 0;
    bool sound_menu = false;  // the game began with the sound-card menus
    std::uint64_t files_hash = 0;
    bool has_table = false;  // the player had a high-score table when the demo began
    std::vector<std::uint8_t> table;
};

// What the input of one pump left behind: the key ring bytes it added and
// the mouse driver's state after it.
struct DemoInput {
    std::uint8_t key_count = 0;
    std::uint8_t keys[63] = {};
    bool mouse = false;  // the mouse state below changed
    std::int32_t mouse_x = 0;
    std::int32_t mouse_y = 0;
    std::uint8_t buttons = 0;
    std::uint32_t press_frame = 0;
};

std::vector<std::uint8_t> encode_demo_header(const DemoHeader& header);
// A pump record: the quiet form when it brought nothing.
std::vector<std::uint8_t> encode_demo_pump(const DemoInput& input);
std::vector<std::uint8_t> encode_demo_ticks(std::uint32_t ms);

// A whole demo, checked. `body` is where the records start, `playable_end`
// where the last whole frame ends (or the end record, when there is one).
struct DemoCheck {
    DemoHeader header;
    std::size_t body = 0;
    std::size_t playable_end = 0;
    bool ended = false;        // the end record is there: the game ended in it
    std::uint32_t frames = 0;  // whole frames up to playable_end
    std::string error;         // why it cannot be played; empty when it can
};
DemoCheck check_demo(std::span<const std::uint8_t> bytes);

// Reads the records of a checked demo in order; nothing it reads can run
// past playable_end, since check_demo walked the same bytes.
struct DemoReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::size_t end = 0;
};
// The next tag without taking it; demo_tag_end also at the end of a cut demo.
std::uint8_t peek_demo_tag(const DemoReader& reader);
bool demo_at_end(const DemoReader& reader);
void read_demo_pump(DemoReader& reader, DemoInput& input);  // after a pump tag
std::uint32_t read_demo_ticks(DemoReader& reader);          // after a ticks tag
void skip_demo_tag(DemoReader& reader);

// 64-bit FNV-1a, the demo's hash of the game files and its checksums.
inline constexpr std::uint64_t fnv_offset = 0xCBF29CE484222325u;
inline constexpr std::uint64_t fnv_prime = 0x100000001B3u;
std::uint64_t fnv_bytes(std::uint64_t hash, std::span<const std::uint8_t> bytes);

// The game files a demo depends on: the three pictures' executables, the
// module and the 24 speech samples, each by name and content, absent ones
// marked so. 0 when the set cannot be read at all (no MOLVERIK.EXE).
std::uint64_t hash_game_files();

}  // namespace molverik
