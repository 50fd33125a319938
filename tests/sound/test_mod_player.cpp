// The MOD player's rows, ticks and effects, on modules made by our writer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sound_support.h"

namespace molverik::testing {
namespace {

using Rows = std::vector<std::pair<int, int>>;

int step_of(int period) { return step_for_period(period); }
int pt(int finetune, int index) {
    return period_table[static_cast<std::size_t>(finetune)][static_cast<std::size_t>(index)];
}

using ModPlayer = SoundTest;

TEST_F(ModPlayer, PeriodTableRowsFallAndMatchTheirEnds) {
    const int first[] = {856, 850, 844, 838, 832, 826, 820, 814, 907, 900, 894, 887, 881, 875, 868, 862};
    const int last[] = {113, 113, 112, 111, 110, 109, 109, 108, 120, 119, 118, 118, 117, 116, 115, 114};
    for (int f = 0; f < 16; ++f) {
        EXPECT_EQ(pt(f, 0), first[f]) << f;
        EXPECT_EQ(pt(f, 35), last[f]) << f;
        for (int i = 1; i < 36; ++i) EXPECT_LT(pt(f, i), pt(f, i - 1)) << f << " " << i;
        // An octave up halves the period, to within the table's rounding.
        for (int i = 12; i < 36; ++i) EXPECT_NEAR(2 * pt(f, i), pt(f, i - 12), 3) << f << " " << i;
    }
    // Finetune -8 is finetune 0 one note lower.
    for (int i = 1; i < 36; ++i) EXPECT_EQ(pt(8, i), pt(0, i - 1));
}

TEST_F(ModPlayer, RowsFollowTheSpeedAndTheSongLoops) {
    ModSong song = one_pattern_song();
    song.patterns.resize(2);
    song.order = {0, 1};
    cell(song, 1, 0, 2) = {0, 0, 0xF, 3};
    ASSERT_EQ(load_song(song), 0);
    const Rows rows = played_rows(64 * 6 + 64 * 3 + 1);
    ASSERT_EQ(rows.size(), 129u);
    EXPECT_EQ(rows[1], std::make_pair(0, 1));
    EXPECT_EQ(rows[63], std::make_pair(0, 63));
    EXPECT_EQ(rows[64], std::make_pair(1, 0));
    EXPECT_EQ(rows[127], std::make_pair(1, 63));
    EXPECT_EQ(rows[128], std::make_pair(0, 0));  // after the last position, position 0
    EXPECT_EQ(speed, 3);                         // speed belongs to the song, not the pattern
}

TEST_F(ModPlayer, NotesTakeTheFinetuneOfTheirSample) {
    struct Row {
        int finetune, written, played;
    };
    // Formatting off: a table of cases, one to a line.
    // clang-format off
    const Row rows[] = {
        {0, 500, 500},          // finetune 0 plays a period off the table unchanged
        {1, 500, pt(1, 10)},    // otherwise the table note at or above it in pitch (480)
        {8, 428, pt(8, 12)},
        {15, 428, pt(15, 12)},
        {1, 100, pt(1, 35)},    // above B-3: the last note
        {1, 4000, pt(1, 0)},
    };
    // clang-format on
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        song.instruments[0].finetune = r.finetune;
        cell(song, 0, 0, 1) = {1, r.written, 0, 0};
        ASSERT_EQ(load_song(song), 0);
        run_ticks(1);
        EXPECT_EQ(mod_channels[1].period, r.played) << r.finetune << " " << r.written;
        EXPECT_EQ(music_voice[1].step, step_of(r.played));
        EXPECT_EQ(music_voice[1].active, 1);
    }
}

// E5y applies from the next note on, and a sample number resets the finetune.
TEST_F(ModPlayer, SetFinetuneActsOnTheNextNote) {
    ModSong song = one_pattern_song();
    cell(song, 0, 0, 0) = {1, 428, 0xE, 0x51};
    cell(song, 0, 1, 0) = {0, 428, 0, 0};
    cell(song, 0, 2, 0) = {1, 428, 0, 0};
    ASSERT_EQ(load_song(song), 0);
    std::vector<int> periods;
    for (int row = 0; row < 3; ++row) {
        run_ticks(1);
        periods.push_back(mod_channels[0].period);
        run_ticks(5);
    }
    EXPECT_EQ(periods, (std::vector<int>{428, pt(1, 12), 428}));
}

TEST_F(ModPlayer, SampleLengthAndLoopDecideHowANoteSounds) {
    struct Row {
        int bytes, loop_start, loop_length;
        int active, looping;
    };
    const Row rows[] = {
        {4, 0, 0, 1, 0},    // two words sound
        {2, 0, 0, 0, 0},    // one word never does
        {40, 10, 8, 1, 1},  // a loop of four words loops
        {40, 10, 6, 1, 0},  // one of three does not
    };
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        song.instruments[0] = instrument(static_cast<std::size_t>(r.bytes));
        song.instruments[0].loop_start = static_cast<std::uint32_t>(r.loop_start);
        song.instruments[0].loop_length = static_cast<std::uint32_t>(r.loop_length);
        cell(song, 0, 0, 0) = {1, 162, 0, 0};
        ASSERT_EQ(load_song(song), 0);
        music_voice[0].active = 1;  // a silent sample must switch the voice off
        run_ticks(1);
        const Voice& v = music_voice[0];
        EXPECT_EQ(v.active, r.active) << r.bytes << " " << r.loop_length;
        if (!r.active) continue;
        EXPECT_EQ(v.looping, r.looping);
        EXPECT_EQ(v.end, static_cast<std::uint32_t>(r.bytes - 3));
        EXPECT_EQ(v.loop_start, static_cast<std::uint32_t>(r.loop_start));
        EXPECT_EQ(v.loop_end, static_cast<std::uint32_t>(r.loop_start + r.loop_length - 3));
        EXPECT_EQ(v.step, 256);
    }
}

