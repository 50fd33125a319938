// Loading modules: results, repairs of damaged headers, sample cuts and files that end early.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/data_files.h"
#include "sound_support.h"
#include "support/temp_dir.h"

namespace molverik::testing {
namespace {

// The title (20 bytes), 31 sample headers of 30 bytes, the song length, the restart byte and 128
// order bytes come to 1080; the four signature bytes then put the patterns at 1084.
constexpr std::size_t signature_at = 1080;
constexpr std::size_t patterns_at = 1084;

class ModLoad : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // File names given to mod_load are looked up in this test's own directory.
        set_data_dir(dir.prefix().c_str());
    }
    TempDir dir;
};

// Result 0 is a loaded module, 1 a file that could not be found, and 2 a file that was read but
// refused.
TEST_F(ModLoad, ResultsForFilesThePlayerTakesOrNot) {
    const std::vector<std::uint8_t> good = tools::write_mod(one_pattern_song());
    struct Row {
        std::string label;
        std::vector<std::uint8_t> bytes;
        int result;
    };
    std::vector<Row> rows;
    for (const char* sig : {"M.K.", "M!K!", "FLT4", "4CHN"}) {
        std::vector<std::uint8_t> bytes = good;
        std::memcpy(bytes.data() + signature_at, sig, 4);
        rows.push_back({sig, bytes, 0});
        for (std::size_t i = 0; i < 4; ++i) {
            bytes = good;
            std::memcpy(bytes.data() + signature_at, sig, 4);
            // Flipping this bit changes the case of a letter ('M' to 'm') and turns the other
            // characters into control codes, so each of the four bytes has to match exactly.
            bytes[signature_at + i] ^= 0x20;
            rows.push_back({std::string(sig) + " byte " + std::to_string(i) + " changed", bytes, 2});
        }
    }
    // The patterns and samples may be absent altogether, but the header may not lack even the last
    // byte of its signature. The row holds its own copy, so the pop_back below does not shorten
    // it.
    std::vector<std::uint8_t> header_only(good.begin(), good.begin() + patterns_at);
    rows.push_back({"header only", header_only, 0});
    header_only.pop_back();
    rows.push_back({"1083 bytes", header_only, 2});
    rows.push_back({"empty", {}, 2});
    std::vector<std::uint8_t> largest = good;
    // The limit itself is still accepted; the zeros added here lie behind the sample data.
    largest.resize(module_size_limit);
    rows.push_back({"as large as a module can be", largest, 0});
    largest.push_back(0);
    rows.push_back({"one byte larger: read, but no module", largest, 2});

    for (const Row& row : rows) {
        // Every row overwrites the same file. It is written in upper case and opened in lower
        // case, so the lookup must also ignore case.
        dir.write("SAVELMA.QRD", row.bytes);
        EXPECT_EQ(mod_load("savelma.qrd"), row.result) << row.label;
    }
    EXPECT_EQ(mod_load("missing.qrd"), 1);
}

TEST_F(ModLoad, AFailedLoadLeavesThePlayingModuleAlone) {
    ModSong song = one_pattern_song();
    // F03 sets speed 3, which can be told from the 6 that a successful load would set.
    cell(song, 0, 0, 0) = {1, 428, 0xF, 3};
    dir.write("good.mod", tools::write_mod(song));
    std::vector<std::uint8_t> bad = tools::write_mod(song);
    bad[signature_at] = 'X';
    dir.write("bad.mod", bad);
    ASSERT_EQ(mod_load("good.mod"), 0);
    // Moves the song and its voice on from the start, so that a failed load which reset them would
    // be noticed.
    mix(2000);
    // A copy, to compare the contents afterwards: the voices still read from the module's memory,
    // so a refused file must not replace it.
    const std::vector<std::uint8_t> data = module_data;
    const int row = pattern_row, tick = tick_counter, frames = samples_to_tick;
    const std::uint32_t pos = music_voice[0].pos;

    EXPECT_EQ(mod_load("bad.mod"), 2);
    EXPECT_EQ(mod_load("none.mod"), 1);
    EXPECT_EQ(module_data, data);
    EXPECT_EQ(music_playing, 1);
    EXPECT_EQ(speed, 3);
    EXPECT_EQ(pattern_row, row);
    EXPECT_EQ(tick_counter, tick);
    EXPECT_EQ(samples_to_tick, frames);
    EXPECT_EQ(music_voice[0].pos, pos);
}

