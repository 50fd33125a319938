// Voices, the timing table and the mixer's integer arithmetic.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "sound/audio_device.h"
#include "sound_support.h"

namespace molverik::testing {
namespace {

constexpr int stopped = INT_MIN;  // voice_step returned false

struct VoiceCase {
    const char* name;
    std::uint32_t length, end, loop_start, loop_end;
    int looping;
    std::uint16_t step;
    std::vector<int> values;  // what each frame yields
};

class VoiceStep : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceStep, YieldsTheBytesAtTheAdvancedPosition) {
    const VoiceCase& c = GetParam();
    const std::vector<std::int8_t> data = ramp(16);  // byte i holds i + 1
    Voice v;
    v.data = data.data();
    v.length = c.length;
    v.end = c.end;
    v.loop_start = c.loop_start;
    v.loop_end = c.loop_end;
    v.looping = c.looping;
    v.step = c.step;
    v.active = 1;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        int value = 12345;
        const bool sounded = voice_step(&v, &value);
        if (c.values[i] == stopped) {
            EXPECT_FALSE(sounded) << "frame " << i;
            EXPECT_EQ(v.active, 0);
        } else {
            ASSERT_TRUE(sounded) << "frame " << i;
            EXPECT_EQ(value, c.values[i]) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceStep,
                         ::testing::Values(
                             // Step 1.0 from 0: byte 1 first; pos == end (5) still sounds, the frame after stops.
                             VoiceCase{"whole_steps", 16, 5, 0, 0, 0, 256, {2, 3, 4, 5, 6, 7, stopped}},
                             // Half steps: the position moves every second frame.
                             VoiceCase{"half_steps", 16, 2, 0, 0, 0, 128, {1, 2, 2, 3, 3, 4, stopped}},
                             // Past `length` the voice reads silence but runs on to `end`.
                             VoiceCase{"past_length", 4, 5, 0, 0, 0, 256, {2, 3, 4, 0, 0, 0, stopped}},
                             // Passing end jumps to loop_start, and from then on loop_end is the end.
                             VoiceCase{"loop", 16, 5, 2, 4, 1, 256, {2, 3, 4, 5, 6, 7, 4, 5, 6, 4, 5, 6}},
                             // Step 0 never moves: the first byte in every frame.
                             VoiceCase{"step_zero", 16, 0, 0, 0, 0, 0, {1, 1, 1, 1}},
                             // Two and a half bytes a frame.
                             VoiceCase{"fractional", 16, 9, 0, 0, 0, 0x280, {3, 6, 8, 11, stopped}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, AllZeroVoiceIsSilentAndInactive) {
    Voice v;
    EXPECT_EQ(v.active, 0);
    int value = 99;
    EXPECT_TRUE(voice_step(&v, &value));  // nothing to read: silence, not a crash
    EXPECT_EQ(value, 0);
}

struct RateRow {
    int rate, divisor, device, to_step, per_tick;
};

TEST_F(SoundTest, TimingForTheGamesRates) {
    const RateRow rows[] = {
        {8000, 149, 8007, 114432, 156}, {10000, 119, 10026, 91392, 196}, {12000, 99, 12052, 76032, 235},
        {14000, 85, 14037, 65280, 274}, {18000, 66, 18078, 50688, 352},  {22000, 54, 22095, 41472, 431},
    };
    for (const RateRow& r : rows) {
        samples_to_tick = 77;
        set_audio_timing(r.rate);
        EXPECT_EQ(output_rate, r.rate);
        EXPECT_EQ(pc_timer_clock / r.rate, r.divisor);
        EXPECT_EQ(device_rate(r.rate), r.device) << r.rate;
        EXPECT_EQ(period_to_step, static_cast<std::uint32_t>(r.to_step)) << r.rate;
        EXPECT_EQ(samples_per_tick, r.per_tick) << r.rate;
        EXPECT_EQ(samples_to_tick, 0);
    }
}

TEST_F(SoundTest, StepOfAPeriod) {
    struct Row {
        int rate, period, step;
    };
    // Formatting off: a table of cases, one to a line.
    // clang-format off
    const Row rows[] = {
        {22000, 380, 109},   // 109/256 of a byte per frame at 22095 Hz
        {22000, 162, 256},   // exactly one byte
        {22000, 1, 41472},
        {8000, 1, 114432 & 0xFFFF},  // the quotient keeps its low 16 bits
        {22000, 0, 0},
        {22000, -5, 0},
    };
    // clang-format on
    for (const Row& r : rows) {
        set_audio_timing(r.rate);
        EXPECT_EQ(step_for_period(r.period), r.step) << r.rate << " " << r.period;
    }
}

TEST_F(SoundTest, ChannelVolumesKeepTheLowEightBits) {
    set_channel_volumes(511, 256, -1, 90);
    EXPECT_EQ(channel_volume, (std::array<int, 4>{255, 0, 255, 90}));
}

// The arithmetic of one frame, with voices that yield a fixed value. A voice
// volume of 128 makes a contribution equal to the value, so the sums are exact.
struct MixCase {
    std::array<int, 4> values;  // of music voices 0..3
    int volume;
    bool effect;
    int effect_value;
    int expected;
};

class MixFrame : public SoundTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(MixFrame, SumsHalvesAndClamps) {
    const MixCase& c = GetParam();
    ASSERT_EQ(load_song(one_pattern_song()), 0);
    mix(1);  // the first tick plays the empty row 0
    samples_to_tick = 1000;
    std::array<std::int8_t, 5> bytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::int8_t>(c.values[i]);
        Voice& v = music_voice[i];
        v = Voice{};
        v.data = &bytes[i];
        v.length = 1;
        v.volume = c.volume;
        v.active = 1;
    }
    bytes[4] = static_cast<std::int8_t>(c.effect_value);
    effect_voice = Voice{};
    effect_voice.data = &bytes[4];
    effect_voice.length = 1;
    effect_voice.active = c.effect ? 1 : 0;
    const std::vector<std::int16_t> out = mix(3);
    for (std::int16_t s : out) EXPECT_EQ(s, c.expected);
}

// Formatting off: a table of cases, one to a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MixFrame,
    ::testing::Values(
        MixCase{{-3, 0, 0, 0}, 128, false, 0, -3 * 128},
        MixCase{{-3, 0, 0, 0}, 128, true, 0, -2 * 128},   // -3 halves to -2
        MixCase{{0, 0, 0, 0}, 128, true, -1, -2 * 128},   // -1 halves to -1 on each side
        MixCase{{-1, -1, 0, 0}, 128, true, -1, -4 * 128},
        MixCase{{5, 0, 3, 0}, 128, true, 7, 9 * 128},     // left 2 + 3, right 1 + 3
        MixCase{{3, 0, 0, 3}, 128, true, 0, 3 * 128},     // voices 0 and 3 share a side
        MixCase{{3, 3, 0, 0}, 128, true, 0, 2 * 128},     // 0 and 1 do not: each 3 halves to 1
        MixCase{{-1, 0, 0, 0}, 63, false, 0, -1 * 128},   // (-1 * 63 * 2) >> 8 floors to -1
        MixCase{{1, 0, 0, 0}, 63, false, 0, 0},
        MixCase{{127, 127, 127, 127}, 128, false, 0, 32767},
        MixCase{{-128, -128, -128, -128}, 128, false, 0, -32768}));
// clang-format on

TEST_F(SoundTest, MusicIsFullAgainInTheFrameTheEffectEnds) {
    ASSERT_EQ(load_song(one_pattern_song()), 0);
    mix(1);
    samples_to_tick = 1000;
    const std::int8_t ten = 10;
    music_voice[0] = Voice{};
    music_voice[0].data = &ten;
    music_voice[0].length = 1;
    music_voice[0].volume = 128;
    music_voice[0].active = 1;
    // Silent past its data, and it passes its end (2) after three frames.
    effect_voice = Voice{};
    effect_voice.end = 2;
    effect_voice.step = 256;
    effect_voice.active = 1;
    EXPECT_EQ(mix(5), (std::vector<std::int16_t>{640, 640, 640, 1280, 1280}));
    EXPECT_EQ(effect_voice.active, 0);
}

TEST_F(SoundTest, NothingHappensForCountZeroOrLess) {
    ASSERT_EQ(load_song(one_pattern_song()), 0);
    std::array<std::int16_t, 4> out = {7, 7, 7, 7};
    mix_audio(out.data(), 0, nullptr);
    mix_audio(out.data(), -3, nullptr);
    EXPECT_EQ(out, (std::array<std::int16_t, 4>{7, 7, 7, 7}));
    EXPECT_EQ(samples_to_tick, 0);
    EXPECT_EQ(tick_counter, 0);
}

// A note at period 162 steps exactly one byte a frame at 22000: the first
// frame ticks, starts the note at 0 and already plays byte 1.
TEST_F(SoundTest, FirstFramesOfANote) {
    ModSong song = one_pattern_song();
    std::vector<std::int8_t> data(64);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::int8_t>(i * 37 % 256 - 128);
    song.instruments[0].data = data;
    cell(song, 0, 0, 2) = {1, 162, 0, 0};  // channel 2: the right side
    ASSERT_EQ(load_song(song), 0);
    const std::vector<std::int16_t> out = mix(40);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Volume 64 under master 255 is 63.
        EXPECT_EQ(out[i], ((data[i + 1] * 63 * 2) >> 8) * 128) << i;
    }
}

TEST_F(SoundTest, TempoOfARowSetsTheLengthOfItsFirstTick) {
    struct Row {
        int param, per_tick, speed;
    };
    // Formatting off: a table of cases, one to a line.
    // clang-format off
    const Row rows[] = {
        {0x7D, 22000 / 51, 6},  // 125 bpm: 51 ticks a second
        {0x20, 22000 / 13, 6},  // 32 bpm: (2 * 32) / 5 + 1 = 13
        {0xFF, 22000 / 103, 6},
        {0x01, 431, 1},
        {0x1F, 431, 31},
        {0x00, 431, 6},  // F00 does nothing
    };
    // clang-format on
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        cell(song, 0, 0, 3) = {0, 0, 0xF, r.param};
        ASSERT_EQ(load_song(song), 0);
        mix(1);
        EXPECT_EQ(samples_per_tick, r.per_tick) << r.param;
        EXPECT_EQ(speed, r.speed) << r.param;
        if (r.speed == 1) continue;
        // The tick after the row's first falls due exactly per_tick frames on.
        mix(r.per_tick - 1);
        EXPECT_EQ(tick_counter, 1) << r.param;
        mix(1);
        EXPECT_EQ(tick_counter, 2) << r.param;
    }
}