// Arpeggio reads the note index from the finetuned period against the
// finetune-0 row: positive finetunes start a note above, -8 a note below.
TEST_F(ModPlayer, ArpeggioWithFinetune) {
    struct Row {
        int finetune, note, param, base;  // base: the index the arpeggio counts from
    };
    const Row rows[] = {
        {0, 12, 0x37, 12}, {1, 12, 0x37, 13},  {7, 12, 0x37, 13}, {8, 12, 0x37, 11},
        {9, 12, 0x37, 12}, {15, 12, 0x37, 12}, {0, 35, 0xFF, 35}, {8, 0, 0x12, 0},
    };
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        song.instruments[0].finetune = r.finetune;
        const int period = pt(r.finetune, r.note);
        cell(song, 0, 0, 0) = {1, pt(0, r.note), 0x0, r.param};
        ASSERT_EQ(load_song(song), 0);
        run_ticks(1);
        ASSERT_EQ(mod_channels[0].period, period);
        const int x = std::min(r.base + (r.param >> 4), 35);
        const int y = std::min(r.base + (r.param & 15), 35);
        const int expected[] = {pt(r.finetune, x), pt(r.finetune, y), period, pt(r.finetune, x), pt(r.finetune, y)};
        for (int tick = 1; tick <= 5; ++tick) {
            run_ticks(1);
            EXPECT_EQ(music_voice[0].step, step_of(expected[tick - 1]))
                << "finetune " << r.finetune << " tick " << tick;
        }
        EXPECT_EQ(mod_channels[0].period, period);  // the channel's own period stays
        // A row without effect leaves the last tick's pitch.
        run_ticks(6);
        EXPECT_EQ(music_voice[0].step, step_of(expected[4])) << r.finetune;
    }
}

TEST_F(ModPlayer, SlidesStopAtTheEndsOfTheTable) {
    struct Row {
        const char* label;
        int finetune, note, effect, param, ticks, period;
    };
    const Row rows[] = {
        {"1xx clamps at 113", 0, 120, 0x1, 0x10, 1, 113},
        {"1xx steps", 0, 130, 0x1, 0x08, 2, 114},
        {"1xx from a high finetuned note", 2, 100, 0x1, 0x00, 1, 113},  // 112 becomes 113
        {"1xx off the table low", 0, 1000, 0x1, 0x01, 3, 997},          // no clamp at 856 upward
        {"2xx clamps at 856", 0, 850, 0x2, 0x10, 1, 856},
        {"2xx from a low finetuned note", 8, 900, 0x2, 0x00, 1, 856},  // 907 becomes 856
        {"2xx off the table high", 0, 50, 0x2, 0x01, 3, 53},           // no clamp at 113 downward
        {"E1y on the row", 0, 115, 0xE, 0x15, 0, 113},
        {"E2y on the row", 0, 855, 0xE, 0x25, 0, 856},
        {"E1y once per row", 0, 300, 0xE, 0x14, 5, 296},
    };
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        song.instruments[0].finetune = r.finetune;
        cell(song, 0, 0, 3) = {1, r.note, r.effect, r.param};
        ASSERT_EQ(load_song(song), 0);
        run_ticks(1 + r.ticks);
        EXPECT_EQ(mod_channels[3].period, r.period) << r.label;
        EXPECT_EQ(music_voice[3].step, step_of(r.period)) << r.label;
    }
}