// Lengths 1 to 128 fit the order table and are kept. Anything else becomes 1: 129 is not clamped
// to 128.
TEST_F(ModLoad, SongLengthIsRepaired) {
    const std::pair<int, int> rows[] = {{0, 1}, {1, 1}, {5, 5}, {128, 128}, {129, 1}, {255, 1}};
    for (auto [byte, length] : rows) {
        ModSong song = one_pattern_song();
        song.song_length = byte;
        ASSERT_EQ(load_song(song), 0);
        EXPECT_EQ(song_length, length) << byte;
    }
}

TEST_F(ModLoad, EveryOrderByteCountsForThePatterns) {
    ModSong song = one_pattern_song();
    song.order.assign(128, 0);
    song.order[0] = 0;
    song.order[1] = 1;
    song.order[2] = 2;
    // This position lies far outside a song of length 1, yet its pattern 9 makes the count 10.
    song.order[127] = 9;
    song.song_length = 1;
    song.instruments[1] = instrument(100);
    ASSERT_EQ(load_song(song), 0);
    EXPECT_EQ(song_length, 1);
    EXPECT_EQ(pattern_count, 10);
    // The samples follow the patterns, so the count decides where they start: 1084 + 10240 =
    // 11324. Counting only the position that is played would give 2108, in the middle of the
    // pattern data.
    EXPECT_EQ(mod_samples[1].data_offset, patterns_at + 10 * 1024);
    EXPECT_EQ(mod_samples[2].data_offset, patterns_at + 10 * 1024 + 2000);
    EXPECT_EQ(mod_samples[1].length, 2000u);
}

TEST_F(ModLoad, SampleHeadersAreReadAndBroughtIntoRange) {
    ModSong song = one_pattern_song();
    song.instruments[0].name = "a name of 24 characters";
    song.instruments[0].volume = 200;
    song.instruments[0].loop_start = 300;
    song.instruments[0].loop_length = 1000;
    // The writer counts instruments from 0 and the player counts samples from 1, so this one is
    // checked as mod_samples[5].
    song.instruments[4] = instrument(20, 7, 33);
    std::vector<std::uint8_t> bytes = tools::write_mod(song);
    // Byte 24 of the first sample header, after 22 bytes of name and 2 of length.
    bytes[20 + 24] = 0xF3;  // only the low nibble of the finetune byte counts
    ASSERT_EQ(mod_load_bytes(bytes), 0);
    EXPECT_STREQ(mod_samples[1].name.data(), "a name of 24 character");  // 22 bytes kept
    EXPECT_EQ(mod_samples[1].finetune, 3);
    EXPECT_EQ(mod_samples[1].volume, 64);
    EXPECT_EQ(mod_samples[1].loop_start, 300u);
    EXPECT_EQ(mod_samples[1].loop_length, 1000u);
    EXPECT_EQ(mod_samples[5].finetune, 7);
    EXPECT_EQ(mod_samples[5].volume, 33);
    EXPECT_EQ(mod_samples[5].length, 20u);
    EXPECT_EQ(mod_samples[0].length, 0u);  // entry 0 stands for no sample
    EXPECT_EQ(mod_samples[0].data_offset, 0u);
}

// Sample data that run past the end are cut; a sample that begins beyond it
// is empty; the offsets still follow the lengths the headers declare.
TEST_F(ModLoad, SamplesAreCutToTheFile) {
    ModSong song = one_pattern_song();
    song.instruments[0] = instrument(100);
    song.instruments[1] = instrument(100);
    song.instruments[2] = instrument(100);
    std::vector<std::uint8_t> bytes = tools::write_mod(song);
    const std::uint32_t first = patterns_at + 1024;
    // Leaves 140 bytes of sample data: all 100 of the first sample, 40 of the second and none of
    // the third.
    bytes.resize(first + 140);
    ASSERT_EQ(mod_load_bytes(bytes), 0);
    EXPECT_EQ(mod_samples[1].data_offset, first);
    EXPECT_EQ(mod_samples[1].length, 100u);
    EXPECT_EQ(mod_samples[2].data_offset, first + 100);
    EXPECT_EQ(mod_samples[2].length, 40u);
    // This offset is 60 bytes past the end of the file. It is not pulled back; the length of 0
    // marks that there is nothing to read there.
    EXPECT_EQ(mod_samples[3].data_offset, first + 200);
    EXPECT_EQ(mod_samples[3].length, 0u);

    // A header that declares more than is there.
    song = one_pattern_song();
    // Declares 65535 words, or 131070 bytes, over data of only 2000.
    song.instruments[0].length_words = 65535;
    ASSERT_EQ(load_song(song), 0);
    EXPECT_EQ(mod_samples[1].length, 2000u);
}

