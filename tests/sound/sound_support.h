// Modules made by our own writer, and a fixture that puts the sound state back to its start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "mod_writer/mod_writer.h"
#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "sound/voice.h"

namespace molverik::testing {

using tools::ModCell;
using tools::ModInstrument;
using tools::ModPattern;
using tools::ModSong;

// Bytes 1, 2, 3 .. wrapping below 100, so the byte a voice reads tells its position.
inline std::vector<std::int8_t> ramp(std::size_t size) {
    std::vector<std::int8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::int8_t>(1 + i % 99);
    return data;
}

inline ModInstrument instrument(std::size_t size, int finetune = 0, int volume = 64) {
    ModInstrument ins;
    ins.data = ramp(size);
    ins.finetune = finetune;
    ins.volume = volume;
    return ins;
}

// One pattern, order {0}, sample 1 a plain ramp of 2000 bytes.
inline ModSong one_pattern_song() {
    ModSong song;
    song.instruments[0] = instrument(2000);
    song.patterns.resize(1);
    song.order = {0};
    return song;
}

inline ModCell& cell(ModSong& song, int pattern, int row, int channel) {
    return song.patterns.at(static_cast<std::size_t>(pattern))
        .at(static_cast<std::size_t>(row))
        .at(static_cast<std::size_t>(channel));
}

inline int load_song(const ModSong& song) { return mod_load_bytes(tools::write_mod(song)); }

// A row is played on the tick where tick_counter is 0: runs `ticks` ticks and
// lists (order position, row) of every row played.
inline std::vector<std::pair<int, int>> played_rows(int ticks) {
    std::vector<std::pair<int, int>> rows;
    for (int i = 0; i < ticks; ++i) {
        if (tick_counter == 0) rows.emplace_back(order_pos, pattern_row);
        mod_tick();
    }
    return rows;
}

inline void run_ticks(int ticks) {
    for (int i = 0; i < ticks; ++i) mod_tick();
}

inline std::vector<std::int16_t> mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    mix_audio(out.data(), frames, nullptr);
    return out;
}

// Every test starts from the state of a fresh process at rate 22000.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_audio_timing(22000);
        set_channel_volumes(255, 255, 255, 255);
        music_stop();
        effect_voice = Voice{};
        sample_file_buffer.reset();
    }
};

}  // namespace molverik::testing