TEST_F(ModPlayer, TonePortamentoKeepsItsTarget) {
    ModSong song = one_pattern_song();
    cell(song, 0, 0, 0) = {1, 428, 0, 0};
    cell(song, 0, 1, 0) = {0, 400, 0x3, 0x10};
    cell(song, 0, 2, 0) = {0, 0, 0x1, 0x05};
    cell(song, 0, 3, 0) = {0, 0, 0x3, 0x00};
    cell(song, 0, 4, 0) = {0, 500, 0x5, 0x01};
    ASSERT_EQ(load_song(song), 0);
    run_ticks(6);
    music_voice[0].pos = 50;
    std::vector<int> periods;
    for (int t = 0; t < 4 * 6; ++t) {
        run_ticks(1);
        periods.push_back(mod_channels[0].period);
    }
    EXPECT_EQ(music_voice[0].pos, 50u);  // notes under 3xx and 5xy are not started
    const std::vector<int> expected = {
        428, 412, 400, 400, 400, 400,  // 3xx with its note: 16 a tick up to the target
        400, 395, 390, 385, 380, 375,  // moved off by a slide
        375, 391, 400, 400, 400, 400,  // 300 glides back at the old speed
        400, 416, 432, 448, 464, 480,  // 5xy: new target, old speed
    };
    EXPECT_EQ(periods, expected);
    EXPECT_EQ(mod_channels[0].porta_target, 500);
    EXPECT_EQ(music_voice[0].step, step_of(480));
    EXPECT_EQ(mod_channels[0].volume, 64 - 5);  // and the volume slides down by 1 a tick
}

TEST_F(ModPlayer, VibratoAndTremoloLeaveTheirLastValue) {
    ModSong song = one_pattern_song();
    song.instruments[0].volume = 32;
    cell(song, 0, 0, 0) = {1, 428, 0x4, 0x48};
    cell(song, 0, 2, 0) = {0, 0, 0x7, 0x48};
    ASSERT_EQ(load_song(song), 0);
    run_ticks(1);
    // d = (table[pos] * depth) >> 7 at positions 0, 4, 8, 12, 16.
    for (int d : {0, 6, 11, 14, 15}) {
        run_ticks(1);
        EXPECT_EQ(music_voice[0].step, step_of(428 + d)) << d;
    }
    EXPECT_EQ(mod_channels[0].period, 428);
    run_ticks(6);
    EXPECT_EQ(music_voice[0].step, step_of(443));

    run_ticks(1);
    // Tremolo: (table[pos] * depth) >> 6 on top of the channel volume of 32.
    for (int d : {0, 12, 22, 29, 31}) {
        run_ticks(1);
        EXPECT_EQ(music_voice[0].volume, (32 + d) * 255 >> 8) << d;
    }
    EXPECT_EQ(mod_channels[0].volume, 32);
    run_ticks(6);
    EXPECT_EQ(music_voice[0].volume, 63 * 255 >> 8);
}

