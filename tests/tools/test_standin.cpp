// The stand-in game directory, read back the way the program reads it: unpacked pictures, the module, the speech files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dosdata/pictures.h"
#include "dosdata/pklite.h"
#include "files/data_files.h"
#include "game/ride.h"
#include "pc/render.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "sound/voice.h"
#include "standin/standin_music.h"
#include "standin/standin_pictures.h"
#include "standin/standin_set.h"
#include "standin/standin_speech.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::TempDir;
using testing::read_file;
namespace t = molverik::tools;

constexpr double frames_per_second = 70.086;

bool espeak_available() {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        if (std::filesystem::exists(std::filesystem::path(dir) / "espeak-ng")) return true;
    }
    return false;
}

// One set for the whole suite: writing it runs espeak-ng 24 times or more.
class StandinSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        result_ = t::write_standin_set(dir_->path().string(), t::StandinOptions{});
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::vector<std::uint8_t> file(const std::string& name) { return read_file(dir_->path() / name); }

    static TempDir* dir_;
    static t::StandinResult result_;
};
TempDir* StandinSet::dir_ = nullptr;
t::StandinResult StandinSet::result_;

std::uint8_t pixel(const std::uint8_t* picture, int x, int y) {
    return picture[rix_pixels_offset + static_cast<std::size_t>(y * 320 + x)];
}

int brightness(const std::uint8_t* picture, int colour) {
    const std::uint8_t* p = picture + rix_palette_offset + colour * 3;
    return p[0] + p[1] + p[2];
}

TEST_F(StandinSet, HoldsEveryFileTheProgramReadsAndNoHighScores) {
    ASSERT_TRUE(result_.ok);
    for (const char* name : {"MOLVERIK.EXE", "ZOPPA_#1.EXE", "ZOPPA_#2.EXE", "SAVELMA.QRD", "README.TXT"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir_->path() / name)) << name;
    }
    for (int n = 1; n <= 24; ++n) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir_->path() / (std::to_string(n) + ".PUH"))) << n;
    }
    set_data_dir(dir_->path().c_str());
    EXPECT_EQ(open_data_file("hiscore.qrd", "rb"), nullptr);
    const std::vector<std::uint8_t> readme = file("README.TXT");
    const std::string text(readme.begin(), readme.end());
    EXPECT_NE(text.find("made by make-standin-data"), std::string::npos);
    EXPECT_NE(text.find("None of it comes from the"), std::string::npos);
}

// Each executable is packed: its picture is found only after our unpacker
// has run, and it is exactly the picture that was drawn.
TEST_F(StandinSet, EachExecutableUnpacksToItsPicture) {
    const struct {
        const char* name;
        t::Canvas canvas;
    } cases[] = {
        {"MOLVERIK.EXE", t::draw_map_picture()},
        {"ZOPPA_#1.EXE", t::draw_intro_picture()},
        {"ZOPPA_#2.EXE", t::draw_ride_picture()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> raw = file(c.name);
        EXPECT_EQ(find_rix_picture(raw), nullptr);
        const auto image = pklite_unpack(raw);
        ASSERT_TRUE(image.has_value());
        const std::uint8_t* picture = find_rix_picture(*image);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture - image->data(), 0);  // among other bytes
        EXPECT_GT(image->data() + image->size() - picture, static_cast<std::ptrdiff_t>(rix_block_size));
        const std::vector<std::uint8_t> expected = t::rix_block(c.canvas);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), picture));
        for (std::size_t i = 0; i < 768; ++i) ASSERT_LE(picture[rix_palette_offset + i], 63) << i;
    }
    set_data_dir(dir_->path().c_str());
    ASSERT_EQ(load_pictures(), 1);
    EXPECT_EQ(pixel(map_picture, 0, 0), t::draw_map_picture().pixels[0]);
}