// At a rate below 51 a tick would last no frame at all: each tick then takes
// one frame, and no debt is carried into the ticks of a later tempo.
TEST_F(SoundTest, ATickOfNoFramesLastsOneFrame) {
    set_audio_timing(40);
    ASSERT_EQ(samples_per_tick, 0);
    ModSong song = one_pattern_song();
    cell(song, 0, 1, 0) = {0, 0, 0xF, 0x20};  // 40 / 13: three frames a tick
    ASSERT_EQ(load_song(song), 0);
    for (int frame = 1; frame <= 6; ++frame) {
        mix(1);
        EXPECT_EQ(tick_counter, frame % 6) << frame;
    }
    EXPECT_EQ(pattern_row, 1);
    mix(1);
    EXPECT_EQ(samples_per_tick, 3);
    EXPECT_EQ(tick_counter, 1);
    mix(2);
    EXPECT_EQ(tick_counter, 1);
    mix(1);
    EXPECT_EQ(tick_counter, 2);
}

TEST_F(SoundTest, BufferSizeDoesNotChangeTheOutput) {
    ModSong song = one_pattern_song();
    song.instruments[1] = instrument(300);
    song.instruments[1].loop_start = 100;
    song.instruments[1].loop_length = 200;
    for (int row = 0; row < 64; row += 2) {
        cell(song, 0, row, row % 4) = {1 + (row / 2) % 2, 200 + 10 * row, 0x4, 0x37};
        cell(song, 0, row + 1, 1) = {0, 0, 0xF, 40 + row};
    }
    const int frames = 30000;
    ASSERT_EQ(load_song(song), 0);
    const std::vector<std::int16_t> whole = mix(frames);
    for (int chunk : {1, 7, 512}) {
        ASSERT_EQ(load_song(song), 0);
        std::vector<std::int16_t> pieces;
        while (static_cast<int>(pieces.size()) < frames) {
            const int n = std::min(chunk, frames - static_cast<int>(pieces.size()));
            const std::vector<std::int16_t> part = mix(n);
            pieces.insert(pieces.end(), part.begin(), part.end());
        }
        EXPECT_EQ(pieces, whole) << "chunks of " << chunk;
    }
}

TEST_F(SoundTest, StoppedMusicLeavesOnlyTheEffectVoice) {
    ModSong song = one_pattern_song();
    cell(song, 0, 0, 0) = {1, 162, 0, 0};
    ASSERT_EQ(load_song(song), 0);
    mix(10);
    const int channel_period = mod_channels[0].period;
    const std::int8_t minus_three = -3;
    effect_voice = Voice{};
    effect_voice.data = &minus_three;
    effect_voice.length = 1;
    effect_voice.active = 1;
    music_stop();
    EXPECT_EQ(music_playing, 0);
    EXPECT_EQ(music_voice[0].active, 0);
    EXPECT_EQ(effect_voice.active, 0);
    EXPECT_TRUE(module_loaded());
    EXPECT_EQ(mod_channels[0].period, channel_period);  // the channel records stay
    effect_voice.active = 1;
    const int ticks = tick_counter;
    EXPECT_EQ(mix(4), std::vector<std::int16_t>(4, 2 * -2 * 128));  // 2 * floor(-3 / 2)
    EXPECT_EQ(tick_counter, ticks);                                 // the player no longer ticks
}

}  // namespace
}  // namespace molverik::testing
