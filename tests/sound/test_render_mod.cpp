// The render-mod tool: its WAV file holds what the mixer makes of the module, frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound_support.h"
#include "support/temp_dir.h"

namespace molverik::testing {
namespace {

// Runs the render-mod executable through the shell and checks its exit status and its files. The
// first test rebuilds the expected samples in this process with the mixer and compares them with
// the WAV data; the second expects status 1 for unusable input and 2 for bad arguments. A tool
// that does not exit normally gives -1, which matches neither.
int run(const std::string& arguments) {
    const std::string command = std::string(RENDER_MOD_PATH) + " " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Low byte first: 4F 56 00 00 gives 22095. The top byte is cast before its shift because a
    // value of 0x80 or more would overflow a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

ModSong busy_song() {
    ModSong song = one_pattern_song();
    song.instruments[0].loop_start = 500;
    song.instruments[0].loop_length = 1500;
    for (int row = 0; row < 64; ++row) cell(song, 0, row, row % 4) = {1, 300 + 5 * row, 0x4, 0x25};
    // Row 7's note is in channel 3, so this tempo change overwrites nothing. At six ticks a row it
    // falls at frame 7 * 6 * 431 = 18102, within the first case's 22095 frames.
    cell(song, 0, 7, 1) = {0, 0, 0xF, 0x50};
    return song;
}

TEST(RenderMod, WritesTheMixerOutputAtTheDeviceRate) {
    TempDir dir;
    // The tool is asked for song.mod, so on a case-sensitive file system the lookup must ignore
    // case.
    dir.write("Song.MOD", tools::write_mod(busy_song()));
    struct Row {
        const char* options;
        int rate, device, frames;
    };
    const Row rows[] = {
        {"--seconds 1", 22000, 22095, 22095},
        {"--rate 8000 --seconds 0.5", 8000, 8007, 4004},
    };
    for (const Row& r : rows) {
        const std::string wav = (dir.path() / "out.wav").string();
        ASSERT_EQ(run((dir.path() / "song.mod").string() + " " + wav + " " + r.options), 0) << r.options;
        const std::vector<std::uint8_t> bytes = read_file(wav);
        // A 44-byte header, then two bytes a frame. This must hold before the fixed offsets below
        // are read.
        ASSERT_EQ(bytes.size(), 44u + 2u * static_cast<std::size_t>(r.frames)) << r.options;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(bytes, 24), static_cast<std::uint32_t>(r.device));
        EXPECT_EQ(u32(bytes, 40), 2u * static_cast<std::uint32_t>(r.frames));

        set_audio_timing(r.rate);
        // Loading again for each row restarts the song, as the tool does in its fresh process.
        ASSERT_EQ(load_song(busy_song()), 0);
        const std::vector<std::int16_t> expected = mix(r.frames);
        for (int i = 0; i < r.frames; ++i) {
            const std::size_t at = 44 + 2 * static_cast<std::size_t>(i);
            const auto sample = static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
            ASSERT_EQ(sample, expected[static_cast<std::size_t>(i)]) << r.options << " frame " << i;
        }
    }
}

TEST(RenderMod, RefusesWhatThePlayerRefuses) {
    TempDir dir;
    dir.write("text.mod", std::string(2000, 'x'));
    const std::string out = (dir.path() / "out.wav").string();
    const std::string err = (dir.path() / "err.txt").string();
    for (const char* input : {"text.mod", "missing.mod"}) {
        EXPECT_EQ(run((dir.path() / input).string() + " " + out + " 2>" + err), 1) << input;
        // The shell's 2> truncates the file on each run, so only this run's message is counted.
        const std::vector<std::uint8_t> message = read_file(err);
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << input;
    }
    dir.write("song.mod", tools::write_mod(busy_song()));
    const std::string song = (dir.path() / "song.mod").string();
    EXPECT_EQ(run(song + " " + out + " --rate 11025 2>" + err), 2);
    EXPECT_EQ(run(song + " 2>" + err), 2);
}

}  // namespace
}  // namespace molverik::testing
