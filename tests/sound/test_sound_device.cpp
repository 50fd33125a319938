// Sound with no module loaded, and the whole path through a real SDL device (the disk driver).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "sound/audio_device.h"
#include "sound_support.h"
#include "support/temp_dir.h"

namespace molverik::testing {
namespace {

// Nothing in this file may load a module before the no-module test has run:
// each test starts in a fresh process under ctest, and the order below keeps
// it so when the executable runs all of them.
TEST(SoundWithoutModule, OnlyTheEffectVoiceIsHeard) {
    TempDir dir;
    set_data_dir(dir.prefix().c_str());
    set_audio_timing(22000);
    ASSERT_FALSE(module_loaded());
    EXPECT_EQ(mix(3000), std::vector<std::int16_t>(3000, 0));

    play_instrument(200, 1);  // no module: nothing happens
    EXPECT_EQ(effect_voice.active, 0);
    EXPECT_EQ(mod_load("savelma.qrd"), 1);
    EXPECT_FALSE(module_loaded());

    dir.write("1.puh", std::vector<std::uint8_t>{0, 0xFD, 5, 0xFF});
    ASSERT_EQ(play_sample_file("1.puh", 162), 0);  // one byte a frame
    play_instrument(200, 1);
    EXPECT_EQ(effect_voice.data, sample_file_buffer.get());
    music_playing = 1;  // even so: no module, no music
    EXPECT_EQ(mix(6), (std::vector<std::int16_t>{-2 * 2 * 128, 2 * 2 * 128, -1 * 2 * 128, 0, 0, 0}));
    EXPECT_EQ(tick_counter, 0);
}

// With SDL's audio not started no device opens: SDL's reason goes to
// standard error, and the timing for the asked rate holds all the same.
TEST(SoundDevice, AFailedOpenSaysWhyAndKeepsTheTiming) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    set_audio_timing(22000);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio_open(8000), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("SDL_OpenAudioDevice: ") + SDL_GetError() + "\n");
    EXPECT_NE(std::string(SDL_GetError()), "");
    EXPECT_EQ(audio_device_id, 0u);
    EXPECT_EQ(audio_device_rate, 0);
    EXPECT_EQ(output_rate, 8000);
    EXPECT_EQ(period_to_step, 114432u);
    EXPECT_EQ(samples_per_tick, 156);
    audio_lock();  // no device: both do nothing
    audio_unlock();
}

std::size_t recorded_bytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// SDL's disk driver records what the callback produced, in real time.
TEST(SoundDevice, DiskDriverRecordsModuleAndSpeech) {
    TempDir dir;
    const std::filesystem::path raw = dir.path() / "audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();

    ModSong song = one_pattern_song();
    song.instruments[0].loop_start = 0;
    song.instruments[0].loop_length = 2000;
    for (int row = 0; row < 64; row += 4) cell(song, 0, row, row / 4 % 4) = {1, 200 + 8 * row, 0x0, 0x47};
    dir.write("SAVELMA.QRD", tools::write_mod(song));
    std::vector<std::uint8_t> voice(6000);
    for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<std::uint8_t>(i * 13);
    dir.write("4.puh", voice);
    set_data_dir(dir.prefix().c_str());

    // As the game does: the device first, then music and speech, started
    // together under the lock while the device already plays silence.
    const std::uint64_t frames_before = mixed_frames;
    ASSERT_EQ(audio_open(22000), 1);
    EXPECT_NE(audio_device_id, 0u);
    EXPECT_EQ(audio_device_rate, 22095);
    EXPECT_EQ(samples_per_tick, 431);
    EXPECT_EQ(period_to_step, 41472u);
    constexpr std::size_t buffer_bytes = 512 * 2;
    for (int waited = 0; recorded_bytes(raw) < buffer_bytes && waited < 10000; waited += 5) SDL_Delay(5);
    audio_lock();
    ASSERT_EQ(mod_load("savelma.qrd"), 0);
    ASSERT_EQ(play_sample_file("4.puh", 300), 0);
    audio_unlock();
    const std::size_t wanted = recorded_bytes(raw) + 4 * buffer_bytes;
    for (int waited = 0; recorded_bytes(raw) < wanted && waited < 10000; waited += 5) SDL_Delay(5);
    close_audio_device();
    EXPECT_EQ(audio_device_id, 0u);
    audio_lock();  // no device: both do nothing
    audio_unlock();
    SDL_Quit();

    const std::vector<std::uint8_t> bytes = read_file(raw);
    ASSERT_GE(bytes.size(), wanted);
    // The count a browser page reads is every frame the device was given.
    // SDL's thread may write a buffer of silence of its own before the
    // device is unpaused (a loaded machine schedules it first): such leading
    // buffers are the only frames in the file that were not mixed.
    ASSERT_GE(bytes.size() / 2, mixed_frames - frames_before);
    const std::size_t unmixed = bytes.size() / 2 - static_cast<std::size_t>(mixed_frames - frames_before);
    EXPECT_EQ(unmixed % 512, 0u);
    for (std::size_t i = 0; i < unmixed; ++i) ASSERT_EQ(bytes[2 * i] | bytes[2 * i + 1], 0) << "frame " << i;
    std::vector<std::int16_t> recorded(bytes.size() / 2);
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        recorded[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }

    // The same start, mixed directly.
    ASSERT_EQ(mod_load("savelma.qrd"), 0);
    ASSERT_EQ(play_sample_file("4.puh", 300), 0);
    const std::vector<std::int16_t> expected = mix(static_cast<int>(recorded.size()));

    // Silence until the buffer in which the start took effect: a change made
    // under the lock lands between two callbacks.
    const auto first_sound = [](const std::vector<std::int16_t>& v) {
        return static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](std::int16_t s) { return s != 0; }) -
                                        v.begin());
    };
    ASSERT_LT(first_sound(recorded), recorded.size());
    ASSERT_GE(first_sound(recorded), first_sound(expected));
    const std::size_t start = first_sound(recorded) - first_sound(expected);
    EXPECT_EQ(start % 512, 0u);
    ASSERT_GE(recorded.size() - start, 4u * 512);
    for (std::size_t i = start; i < recorded.size(); ++i) {
        ASSERT_EQ(recorded[i], expected[i - start]) << "frame " << i << ", start " << start;
    }
}

}  // namespace
}  // namespace molverik::testing
