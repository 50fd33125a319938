// The player's levels and mute: they change the mixer's output and nothing before it.
#include <gtest/gtest.h>

#include <vector>

#include "sound_support.h"

namespace molverik::testing {
namespace {

// Music on all four channels and a speech sample over part of it, so that
// frames with and without the effect voice, and its ducking, all occur.
ModSong busy_song() {
    ModSong song = one_pattern_song();
    song.instruments[1] = instrument(300);
    song.instruments[1].loop_start = 100;
    song.instruments[1].loop_length = 200;
    for (int row = 0; row < 64; row += 2) cell(song, 0, row, row % 4) = {1 + (row / 2) % 2, 200 + 10 * row, 0, 0};
    return song;
}

std::vector<std::int8_t> speech_bytes() {
    std::vector<std::int8_t> bytes(6000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::int8_t>(i * 29 % 256 - 128);
    return bytes;
}

// Everything the mixer reads and steps: what must be the same at any level.
struct SoundState {
    std::vector<std::uint32_t> positions;
    int tick = 0;
    int row = 0;
    int to_tick = 0;
    bool operator==(const SoundState&) const = default;
};

SoundState sound_state() {
    SoundState state;
    for (const Voice& v : music_voice) state.positions.push_back(v.pos);
    state.positions.push_back(effect_voice.pos);
    state.tick = tick_counter;
    state.row = pattern_row;
    state.to_tick = samples_to_tick;
    return state;
}

class OutputLevels : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        music_level = full_level;
        effects_level = full_level;
        sound_muted = false;
    }
    // From the same start each time: the song from its beginning, and the
    // speech starting 2000 frames into it.
    void start(const std::vector<std::int8_t>& speech) {
        SoundTest::SetUp();
        ASSERT_EQ(load_song(busy_song()), 0);
        mix(2000);
        effect_voice = Voice{};
        effect_voice.data = speech.data();
        effect_voice.length = static_cast<std::uint32_t>(speech.size());
        effect_voice.end = effect_voice.length;
        effect_voice.step = 200;
        effect_voice.active = 1;
    }
};

TEST_F(OutputLevels, FullLevelsGiveTheSumUnscaled) {
    const std::vector<std::int8_t> speech = speech_bytes();
    start(speech);
    std::vector<MixedFrame> groups;
    for (int i = 0; i < 12000; ++i) groups.push_back(mix_frame(true));
    start(speech);
    const std::vector<std::int16_t> out = mix(12000);
    int with_speech = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], (groups[i].music + groups[i].effects) * 128) << "frame " << i;
        with_speech += groups[i].effects != 0 ? 1 : 0;
    }
    EXPECT_GT(with_speech, 1000);  // the speech was heard, and ended
    EXPECT_EQ(effect_voice.active, 0);
}

struct LevelCase {
    int music;
    int effects;
};

class Levels : public OutputLevels, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Levels, ScaleEachGroupAndLeaveThePlayerAndVoicesAsTheyWere) {
    const LevelCase c = GetParam();
    const std::vector<std::int8_t> speech = speech_bytes();
    start(speech);
    std::vector<MixedFrame> groups;
    for (int i = 0; i < 12000; ++i) groups.push_back(mix_frame(true));
    const SoundState full = sound_state();

    start(speech);
    music_level = c.music;
    effects_level = c.effects;
    const std::vector<std::int16_t> out = mix(12000);
    EXPECT_EQ(sound_state(), full);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int expected = (groups[i].music * 128 * c.music + groups[i].effects * 128 * c.effects) / 100;
        ASSERT_EQ(out[i], expected) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Levels,
                         ::testing::Values(LevelCase{50, 100}, LevelCase{100, 30}, LevelCase{0, 70}, LevelCase{70, 0},
                                           LevelCase{10, 10}));

TEST_F(OutputLevels, MuteSilencesTheOutputWhileTheMusicGoesOn) {
    const std::vector<std::int8_t> speech = speech_bytes();
    start(speech);
    const std::vector<std::int16_t> heard = mix(8000);
    const std::vector<std::int16_t> after = mix(4000);

    start(speech);
    sound_muted = true;
    EXPECT_EQ(mix(8000), std::vector<std::int16_t>(8000, 0));
    sound_muted = false;
    // Unmuted, the sound goes on from where it would have been.
    EXPECT_EQ(mix(4000), after);
    EXPECT_NE(heard, std::vector<std::int16_t>(8000, 0));
}

TEST(ScaledSample, ClampsAfterScaling) {
    EXPECT_EQ(scaled_sample({300, 0}, 100, 100), 32767);
    EXPECT_EQ(scaled_sample({300, 0}, 50, 100), 19200);
    EXPECT_EQ(scaled_sample({-300, -10}, 100, 100), -32768);
    EXPECT_EQ(scaled_sample({-3, 0}, 33, 100), -126);  // -384 * 33 / 100 truncates toward zero
}

}  // namespace
}  // namespace molverik::testing