// Every building of a destination lies wholly inside that destination's
// regions of the game's own table, at both mouse columns of each pixel.
TEST_F(StandinSet, BuildingsLieInsideTheirRegions) {
    const t::Canvas map = t::draw_map_picture();
    const std::vector<t::StandinPlace> places = t::standin_places();
    std::set<int> codes;
    for (const t::StandinPlace& place : places) {
        codes.insert(place.code);
        ASSERT_FALSE(place.parts.empty());
        for (const t::PixelRect& r : place.parts) {
            for (int y = r.y0; y <= r.y1; ++y) {
                for (int x = r.x0; x <= r.x1; ++x) {
                    ASSERT_EQ(region_code_at(2 * x, y), place.code) << place.label << " at " << x << "," << y;
                    ASSERT_EQ(region_code_at(2 * x + 1, y), place.code) << place.label << " at " << x << "," << y;
                }
            }
        }
    }
    std::set<int> answers;
    for (const Destination& d : destinations) answers.insert(d.answer_code);
    EXPECT_EQ(codes, answers);

    // And from the picture itself: any pixel in a building colour is a
    // click on some destination, and each destination shows its building.
    std::vector<int> shown(32, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t v = map.pixels[static_cast<std::size_t>(y * 320 + x)];
            if (v < t::building_colour_first || v > t::building_colour_last) continue;
            const int code = region_code_at(2 * x, y);
            ASSERT_NE(code, 1) << "building colour outside every region at " << x << "," << y;
            ASSERT_EQ(region_code_at(2 * x + 1, y), code);
            ++shown[static_cast<std::size_t>(code)];
        }
    }
    for (int code : answers) EXPECT_GT(shown[static_cast<std::size_t>(code)], 40) << code;
}

TEST_F(StandinSet, MapLeavesRoomForLivesAndMoney) {
    set_data_dir(dir_->path().c_str());
    ASSERT_EQ(load_pictures(), 1);
    const std::uint8_t* map = map_picture;
    // Covering a life with colour 31 must show: no pixel of the squares is 31.
    for (int y = 177; y <= 186; ++y) {
        for (int x = 222; x <= 251; ++x) ASSERT_NE(pixel(map, x, y), t::covered_colour) << x << "," << y;
    }
    // The money bar's track: ground of colour 31, as money taken away leaves it.
    for (int y = 192; y <= 199; ++y) {
        for (int x = 37; x <= 319; ++x) ASSERT_EQ(pixel(map, x, y), t::covered_colour) << x << "," << y;
    }
    EXPECT_GT(brightness(map, t::money_colour) - brightness(map, t::covered_colour), 90);
    // No region reaches into the strip, so the bar is never clicked.
    for (const MapRegion& r : map_regions) EXPECT_LE(r.y1, 192);
}

// Every line of text drawn in the VGA font at full height, read back glyph
// by glyph: at each row, cell offset and colour, the cells whose pixels of
// that colour are exactly one of the font's glyphs.
std::vector<std::string> lines_in_picture(const t::Canvas& c) {
    std::map<std::vector<std::uint8_t>, char> glyphs;
    for (int code = 255; code >= 0; --code) {
        std::vector<std::uint8_t> rows(vga_font.begin() + code * 16, vga_font.begin() + code * 16 + 16);
        if (std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; })) continue;
        glyphs[rows] = static_cast<char>(code);
    }
    std::vector<std::string> lines;
    for (int y = 0; y + 16 <= 200; ++y) {
        const std::set<std::uint8_t> colours(c.pixels.begin() + y * 320, c.pixels.begin() + (y + 16) * 320);
        for (int offset = 0; offset < 8; ++offset) {
            for (std::uint8_t colour : colours) {
                std::string line;
                for (int x = offset; x + 8 <= 320; x += 8) {
                    std::vector<std::uint8_t> rows(16, 0);
                    for (int row = 0; row < 16; ++row) {
                        for (int col = 0; col < 8; ++col) {
                            if (c.pixels[static_cast<std::size_t>((y + row) * 320 + x + col)] == colour) {
                                rows[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80u >> col);
                            }
                        }
                    }
                    const bool blank = std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
                    const auto found = glyphs.find(rows);
                    line += blank ? ' ' : found != glyphs.end() ? found->second : '\x01';
                }
                lines.push_back(line);
            }
        }
    }
    return lines;
}

bool picture_says(const std::vector<std::string>& lines, const std::string& cp437) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(cp437) != std::string::npos; });
}

// The intro tells a player in Finnish and in English that this is not the
// original game; the map and the street say nothing of the kind.
TEST_F(StandinSet, IntroSaysItIsNotTheOriginalInFinnishAndEnglish) {
    const std::vector<std::string> intro = lines_in_picture(t::draw_intro_picture());
    EXPECT_TRUE(picture_says(intro, "korvikeaineisto, ei alkuper\x84inen peli"));
    EXPECT_TRUE(picture_says(intro, "stand-in set, not the original game"));
    EXPECT_FALSE(picture_says(intro, "the original game, not"));
    for (const t::Canvas& other : {t::draw_map_picture(), t::draw_ride_picture()}) {
        const std::vector<std::string> lines = lines_in_picture(other);
        EXPECT_FALSE(picture_says(lines, "stand-in set, not the original game"));
        EXPECT_FALSE(picture_says(lines, "korvikeaineisto, ei alkuper\x84inen peli"));
    }
}