TEST_F(ModPlayer, TheSecondHalfOfTheWaveIsNegative) {
    ModSong song = one_pattern_song();
    cell(song, 0, 0, 0) = {1, 428, 0x4, 0xF8};  // speed 15: 0, 15, 30, 45 (negative), 60 (negative)
    ASSERT_EQ(load_song(song), 0);
    run_ticks(1);
    // Table entries 0, 15, 30, then 45 and 60 read entries 13 and 28, negated.
    const int expected[] = {0, (253 * 8) >> 7, (49 * 8) >> 7, -((244 * 8) >> 7), -((97 * 8) >> 7)};
    for (int d : expected) {
        run_ticks(1);
        EXPECT_EQ(music_voice[0].step, step_of(428 + d)) << d;
    }

    // Tremolo reads the same wave, scaled by >> 6, around a channel volume of
    // 40; the level heard is clamped to 0..64 while the channel's own stays.
    ModSong tremolo_song = one_pattern_song();
    tremolo_song.instruments[0].volume = 40;
    cell(tremolo_song, 0, 0, 1) = {1, 428, 0x7, 0xF8};
    ASSERT_EQ(load_song(tremolo_song), 0);
    run_ticks(1);
    const int levels[] = {40, 64, 40 + ((49 * 8) >> 6), 40 - ((244 * 8) >> 6), 40 - ((97 * 8) >> 6)};
    for (int level : levels) {
        run_ticks(1);
        EXPECT_EQ(music_voice[1].volume, level * 255 >> 8) << level;
        EXPECT_EQ(mod_channels[1].volume, 40);
    }
}

struct JumpCase {
    const char* label;
    std::vector<std::pair<int, ModCell>> cells;  // channel and cell, in row 5 of position 0
    std::pair<int, int> next;
};

class Jumps : public SoundTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, TheRowAfterTheJump) {
    ModSong song = one_pattern_song();
    song.patterns.resize(3);
    song.order = {0, 1, 2};
    for (const auto& [c, value] : GetParam().cells) cell(song, 0, 5, c) = value;
    ASSERT_EQ(load_song(song), 0);
    const Rows rows = played_rows(6 * 7);
    EXPECT_EQ(rows[5], std::make_pair(0, 5));
    EXPECT_EQ(rows[6], GetParam().next);
}

