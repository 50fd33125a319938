// Player of the game's four-channel MOD music module.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace molverik {

struct ModSample {
    std::array<char, 23> name{};    // 22 bytes and a zero
    std::uint32_t data_offset = 0;  // file offset of the first byte
    std::uint32_t length = 0;       // bytes, cut to what the file holds
    int finetune = 0;               // 0..15; 8..15 stand for -8..-1
    int volume = 0;                 // 0..64
    std::uint32_t loop_start = 0;
    std::uint32_t loop_length = 0;
};

struct ModChannel {
    int sample = 0;
    int period = 0;
    int volume = 0;
    int finetune = 0;
    int effect = 0;
    int param = 0;
    int porta_target = 0;
    int porta_speed = 0;
    int vibrato_speed = 0;
    int vibrato_depth = 0;
    int vibrato_pos = 0;
    int tremolo_speed = 0;
    int tremolo_depth = 0;
    int tremolo_pos = 0;
    int last_offset = 0;
    int loop_row = 0;
    int loop_count = 0;
    int delayed_period = 0;
};

extern const std::array<std::array<std::uint16_t, 36>, 16> period_table;
extern const std::array<std::uint8_t, 32> vibrato_table;

// The loaded module file; empty while none is loaded.
extern std::vector<std::uint8_t> module_data;
extern std::array<ModSample, 32> mod_samples;
extern std::array<ModChannel, 4> mod_channels;
extern int song_length;
extern int pattern_count;
extern int order_pos;
extern int pattern_row;
extern int tick_counter;
extern int speed;
extern int pattern_delay;
extern int jump_mode;
extern int jump_row;

bool module_loaded();

// The most a module can address: 31 samples of up to 128 KiB (a 16-bit
// count of words), 128 patterns of 1 KiB and the 1084-byte header. A longer
// file is not read, as if it could not be.
inline constexpr std::size_t module_size_limit = 31 * 131072 + 128 * 1024 + 1084;

// 0 plays, 1 the file cannot be read, 2 not a module this player takes.
int mod_load(const char* name);
// The same from bytes already in memory (the tools and the fuzzer use it).
int mod_load_bytes(std::vector<std::uint8_t> bytes);

void mod_set_position(int order, int row);
void mod_tick();  // audio thread only

}  // namespace molverik