// The ride scene copies columns 247-309, rows 177-199 and drags it left a
// row lower; its top row and its two rightmost columns stay behind it, so
// they must be bare road.
TEST_F(StandinSet, RidePictureHasTheCarInItsStrip) {
    const t::Canvas ride = t::draw_ride_picture();
    auto at = [&](int x, int y) { return ride.pixels[static_cast<std::size_t>(y * 320 + x)]; };
    const std::uint8_t road = at(309, 199);
    int car = 0;
    for (int y = 177; y <= 199; ++y) {
        EXPECT_EQ(at(308, y), road) << y;
        EXPECT_EQ(at(309, y), road) << y;
        for (int x = 247; x <= 309; ++x) car += at(x, y) != road;
    }
    EXPECT_GT(car, 63 * 23 / 2);
    for (int x = 247; x <= 309; ++x) EXPECT_EQ(at(x, 177), road) << x;
    for (int x = 0; x < 240; ++x) EXPECT_EQ(at(x, 190), road) << x;
}

TEST_F(StandinSet, ModuleLoadsWithOrdersForRidesAndTitle) {
    const std::vector<std::uint8_t> bytes = file("SAVELMA.QRD");
    ASSERT_EQ(mod_load_bytes(bytes), 0);
    EXPECT_GE(song_length, 33);
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");

    // Instruments played as effects: one-shot, and short enough for the
    // frames the game leaves between them (period, frames, instrument).
    const struct {
        int instrument;
        int period;
        int max_frames;
    } effects[] = {{t::engine_instrument, 200, 49},
                   {t::coin_instrument, 200, 10},
                   {t::coin_instrument, 300, 10},
                   {t::fault_instrument, 300, 60}};
    for (const auto& e : effects) {
        const ModSample& s = mod_samples[static_cast<std::size_t>(e.instrument)];
        EXPECT_GT(s.length, 1000u) << e.instrument;
        EXPECT_LE(s.loop_length, 2u) << e.instrument;
        const double frames = s.length / (3579546.0 / e.period) * frames_per_second;
        EXPECT_LE(frames, e.max_frames) << e.instrument << " at " << e.period;
    }
}

// Played from order 1 the song stays in the rides' part, from order 32 in
// the title's, and neither part is silent or clips.
TEST_F(StandinSet, RideAndTitleMusicLoopInTheirOwnOrders) {
    ASSERT_EQ(mod_load_bytes(file("SAVELMA.QRD")), 0);
    set_audio_timing(22000);
    for (const auto& part :
         {std::pair{t::ride_music_order, t::title_music_order - 1}, std::pair{t::title_music_order, song_length - 1}}) {
        ASSERT_EQ(mod_load_bytes(file("SAVELMA.QRD")), 0);
        mod_set_position(part.first, 0);
        std::set<int> visited;
        std::vector<std::int16_t> out(22095);
        double energy = 0;
        int peak = 0;
        for (int second = 0; second < 300; ++second) {  // longer than either part
            mix_audio(out.data(), static_cast<int>(out.size()), nullptr);
            visited.insert(order_pos);
            for (std::int16_t v : out) {
                energy += static_cast<double>(v) * v;
                peak = std::max(peak, std::abs(static_cast<int>(v)));
            }
        }
        EXPECT_EQ(*visited.begin(), part.first);
        EXPECT_EQ(*visited.rbegin(), part.second);
        EXPECT_GT(std::sqrt(energy / (300.0 * 22095)), 1000.0);
        EXPECT_LT(peak, 32767);
    }
}

// Each speech file has ended before the game's wait after it is over; the
// destinations' waits and periods come from the game's own table.
TEST_F(StandinSet, SpeechFitsTheWaitsAfterIt) {
    for (const t::SpeechLine& line : t::speech_lines()) {
        const std::vector<std::uint8_t> bytes = file(std::to_string(line.number) + ".PUH");
        EXPECT_GT(bytes.size(), 1000u) << line.number;
        EXPECT_LE(bytes.size(), t::speech_byte_limit(line)) << line.number;
        const double frames = bytes.size() / (3579546.0 / line.period) * frames_per_second;
        EXPECT_LT(frames, line.wait_frames) << line.number;
    }
    for (const Destination& d : destinations) {
        const auto& lines = t::speech_lines();
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const t::SpeechLine& l) {
            return std::to_string(l.number) + ".puh" == d.sample_name;
        });
        ASSERT_NE(it, lines.end()) << d.sample_name;
        EXPECT_EQ(it->period, d.period) << d.sample_name;
        EXPECT_EQ(it->wait_frames, d.wait_frames) << d.sample_name;
    }
    if (espeak_available()) {
        EXPECT_EQ(result_.spoken_files, 24);
    } else {
        EXPECT_EQ(result_.tone_files, 24);
    }
}

