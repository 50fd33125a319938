// The effect voice: instruments of the module as one-shot effects, and speech sample files.
#include <gtest/gtest.h>

#include <vector>

#include "files/data_files.h"
#include "sound_support.h"
#include "support/temp_dir.h"

namespace molverik::testing {
namespace {

std::vector<std::uint8_t> speech(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

class Effects : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        set_data_dir(dir.prefix().c_str());
    }
    // Music voice 0 yields 10 in every frame, with no tick due for a while.
    void steady_music(const ModSong& song = one_pattern_song()) {
        ASSERT_EQ(load_song(song), 0);
        mix(1);
        samples_to_tick = 100000;
        music_voice[0] = Voice{};
        music_voice[0].data = &ten;
        music_voice[0].length = 1;
        music_voice[0].volume = 128;
        music_voice[0].active = 1;
    }
    TempDir dir;
    std::int8_t ten = 10;
};

TEST_F(Effects, SpeechFilePlaysFromItsFirstByte) {
    const std::vector<std::uint8_t> bytes = speech(1000);
    dir.write("3.PUH", bytes);
    ASSERT_EQ(play_sample_file("3.puh", 162), 0);
    ASSERT_NE(sample_file_buffer, nullptr);
    EXPECT_EQ(effect_voice.data, sample_file_buffer.get());
    EXPECT_EQ(effect_voice.length, 1000u);
    EXPECT_EQ(effect_voice.end, 1000u);
    EXPECT_EQ(effect_voice.step, 256);
    EXPECT_EQ(effect_voice.active, 1);
    // With no music the output is the voice alone, 2 * floor(s / 2) * 128,
    // starting at byte 1.
    const std::vector<std::int16_t> out = mix(1002);
    for (std::size_t i = 0; i < 999; ++i) {
        const int s = static_cast<std::int8_t>(bytes[i + 1]);
        ASSERT_EQ(out[i], 2 * (s >> 1) * 128) << i;
    }
    EXPECT_EQ(out[999], 0);   // past the data
    EXPECT_EQ(out[1000], 0);  // from pos 1000 == end: the last frame it sounds
    EXPECT_EQ(effect_voice.active, 0);
}

TEST_F(Effects, SpeechAt380StepsAsTheGameHearsIt) {
    dir.write("1.puh", speech(10));
    ASSERT_EQ(play_sample_file("1.puh", 380), 0);
    EXPECT_EQ(effect_voice.step, 109);
}

TEST_F(Effects, AMissingFileChangesNothing) {
    dir.write("1.puh", speech(500));
    ASSERT_EQ(play_sample_file("1.puh", 300), 0);
    mix(50);
    const Voice before = effect_voice;
    const std::int8_t* buffer = sample_file_buffer.get();
    EXPECT_EQ(play_sample_file("2.puh", 300), 1);
    EXPECT_EQ(sample_file_buffer.get(), buffer);
    EXPECT_EQ(effect_voice.pos, before.pos);
    EXPECT_EQ(effect_voice.active, 1);
}

// Three frames of silence at period 380 (step 109/256) before the position
// passes 0; the music is halved for exactly those.
TEST_F(Effects, AnEmptySpeechFileDucksTheMusicBriefly) {
    steady_music();
    dir.write("9.puh", std::vector<std::uint8_t>{});
    ASSERT_EQ(play_sample_file("9.puh", 380), 0);
    EXPECT_EQ(effect_voice.active, 1);
    EXPECT_EQ(mix(6), (std::vector<std::int16_t>{640, 640, 640, 1280, 1280, 1280}));
}

TEST_F(Effects, OnlyTheFirst65535BytesOfASpeechFile) {
    const std::vector<std::uint8_t> bytes = speech(70000);
    dir.write("24.puh", bytes);
    ASSERT_EQ(play_sample_file("24.puh", 300), 0);
    EXPECT_EQ(effect_voice.length, 65535u);
    EXPECT_EQ(effect_voice.end, 65535u);
    EXPECT_EQ(static_cast<std::uint8_t>(sample_file_buffer[65534]), bytes[65534]);
}

TEST_F(Effects, ANewSoundCutsTheOldOne) {
    ModSong song = one_pattern_song();
    song.instruments[3] = instrument(3000);
    ASSERT_EQ(load_song(song), 0);
    music_stop();
    dir.write("1.puh", speech(5000));
    dir.write("2.puh", speech(300));
    ASSERT_EQ(play_sample_file("1.puh", 200), 0);
    mix(500);
    ASSERT_GT(effect_voice.pos, 0u);
    ASSERT_EQ(play_sample_file("2.puh", 300), 0);
    EXPECT_EQ(effect_voice.pos, 0u);
    EXPECT_EQ(effect_voice.length, 300u);
    mix(100);
    play_instrument(300, 4);
    EXPECT_EQ(effect_voice.pos, 0u);
    EXPECT_EQ(effect_voice.length, 3000u);
    EXPECT_EQ(effect_voice.data, reinterpret_cast<const std::int8_t*>(module_data.data()) + mod_samples[4].data_offset);
    EXPECT_EQ(sample_file_buffer != nullptr, true);  // kept until the next speech file
}

TEST_F(Effects, InstrumentNumbersOutsideTheModuleDoNothing) {
    ASSERT_EQ(load_song(one_pattern_song()), 0);
    play_instrument(200, 1);
    mix(20);
    const Voice before = effect_voice;
    for (int n : {0, 32, -1, 255}) {
        play_instrument(300, n);
        EXPECT_EQ(effect_voice.pos, before.pos) << n;
        EXPECT_EQ(effect_voice.step, before.step) << n;
        EXPECT_EQ(effect_voice.active, 1) << n;
    }
}

// The end is kept in 16 bits, (length - 3) AND 65535.
TEST_F(Effects, InstrumentEnds) {
    struct Row {
        std::size_t bytes;
        int active;
        std::uint32_t end;
    };
    // Formatting off: a table of cases, one to a line.
    // clang-format off
    const Row rows[] = {
        {0, 0, 0},           // an empty slot clears the voice
        {2, 1, 65535},       // runs on silent until its position passes 65535
        {100, 1, 97},
        {65538, 1, 65535},
        {65540, 1, 1},       // stops long before the end of its data
    };
    // clang-format on
    for (const Row& r : rows) {
        ModSong song = one_pattern_song();
        song.instruments[6] = instrument(r.bytes);
        ASSERT_EQ(load_song(song), 0);
        effect_voice.active = 1;
        effect_voice.pos = 99;
        play_instrument(200, 7);
        EXPECT_EQ(effect_voice.active, r.active) << r.bytes;
        EXPECT_EQ(effect_voice.pos, 0u);
        EXPECT_EQ(effect_voice.length, r.bytes);
        if (r.active) {
            EXPECT_EQ(effect_voice.end, r.end) << r.bytes;
        }
        EXPECT_EQ(effect_voice.looping, 0);
    }
}

TEST_F(Effects, AShortInstrumentDucksTheMusicUntilItsPositionPasses65535) {
    ModSong song = one_pattern_song();
    song.instruments[1] = instrument(2);
    steady_music(song);
    play_instrument(41472 / 256, 2);  // one byte a frame
    const std::vector<std::int16_t> out = mix(65538);
    EXPECT_EQ(out[0], 640 + 2 * (2 >> 1) * 128);  // byte 1 of the instrument (2)
    EXPECT_EQ(out[1], 640);                       // silent past its data
    EXPECT_EQ(out[65534], 640);
    EXPECT_EQ(out[65535], 640);  // pos 65535 == end, still sounding
    EXPECT_EQ(out[65536], 1280);
    EXPECT_EQ(effect_voice.active, 0);
}

TEST_F(Effects, PeriodZeroHoldsTheFirstByte) {
    dir.write("5.puh", std::vector<std::uint8_t>{0x81, 0x7F, 0x00});
    ASSERT_EQ(play_sample_file("5.puh", 0), 0);
    EXPECT_EQ(effect_voice.step, 0);
    EXPECT_EQ(mix(2000), std::vector<std::int16_t>(2000, 2 * (-127 >> 1) * 128));
    EXPECT_EQ(effect_voice.active, 1);
    ASSERT_EQ(play_sample_file("5.puh", -20), 0);
    EXPECT_EQ(effect_voice.step, 0);
}

// The old module's memory is freed by the load: an instrument playing from
// it is stopped, while speech in its own buffer goes on.
TEST_F(Effects, ReplacingTheModuleStopsItsInstrumentButNotSpeech) {
    ModSong song = one_pattern_song();
    ASSERT_EQ(load_song(song), 0);
    play_instrument(300, 1);
    mix(10);
    ASSERT_EQ(load_song(song), 0);
    EXPECT_EQ(effect_voice.active, 0);
    EXPECT_EQ(effect_voice.data, nullptr);
    mix(100);

    dir.write("7.puh", speech(3000));
    ASSERT_EQ(play_sample_file("7.puh", 300), 0);
    mix(10);
    const std::uint32_t pos = effect_voice.pos;
    ASSERT_EQ(load_song(song), 0);
    EXPECT_EQ(effect_voice.active, 1);
    EXPECT_EQ(effect_voice.pos, pos);
    mix(100);
}

}  // namespace
}  // namespace molverik::testing