TEST_F(ModLoad, ALoadStartsTheSongAfresh) {
    ModSong song = one_pattern_song();
    // These cells move state away from its defaults: vibrato on channel 0, speed 2, and a delay
    // that repeats row 3, which is reached after six ticks.
    cell(song, 0, 0, 0) = {1, 428, 0x4, 0x44};
    cell(song, 0, 0, 1) = {0, 0, 0xF, 2};
    cell(song, 0, 3, 1) = {0, 0, 0xE, 0xE5};
    ASSERT_EQ(load_song(song), 0);
    set_channel_volumes(100, 255, 255, 255);
    mix(5000);
    // Changed before the second load, which must keep this rate: a tick is then 8000 / 51 = 156
    // frames.
    set_audio_timing(8000);
    // Shows that the first song really played; otherwise the zeros expected below would prove
    // nothing.
    ASSERT_NE(mod_channels[0].period, 0);

    ASSERT_EQ(load_song(one_pattern_song()), 0);
    EXPECT_EQ(order_pos, 0);
    EXPECT_EQ(pattern_row, 0);
    EXPECT_EQ(tick_counter, 0);
    EXPECT_EQ(speed, 6);
    EXPECT_EQ(pattern_delay, 0);
    EXPECT_EQ(jump_mode, 0);
    EXPECT_EQ(jump_row, 0);
    EXPECT_EQ(mod_channels[0].period, 0);
    EXPECT_EQ(mod_channels[0].vibrato_depth, 0);
    EXPECT_EQ(music_voice[0].active, 0);
    EXPECT_EQ(music_voice[0].volume, 0);
    // No frames are left to wait, so the first tick of the new song is due at once.
    EXPECT_EQ(samples_to_tick, 0);
    EXPECT_EQ(samples_per_tick, 8000 / 51);
    EXPECT_EQ(music_playing, 1);
    EXPECT_EQ(channel_volume[0], 100);  // the master volumes stay
}

// Rows outside the file play as empty cells; a cell that is only partly in
// the file counts as outside. The vector is cut to its size so that the
// address sanitizer sees any read beyond it.
TEST_F(ModLoad, RowsPastTheEndOfTheFilePlayAsEmptyCells) {
    ModSong song = one_pattern_song();
    song.patterns.resize(2);
    song.order = {0, 1};
    for (int row = 0; row < 64; ++row) {
        // The period names the row and the parameter names the channel, so the channel state shows
        // which cell was read last.
        for (int c = 0; c < 4; ++c) cell(song, 0, row, c) = {1, 300 + row, 0xC, 10 + c};
        cell(song, 1, row, 0) = {1, 400, 0xA, 0x01};
    }
    std::vector<std::uint8_t> bytes = tools::write_mod(song);
    bytes.resize(patterns_at + 16 * 10 + 4 + 2);  // row 10: cell 0 whole, cell 1 half
    bytes.shrink_to_fit();
    ASSERT_EQ(mod_load_bytes(std::move(bytes)), 0);
    // With two patterns the samples would begin at 3132, while the file ends at 1250. The notes
    // are silent, but the channels still record them.
    EXPECT_EQ(mod_samples[1].length, 0u);

    run_ticks(6 * 10 + 1);  // rows 0..9 and the first tick of row 10
    EXPECT_EQ(pattern_row, 10);
    EXPECT_EQ(mod_channels[0].effect, 0xC);
    EXPECT_EQ(mod_channels[0].param, 10);
    EXPECT_EQ(mod_channels[0].period, 310);
    // An empty cell clears the effect and its parameter but starts no note, so the period of row 9
    // (300 + 9) stays.
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(mod_channels[static_cast<std::size_t>(c)].effect, 0) << c;
        EXPECT_EQ(mod_channels[static_cast<std::size_t>(c)].param, 0) << c;
        EXPECT_EQ(mod_channels[static_cast<std::size_t>(c)].period, 309) << c;
    }
    // On through both patterns and round to the start, reading nothing more.
    const auto rows = played_rows(6 * 140);
    EXPECT_EQ(rows[53], std::make_pair(1, 0));
    EXPECT_EQ(rows[117], std::make_pair(0, 0));
    // The run ends on row 22 of the second round, an empty row; the period is again the one that
    // row 10 set on the way.
    EXPECT_EQ(mod_channels[0].effect, 0);
    EXPECT_EQ(mod_channels[0].period, 310);
}

}  // namespace
}  // namespace molverik::testing