TEST(StandinSpeech, MissingSpeechProgramGivesTonesForEveryFile) {
    TempDir dir;
    t::StandinOptions options;
    options.espeak = (dir.path() / "no-such-espeak").string();
    const t::StandinResult result = t::write_standin_set((dir.path() / "set").string(), options);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.spoken_files, 0);
    EXPECT_EQ(result.tone_files, 24);
    for (const t::SpeechLine& line : t::speech_lines()) {
        const std::vector<std::uint8_t> bytes = read_file(dir.path() / "set" / (std::to_string(line.number) + ".PUH"));
        EXPECT_GT(bytes.size(), 100u) << line.number;
        EXPECT_LE(bytes.size(), t::speech_byte_limit(line)) << line.number;
    }
    const std::vector<std::uint8_t> readme = read_file(dir.path() / "set" / "README.TXT");
    EXPECT_NE(std::string(readme.begin(), readme.end()).find("tones instead of speech"), std::string::npos);
}

// A hand-laid WAV: stereo 16-bit, a chunk before "fmt ", and the data size
// left open as a streaming writer leaves it.
TEST(StandinSpeech, ReadsWaveFiles) {
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<std::uint8_t>(v));
        wav.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    wav.insert(wav.end(), {'L', 'I', 'S', 'T'});
    u32(3);
    wav.insert(wav.end(), {1, 2, 3, 0});  // odd chunk, padded
    wav.insert(wav.end(), {'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(2);
    u32(22050);
    u32(22050 * 4);
    u16(4);
    u16(16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    u32(0xFFFFFFFFu);
    for (int v : {1000, 3000, -200, -400, 32767, 32767}) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));

    const auto pcm = t::parse_wav(wav);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->rate, 22050);
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{2000, -300, 32767}));

    std::vector<std::uint8_t> not_pcm = wav;
    not_pcm[12 + 8 + 4 + 8] = 3;  // format 3, floating point
    EXPECT_FALSE(t::parse_wav(not_pcm).has_value());
    EXPECT_FALSE(t::parse_wav(std::vector<std::uint8_t>(wav.begin(), wav.begin() + 11)).has_value());
}

double goertzel(const std::vector<std::int8_t>& x, double frequency, double rate) {
    const double w = 2 * 3.14159265358979323846 * frequency / rate;
    double re = 0;
    double im = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        re += x[i] * std::cos(w * i);
        im += x[i] * std::sin(w * i);
    }
    return std::hypot(re, im) / x.size();
}

// Down to the game's rate the speech keeps its pitch, and what lies above
// the new rate's half is filtered out rather than folded back.
TEST(StandinSpeech, ResamplingKeepsPitchAndFiltersAliases) {
    t::PcmSound pcm;
    pcm.rate = 22050;
    for (int i = 0; i < 22050; ++i) {
        const double s = i / 22050.0;
        pcm.samples.push_back(static_cast<std::int16_t>(9000 * std::sin(2 * 3.14159265358979323846 * 1000 * s) +
                                                        9000 * std::sin(2 * 3.14159265358979323846 * 6000 * s)));
    }
    const double rate = 3579546.0 / 380;
    const std::vector<std::int8_t> out = t::pcm_to_speech_sample(pcm, rate, 112);
    ASSERT_NEAR(static_cast<double>(out.size()), rate, rate * 0.01);
    const double tone = goertzel(out, 1000, rate);
    const double alias = goertzel(out, rate - 6000, rate);
    EXPECT_GT(tone, 30.0);
    EXPECT_LT(alias, tone * 0.05);
    int peak = 0;
    for (std::int8_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_EQ(peak, 112);
}

TEST(StandinSpeech, SilenceIsTrimmed) {
    t::PcmSound pcm;
    pcm.rate = 22050;
    pcm.samples.assign(22050, 0);
    for (int i = 0; i < 2205; ++i) pcm.samples[11025 + i] = static_cast<std::int16_t>(i % 20 < 10 ? 8000 : -8000);
    const std::vector<std::int8_t> out = t::pcm_to_speech_sample(pcm, 11025, 100);
    // 0.1 s of sound and 5 ms of lead on each side, at half the rate.
    EXPECT_NEAR(static_cast<double>(out.size()), 1102 + 2 * 55, 8);
    EXPECT_TRUE(t::pcm_to_speech_sample(t::PcmSound{22050, std::vector<std::int16_t>(500, 0)}, 11025, 100).empty());
}

}  // namespace
}  // namespace molverik