// Formatting off: a table of cases, one to a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Jumps,
    ::testing::Values(
        JumpCase{"B_then_D", {{0, {0, 0, 0xB, 2}}, {1, {0, 0, 0xD, 0x10}}}, {2, 10}},
        JumpCase{"D_then_B", {{0, {0, 0, 0xD, 0x10}}, {1, {0, 0, 0xB, 2}}}, {2, 0}},
        JumpCase{"B00", {{2, {0, 0, 0xB, 0}}}, {0, 0}},
        JumpCase{"B_past_the_song", {{2, {0, 0, 0xB, 3}}}, {0, 0}},
        JumpCase{"B_masked", {{2, {0, 0, 0xB, 0x81}}}, {1, 0}},
        JumpCase{"D1F", {{3, {0, 0, 0xD, 0x1F}}}, {1, 25}},
        JumpCase{"D70", {{3, {0, 0, 0xD, 0x70}}}, {1, 0}},
        JumpCase{"D63", {{3, {0, 0, 0xD, 0x63}}}, {1, 63}},
        JumpCase{"D_then_loop", {{0, {0, 0, 0xD, 0x10}}, {1, {0, 0, 0xE, 0x62}}}, {0, 0}},
        JumpCase{"loop_then_D", {{0, {0, 0, 0xE, 0x62}}, {1, {0, 0, 0xD, 0x10}}}, {1, 10}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(ModPlayer, PatternLoopPlaysItsRowsAgain) {
    ModSong song = one_pattern_song();
    cell(song, 0, 1, 2) = {0, 0, 0xE, 0x60};
    cell(song, 0, 4, 2) = {0, 0, 0xE, 0x62};
    ASSERT_EQ(load_song(song), 0);
    std::vector<int> row_numbers;
    for (const auto& [order, row] : played_rows(6 * 14)) row_numbers.push_back(row);
    EXPECT_EQ(row_numbers, (std::vector<int>{0, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mod_channels[2].loop_count, 0);
}

TEST_F(ModPlayer, PatternDelayRepeatsTheRowWithItsNotes) {
    ModSong song = one_pattern_song();
    cell(song, 0, 1, 0) = {1, 428, 0, 0};
    cell(song, 0, 1, 3) = {0, 0, 0xE, 0xE2};
    ASSERT_EQ(load_song(song), 0);
    std::vector<int> row_numbers;
    std::vector<std::uint32_t> positions;
    for (int t = 0; t < 6 * 5; ++t) {
        if (tick_counter == 0) {
            row_numbers.push_back(pattern_row);
            music_voice[0].pos = 77;
            mod_tick();
            positions.push_back(music_voice[0].pos);
        } else {
            mod_tick();
        }
    }
    EXPECT_EQ(row_numbers, (std::vector<int>{0, 1, 1, 1, 2}));
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{77, 0, 0, 0, 77}));  // restarted each time
}

// B00 leaves the position at -1 while the delay repeats the row; the
// repetitions play position 0, not the byte before the order table.
TEST_F(ModPlayer, PositionJumpUnderAPatternDelay) {
    ModSong song = one_pattern_song();
    song.patterns.resize(3);
    song.order = {1, 2};
    song.restart_byte = 0;
    cell(song, 2, 3, 0) = {0, 0, 0xB, 0x00};
    cell(song, 2, 3, 1) = {0, 0, 0xE, 0xE1};
    cell(song, 2, 3, 3) = {0, 0, 0xC, 0x22};
    cell(song, 1, 3, 3) = {0, 0, 0xC, 0x11};
    cell(song, 0, 3, 3) = {0, 0, 0xC, 0x33};
    ASSERT_EQ(load_song(song), 0);
    mod_set_position(1, 3);
    run_ticks(6);
    ASSERT_EQ(order_pos, -1);
    run_ticks(1);
    EXPECT_EQ(mod_channels[3].param, 0x11);  // the row of position 0 (pattern 1)
    run_ticks(5);
    EXPECT_EQ(played_rows(1), (Rows{{0, 0}}));

    // With xx > 0 the repetition plays position xx - 1.
    cell(song, 2, 3, 0) = {0, 0, 0xB, 0x01};
    ASSERT_EQ(load_song(song), 0);
    mod_set_position(1, 3);
    EXPECT_EQ(played_rows(6 * 3), (Rows{{1, 3}, {0, 3}, {1, 0}}));
}

TEST_F(ModPlayer, NoteDelayStartsTheNoteOnItsTick) {
    struct Row {
        int speed, param, starts_on;  // -1: not in its row
    };
    const Row rows[] = {{6, 0xD3, 3}, {3, 0xD3, -1}, {6, 0xD0, 0}, {6, 0xD5, 5}};
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        cell(song, 0, 0, 0) = {1, 428, 0xE, r.param};
        cell(song, 0, 0, 1) = {0, 0, 0xF, r.speed};
        ASSERT_EQ(load_song(song), 0);
        int started = -1;
        for (int t = 0; t < r.speed; ++t) {
            mod_tick();
            if (started < 0 && music_voice[0].active) started = t;
        }
        EXPECT_EQ(started, r.starts_on) << r.speed << " " << r.param;
        EXPECT_EQ(mod_channels[0].period, r.starts_on >= 0 ? 428 : 0);
        EXPECT_EQ(mod_channels[0].delayed_period, r.starts_on >= 0 ? 0 : 428);
    }
}

TEST_F(ModPlayer, NoteCutOnItsTick) {
    for (const auto& [param, cut_on] : {std::pair{0xC0, 0}, std::pair{0xC3, 3}}) {
        ModSong song = one_pattern_song();
        cell(song, 0, 0, 2) = {1, 428, 0xE, param};
        ASSERT_EQ(load_song(song), 0);
        for (int t = 0; t < 6; ++t) {
            mod_tick();
            const int expected = t >= cut_on ? 0 : 63;
            EXPECT_EQ(music_voice[2].volume, expected) << param << " tick " << t;
            EXPECT_EQ(mod_channels[2].volume, t >= cut_on ? 0 : 64);
        }
        EXPECT_EQ(music_voice[2].active, 1);  // cut by volume: the voice runs on
    }
}

TEST_F(ModPlayer, RetriggerRestartsOnEveryYthTick) {
    ModSong song = one_pattern_song();
    cell(song, 0, 0, 1) = {1, 428, 0xE, 0x92};
    cell(song, 0, 1, 1) = {0, 0, 0xE, 0x90};
    ASSERT_EQ(load_song(song), 0);
    std::vector<std::uint32_t> positions;
    for (int t = 0; t < 12; ++t) {
        music_voice[1].pos = 500;
        mod_tick();
        positions.push_back(music_voice[1].pos);
    }
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{0, 500, 0, 500, 0, 500,  //
                                                     500, 500, 500, 500, 500, 500}));
}

TEST_F(ModPlayer, SampleOffsetRemembersItsLastParameter) {
    ModSong song = one_pattern_song();
    song.instruments[0] = instrument(6000);
    cell(song, 0, 0, 0) = {1, 428, 0x9, 0x10};
    cell(song, 0, 1, 0) = {0, 428, 0x9, 0x00};
    cell(song, 0, 2, 0) = {0, 428, 0x0, 0x00};
    cell(song, 0, 3, 0) = {0, 428, 0x9, 0x00};
    cell(song, 0, 4, 0) = {0, 428, 0x9, 0x20};  // past the end: the voice stops at its next step
    ASSERT_EQ(load_song(song), 0);
    std::vector<std::uint32_t> positions;
    for (int row = 0; row < 5; ++row) {
        run_ticks(1);
        positions.push_back(music_voice[0].pos);
        run_ticks(5);
    }
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{4096, 4096, 0, 4096, 8192}));
    EXPECT_EQ(mod_channels[0].last_offset, 0x20);
    int value = 0;
    EXPECT_FALSE(voice_step(&music_voice[0], &value));
}

TEST_F(ModPlayer, VolumeEffects) {
    struct Row {
        int effect, param, sample_volume, ticks, volume;
    };
    const Row rows[] = {
        {0xC, 0x20, 64, 0, 0x20}, {0xC, 0x50, 64, 0, 64},  // Cxx above 64 is 64
        {0xA, 0x20, 40, 5, 50},   {0xA, 0x03, 10, 5, 0},   // Axy: x up, else y down, 0..64
        {0xA, 0x31, 60, 5, 64},   {0xE, 0xA5, 62, 5, 64},  // EAy once per row
        {0xE, 0xB5, 3, 5, 0},     {0x6, 0x02, 20, 5, 10},  // 6xy slides like Axy
    };
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        song.instruments[0].volume = r.sample_volume;
        cell(song, 0, 0, 0) = {1, 428, r.effect, r.param};
        ASSERT_EQ(load_song(song), 0);
        run_ticks(1 + r.ticks);
        EXPECT_EQ(mod_channels[0].volume, r.volume) << r.effect << " " << r.param;
        EXPECT_EQ(music_voice[0].volume, r.volume * 255 >> 8);
    }
}

// A new master volume is heard only once the song sets the channel's volume.
TEST_F(ModPlayer, ChannelVolumeTakesEffectOnTheNextVolumeChange) {
    ModSong song = one_pattern_song();
    for (int c = 0; c < 4; ++c) cell(song, 0, 0, c) = {1, 428, 0, 0};
    cell(song, 0, 1, 0) = {1, 0, 0, 0};
    cell(song, 0, 1, 1) = {0, 0, 0xC, 0x40};
    ASSERT_EQ(load_song(song), 0);
    run_ticks(1);
    set_channel_volumes(0, 0, 128, 0);
    run_ticks(5);
    for (const Voice& v : music_voice) EXPECT_EQ(v.volume, 63);
    run_ticks(1);
    EXPECT_EQ(music_voice[0].volume, 0);   // a sample number
    EXPECT_EQ(music_voice[1].volume, 0);   // a volume effect
    EXPECT_EQ(music_voice[2].volume, 63);  // nothing yet
    EXPECT_EQ(music_voice[3].volume, 63);
}

TEST_F(ModPlayer, SetPositionCountsAsTheRowBeingPlayed) {
    ModSong song = one_pattern_song();
    song.order.assign(40, 0);
    cell(song, 0, 0, 0) = {0, 0, 0xD, 0x10};
    ASSERT_EQ(load_song(song), 0);
    run_ticks(3);
    mod_set_position(32, 0);
    EXPECT_EQ(played_rows(6), (Rows{{33, 10}}));  // the jump the row set up still holds

    mod_set_position(32 + 128, 64 + 4);  // masked to 32, 4
    EXPECT_EQ(played_rows(6), (Rows{{32, 5}}));

    run_ticks(3);
    ASSERT_EQ(tick_counter, 0);
    mod_set_position(1, 0);  // right after a row end: that row itself is next
    EXPECT_EQ(played_rows(6), (Rows{{1, 0}}));

    ASSERT_EQ(tick_counter, 0);
    mod_set_position(100, 0);  // past the song: position 0 when the row is played
    run_ticks(1);
    EXPECT_EQ(order_pos, 0);
    EXPECT_EQ(pattern_row, 0);
}

}  // namespace
}  // namespace molverik::testing
