// The ride loop: answers, clicks, Esc, the late penalty, the ride scene and the end of a game, played on the scripted platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dosdata/pictures.h"
#include "game/game_fixture.h"
#include "game/game_flow.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "game/ride.h"
#include "game/stage.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/mod_player.h"
#include "sound/voice.h"
#include "support/seed_plan.h"

namespace molverik::testing {
namespace {

// Code 1 stands for no region. The first row of cases walks round region 12: x 511 and 595 and y
// 140 and 177 still give 12, while 510, 596, 139 and 178 already give 1. Points off the screen,
// such as x -5 or 700, must give 1 as well.
TEST(MapRegions, BordersBelongToNoRegion) {
    struct Case {
        int x, y, code;
    };
    const Case cases[] = {
        {553, 158, 12}, {510, 158, 1},  {596, 158, 1},  {553, 139, 1}, {553, 178, 1}, {511, 140, 12},
        {595, 177, 12}, {100, 160, 19}, {30, 170, 19},  {60, 170, 19}, {20, 120, 18}, {50, 115, 18},
        {37, 120, 18},  {320, 70, 17},  {330, 90, 17},  {320, 80, 17}, {555, 100, 9}, {435, 155, 16},
        {290, 170, 22}, {200, 120, 10}, {430, 110, 15}, {190, 80, 24}, {60, 70, 14},  {560, 30, 21},
        {370, 25, 23},  {230, 12, 20},  {50, 15, 13},   {0, 0, 1},     {639, 199, 1}, {12, 146, 1},
        {68, 191, 1},   {300, 81, 17},  {298, 79, 17},  {384, 81, 1},  {-5, 150, 1},  {700, 150, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(region_code_at(c.x, c.y), c.code) << c.x << ", " << c.y;
}

// The click helpers rest on this: the middle of a destination's region must look up to that same
// code, so no border or other region may lie over it.
TEST(MapRegions, EveryDestinationHasASpotOnTheMap) {
    for (const Destination& d : destinations) {
        bool found = false;
        for (const MapRegion& r : map_regions) {
            if (r.code == d.answer_code) {
                found = true;
                EXPECT_EQ(region_code_at((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2), d.answer_code);
            }
        }
        EXPECT_TRUE(found) << d.sample_name;
        EXPECT_EQ(std::string(d.sample_name), std::to_string(d.answer_code) + ".puh");
    }
}

// Takes the first region with this code. An unknown code gives (0, 0), which lies in no region, so
// a click there counts as a miss and not as an answer.
std::pair<int, int> centre_of(int code) {
    for (const MapRegion& r : map_regions) {
        if (r.code == code) return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    }
    return {0, 0};
}

constexpr std::pair<int, int> outside_every_region{630, 195};

// The first seed from 1 on for which `wanted` holds; it gets a state of its own.
std::uint32_t find_seed(const std::function<bool(std::uint32_t state)>& wanted) {
    // The search ends only when a seed fits, so `wanted` must be able to hold. The last call is
    // the one for the returned seed, so values that a predicate stores through its captures belong
    // to that seed when the search is over.
    for (std::uint32_t seed = 1;; ++seed) {
        if (wanted(seed)) return seed;
    }
}

// Takes the first draw of a ride, made out of 7: 0 gives S6, 1 gives S5 and the other five values,
// 2 to 6, share S2.
const char* opening_voice(std::uint32_t value) { return value == 0 ? "S6" : value == 1 ? "S5" : "S2"; }

// play_game with observers that find the answer windows and the ride scenes
// and answer the end of the game.
class RideTest : public GameTest {
protected:
    // What the game held when an answer window opened. Copies are needed because money, lives and
    // the screen have changed again by the time play() returns and the test looks.
    struct AnswerWindow {
        std::uint32_t frame = 0;  // frame_counter while its first frame is presented
        int expected = 0;
        int money = 0;
        int lives = 0;
        std::array<std::uint8_t, 65536> screen{};  // video memory at that frame
    };

    // The old table must be in place before a game ends and reads it. watch() is registered before
    // the observers of the tests, and several of them count on that: they compare frame_counter
    // with windows_[0].frame in the very frame in which watch() records the window.
    void SetUp() override {
        GameTest::SetUp();
        dir_.write("hiscore.qrd", old_table);
        every_frame([this] { watch(); });
    }

    // Runs in each presented frame and works out from the volume, the picture and the text where
    // the game is. It records that for the checks after the game and types the keys without which
    // the game would not go on.
    void watch() {
        // The voices of a ride play at volume 100; the answer window opens at 190.
        if (channel_volume[0] == 100) in_voices_ = true;
        // Volume 190 lasts for many frames, so a window counts only if the voices at 100 came
        // before it. Clearing in_voices_ makes it one entry a ride.
        if (channel_volume[0] == 190 && in_voices_ && video_mode == video_mode_graphics) {
            in_voices_ = false;
            windows_.push_back({frame_counter, expected_answer, money, lives, video_memory});
            // The size after the push is the ride's number, counted from 1, and this is the number
            // the planned clicks and keys are compared with.
            if (on_window) on_window(static_cast<int>(windows_.size()), frame_counter);
        }
        if (picture_shown() == 'R') {
            // scene_frame_ is still 0 in the first frame of a scene, so each scene adds one start.
            // The counter is raised after that, and observers see the first frame as 1.
            if (scene_frame_ == 0) scene_starts_.push_back(frame_counter);
            ++scene_frame_;
            ++scene_frames_total_;
            // A test that sets on_scene_frame takes over the keys as well and has to end the scene
            // itself. Otherwise a space in the first frame waits in the ring and ends the scene at
            // its first look.
            if (on_scene_frame) {
                on_scene_frame(scene_frame_);
            } else if (scene_frame_ == 1) {
                type_key(' ');
            }
        } else {
            // Any other picture ends the scene, so that the next one counts from 1 again.
            scene_frame_ = 0;
        }
        // Overwritten in each frame of the map, so after the game it holds the map as it was last
        // seen. In a game that ends in ride 2, this shows the bar and the lives that ride 1 left
        // behind.
        if (picture_shown() == 'M') last_map_ = video_memory;
        // The end page stays up for many frames. Without the flag the answer would be typed again
        // in each of them and keys would be left in the ring after the game.
        if (!game_over_answered_ && video_mode == video_mode_text) {
            if (screen_shows("Valitettavasti")) {
                game_over_answered_ = true;
                type_key('k');
                type_key('k');
            } else if (screen_shows("Annapa nimesi!")) {
                game_over_answered_ = true;
                // The name needs Enter (13) to end it, then one key remains to be given. The page
                // without a new entry takes two plain keys instead.
                type_text(player_name);
                type_key(13);
                type_key('k');
            }
        }
    }

    // In the answer window of ride `ride`, `when` frames after it opened.
    void click_in_ride(int ride, std::uint32_t when, std::pair<int, int> at) {
        // The plan runs long after this method has returned, hence the capture by value. `frame`
        // is the one in which the window opened, so `when` = 0 means that very frame.
        planned_.push_back([=](int r, std::uint32_t frame) {
            if (r == ride) script_click(frame + when, at.first, at.second);
        });
    }
    void click_right_answer_in_ride(int ride, std::uint32_t when) {
        // The destination is drawn during the ride, so the right spot can only be looked up when
        // the window opens and not while the test is planning.
        planned_.push_back([=](int r, std::uint32_t frame) {
            if (r == ride) {
                const auto at = centre_of(expected_answer);
                script_click(frame + when, at.first, at.second);
            }
        });
    }
    void click_wrong_answer_in_ride(int ride, std::uint32_t when) {
        planned_.push_back([=](int r, std::uint32_t frame) {
            if (r == ride) {
                // Region 12 is the wrong answer unless it happens to be the right one; then region
                // 19 is clicked.
                const auto at = centre_of(expected_answer == 12 ? 19 : 12);
                script_click(frame + when, at.first, at.second);
            }
        });
    }
    void escape_in_ride(int ride, std::uint32_t when) {
        planned_.push_back([=](int r, std::uint32_t frame) {
            if (r == ride) script_key(frame + when, 27);
        });
    }

    // One game with the clicks and keys planned for it.
    void play() {
        // Only what watch() collects is reset before the game. planned_ must stay, as the test has
        // filled it by now; it is emptied after the game so that a second play() in the same test
        // does not repeat the old plans.
        windows_.clear();
        scene_starts_.clear();
        scene_frames_total_ = 0;
        in_voices_ = false;
        scene_frame_ = 0;
        game_over_answered_ = false;
        // Each plan is called for each ride and compares the number itself, so a ride may have
        // several plans, such as a click and an Esc. A plan for a ride that never comes does
        // nothing.
        on_window = [this](int ride, std::uint32_t frame) {
            for (auto& plan : planned_) plan(ride, frame);
        };
        play_game();
        planned_.clear();
    }

    // Offsets wrap at 64 KB as in the video segment. Row 200 can be read too: (17, 200) is offset
    // 64017, just behind the 64000 visible bytes.
    int pixel_of_last_map(int x, int y) const { return last_map_[static_cast<std::size_t>((x + 320 * y) & 0xFFFF)]; }

    // Six entries of two lines each, a name and its score, with CR LF line ends. The file holds
    // one byte a character, so the letter in the fourth name is written as an escape and not as
    // UTF-8.
    const std::string old_table =
        "Eka\r\n1100\r\nToka\r\n1000\r\nKolmas\r\n900\r\nNelj\x84s\r\n800\r\nViides\r\n700\r\nKuudes\r\n600\r\n";
    std::string player_name = "Uusi";
    // Set by play() itself, so a test plans its clicks with the helpers above and does not assign
    // this.
    std::function<void(int ride, std::uint32_t frame)> on_window;
    std::function<void(std::uint32_t scene_frame)> on_scene_frame;
    std::vector<AnswerWindow> windows_;
    std::vector<std::uint32_t> scene_starts_;
    // Runs on over all scenes of a game, while scene_frame_ starts again with each one.
    std::uint32_t scene_frames_total_ = 0;
    std::array<std::uint8_t, 65536> last_map_{};

private:
    std::vector<std::function<void(int, std::uint32_t)>> planned_;
    bool in_voices_ = false;
    std::uint32_t scene_frame_ = 0;
    bool game_over_answered_ = false;
};

TEST_F(RideTest, ARightAnswerGrowsTheBarByTheDrawnGainWithOneCoinMore) {
    std::uint32_t gain = 0;
    std::uint32_t voice = 0;
    std::uint32_t destination = 0;
    // Repeats the game's draws in their order: voice, destination and gain of ride 1, voice and
    // destination of ride 2, then the score and the draw for the table, where 0 means no entry.
    // One draw too many or too few would shift all that follow. A gain of at least 3 makes the
    // growth of the bar plain to see.
    rand_seed = find_seed([&](std::uint32_t s) {
        voice = draw(s, 7);
        destination = draw(s, 15);
        gain = draw(s, 14) + 1;
        draw(s, 7);
        draw(s, 15);
        draw(s, 1000);
        return gain >= 3 && draw(s, 2) == 0;
    });
    click_right_answer_in_ride(1, 1);
    escape_in_ride(2, 0);
    play();

    ASSERT_EQ(windows_.size(), 2u);
    EXPECT_EQ(windows_[0].expected, destinations[destination].answer_code);
    // A game starts with 10 coins. With a gain of 3 the second window must see 13.
    EXPECT_EQ(windows_[1].money, 10 + static_cast<int>(gain));
    EXPECT_EQ(windows_[1].lives, 3);
    ASSERT_EQ(scene_starts_.size(), 1u);

    // The bar at the second ride: columns 37 to 47 + gain.
    for (int y = 192; y <= 199; ++y) {
        // The bar is one column wider than the money: 10 coins fill columns 37 to 47, which is 11
        // columns. After a gain of 3 it ends at column 50, and 51 is still background.
        for (int x = 37; x <= 47 + static_cast<int>(gain); ++x)
            ASSERT_EQ(pixel_of_last_map(x, y), 12) << x << ", " << y;
        EXPECT_EQ(pixel_of_last_map(48 + static_cast<int>(gain), y), map_background);
        EXPECT_EQ(pixel_of_last_map(36, y), map_background);
    }
    const std::vector<std::string> names = sound_names();
    ASSERT_GE(names.size(), 5u);
    const std::vector<std::string> ride_one(names.begin(), names.begin() + 5);
    EXPECT_EQ(ride_one, (std::vector<std::string>{opening_voice(voice),
                                                  "S" + std::to_string(destinations[destination].answer_code), "I4",
                                                  "S8", "I12"}));
    // The last column of the old bar is painted again with the new ones, and each painted column
    // gives a coin, so a gain of 3 sounds four times.
    EXPECT_EQ(count_sounds("I12"), static_cast<int>(gain) + 1);
    EXPECT_EQ(count_sounds("S11"), 0);
}

TEST_F(RideTest, AWrongAnswerCoversALifeSquare) {
    rand_seed = 77;
    click_wrong_answer_in_ride(1, 3);
    escape_in_ride(2, 0);
    play();
    ASSERT_EQ(windows_.size(), 2u);
    EXPECT_EQ(windows_[1].lives, 2);
    EXPECT_EQ(windows_[1].money, 10);
    // Three squares of ten columns each lie side by side from 222 to 251. Lives go from the right:
    // after the first loss 242 to 251 are covered in colour 31 and the other two keep their
    // colour.
    for (int y = 177; y <= 186; ++y) {
        for (int x = 222; x <= 251; ++x) {
            ASSERT_EQ(pixel_of_last_map(x, y), x >= 242 ? 31 : map_life_colour) << x << ", " << y;
        }
    }
    EXPECT_EQ(count_sounds("S11"), 1);
    EXPECT_EQ(count_sounds("S8"), 0);
    EXPECT_EQ(count_sounds("I14"), 1);
    EXPECT_EQ(count_sounds("I12"), 0) << "the bar is redrawn without a change";
}

TEST_F(RideTest, AMissKeepsTheWindowOpenAndCountsAsWrongWhenItRunsOut) {
    rand_seed = 5;
    click_in_ride(1, 1, outside_every_region);
    escape_in_ride(2, 0);
    play();
    ASSERT_EQ(windows_.size(), 2u);
    ASSERT_EQ(scene_starts_.size(), 1u);
    // Had the miss ended the window as an answer does, the scene would have come at about frame 2.
    EXPECT_EQ(scene_starts_[0] - windows_[0].frame, 349u) << "the whole window runs after a miss";
    EXPECT_EQ(windows_[1].lives, 2);
    EXPECT_EQ(count_sounds("S11"), 1);
    EXPECT_EQ(count_sounds("S7"), 0) << "no late penalty after a click";
}

TEST_F(RideTest, AClickOnARegionEndsTheWindowAfterItsStep) {
    rand_seed = 5;
    click_right_answer_in_ride(1, 20);
    escape_in_ride(2, 0);
    play();
    ASSERT_EQ(scene_starts_.size(), 1u);
    // The click is seen at the step after the frame it came in.
    EXPECT_EQ(scene_starts_[0] - windows_[0].frame, 21u);
}

// Outcomes for a game that starts with 10 coins. At most 10 can be taken, and one column more than
// the money taken is covered, each with a coin: penalty 6 leaves 4 with 7 sounds, penalty 25
// leaves 0 with 11.
struct PenaltyCase {
    std::uint32_t penalty;  // 6..25
    int money_after;
    int coins;
};

class LatePenalty : public RideTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(LatePenalty, TakesMoneyColumnByColumnButNeverBelowZero) {
    const PenaltyCase c = GetParam();
    std::uint32_t second_penalty = 0;
    // A ride without a click draws its penalty where a right answer would draw its gain. Two such
    // rides pass and the third ends by Esc, so only its voice and destination come before the
    // score.
    rand_seed = find_seed([&](std::uint32_t s) {
        draw(s, 7);
        draw(s, 15);
        if (draw(s, 20) + 6 != c.penalty) return false;
        draw(s, 7);
        draw(s, 15);
        second_penalty = draw(s, 20) + 6;
        draw(s, 7);
        draw(s, 15);
        draw(s, 1000);
        return draw(s, 2) == 0;
    });
    escape_in_ride(3, 0);
    play();
    ASSERT_EQ(windows_.size(), 3u);
    // A window that runs out without a click leads straight to the next ride, with no ride scene
    // between them.
    EXPECT_TRUE(scene_starts_.empty());
    EXPECT_EQ(windows_[1].money, c.money_after);
    EXPECT_EQ(windows_[1].lives, 3) << "no life is lost without a click";
    EXPECT_EQ(windows_[2].lives, 3);
    // The second penalty follows the same rule with what is left: 4 coins and a penalty of 15 give
    // min(4, 15) + 1 = 5 sounds and no money.
    const int second_coins = std::min(c.money_after, static_cast<int>(second_penalty)) + 1;
    EXPECT_EQ(windows_[2].money, std::max(c.money_after - static_cast<int>(second_penalty), 0));
    EXPECT_EQ(count_sounds("S7"), 2);
    EXPECT_EQ(count_sounds("I12"), c.coins + second_coins);
    // At the second ride: the columns from 47 down to 47 - penalty are covered.
    const int covered_to = std::max(47 - static_cast<int>(c.penalty), 37);
    // With penalty 6, columns 37 to 40 keep colour 12 and 41 to 47 are covered, seven in all. With
    // 25 the limit would be column 22, so it is held at 37 and the whole bar is covered. Column 48
    // was never part of the bar.
    for (int x = 37; x <= 48; ++x) {
        const int expected = x > 47 ? map_background : x >= covered_to ? 31 : 12;
        for (int y = 192; y <= 199; ++y) {
            EXPECT_EQ(windows_[1].screen[static_cast<std::size_t>(x + 320 * y)], expected) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Penalties, LatePenalty,
                         ::testing::Values(PenaltyCase{6, 4, 7}, PenaltyCase{9, 1, 10}, PenaltyCase{10, 0, 11},
                                           PenaltyCase{25, 0, 11}));

TEST_F(RideTest, AtMoneyZeroTheSingleFirstColumnIsPaintedOnce) {
    rand_seed = find_seed([](std::uint32_t s) {
        draw(s, 7);
        draw(s, 15);
        // The first penalty must be 10 or more, so that it takes all the money and the second one
        // finds nothing to take.
        if (draw(s, 20) + 6 < 10) return false;
        draw(s, 7);
        draw(s, 15);
        draw(s, 20);
        draw(s, 7);
        draw(s, 15);
        draw(s, 1000);
        return draw(s, 2) == 0;
    });
    std::vector<int> first_column;
    // Looks at the first column in each map frame between the second and the third window, the
    // time in which the second penalty is drawn. Colour 12 in a single frame would mean that the
    // empty bar had been painted anew before it was covered.
    every_frame([&] {
        if (windows_.size() == 2 && picture_shown() == 'M') first_column.push_back(get_pixel(37, 192));
    });
    escape_in_ride(3, 0);
    play();
    ASSERT_EQ(windows_.size(), 3u);
    EXPECT_EQ(windows_[1].money, 0);
    EXPECT_EQ(windows_[2].money, 0);
    // One coin for the one column, after the 11 of the first penalty.
    EXPECT_EQ(count_sounds("I12"), 12);
    ASSERT_FALSE(first_column.empty());
    for (int colour : first_column) EXPECT_EQ(colour, 31);
}

// Esc can meet a window in three states: untouched, after a miss, or with a right click just made.
// `verdict` names the voice that must still be heard, and is empty if there is none.
struct EscapeCase {
    const char* what;
    int click;  // 0 none, 1 outside every region, 2 the right spot
    std::uint32_t click_at;
    std::uint32_t escape_at;
    bool scene;
    const char* verdict;
    int lives_after;
};

class EscapeInTheWindow : public RideTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeInTheWindow, EndsTheGame) {
    const EscapeCase c = GetParam();
    std::uint32_t score_draw = 0;
    rand_seed = find_seed([&](std::uint32_t s) {
        draw(s, 7);
        draw(s, 15);
        // Only a right answer draws a gain. The other two cases go from the destination straight
        // to the score, so the draw must be left out for them or the expected score would be
        // wrong.
        if (c.click == 2) draw(s, 14);
        score_draw = draw(s, 1000);
        return draw(s, 2) == 0;
    });
    if (c.click == 1) click_in_ride(1, c.click_at, outside_every_region);
    if (c.click == 2) click_right_answer_in_ride(1, c.click_at);
    escape_in_ride(1, c.escape_at);
    play();
    EXPECT_EQ(windows_.size(), 1u) << "no second ride";
    EXPECT_EQ(scene_starts_.size(), c.scene ? 1u : 0u);
    EXPECT_EQ(count_sounds("S8"), std::string(c.verdict) == "S8" ? 1 : 0);
    EXPECT_EQ(count_sounds("S11"), std::string(c.verdict) == "S11" ? 1 : 0);
    EXPECT_EQ(count_sounds("S7"), 0) << "no late penalty after Esc";
    // Esc takes all lives at once, which leaves 0. After a miss the wrong verdict still follows
    // and takes one more, hence -1.
    EXPECT_EQ(lives, c.lives_after);
    EXPECT_EQ(score, 200 + static_cast<int>(score_draw));
    const std::vector<std::string> names = sound_names();
    ASSERT_GE(names.size(), 2u);
    const std::vector<std::string> last_two(names.end() - 2, names.end());
    EXPECT_EQ(last_two, (std::vector<std::string>{"I4", "I4"})) << "the game-over sounds";
    if (c.lives_after < 0) {
        // One column from each of the three squares is enough to show that all of them are
        // covered.
        for (int x : {222, 232, 242}) EXPECT_EQ(pixel_of_last_map(x, 180), 31);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapeInTheWindow,
                         ::testing::Values(EscapeCase{"before any click", 0, 0, 5, false, "", 0},
                                           EscapeCase{"after a miss", 1, 1, 10, true, "S11", -1},
                                           EscapeCase{"in the step of a right click", 2, 3, 4, true, "S8", 0}),
                         [](const auto& info) {
                             return std::string(info.param.click == 0   ? "BeforeAnyClick"
                                                : info.param.click == 1 ? "AfterAMiss"
                                                                        : "WithARightClick");
                         });

// An ordinary key or Enter is lost, so ride 1 runs out with a penalty and ride 2 comes. Esc (27)
// ends the game in ride 1, before any penalty.
struct VoiceKeyCase {
    std::uint8_t key;
    std::size_t rides;
    int late_penalties;
};

class KeyDuringTheVoices : public RideTest, public ::testing::WithParamInterface<VoiceKeyCase> {};

TEST_P(KeyDuringTheVoices, WaitsForTheAnswerWindowWhichDropsAllButEsc) {
    const VoiceKeyCase c = GetParam();
    rand_seed = 3;
    std::vector<bool> ring_empty;
    every_frame([&] {
        if (frame_counter == 30) type_key(c.key);
        // Two samples: the frame in which the window opens, with the key still in the ring, and
        // the next one, when it is gone. This works because watch() has stored windows_[0] earlier
        // in the same frame.
        if (!windows_.empty() && frame_counter <= windows_[0].frame + 1) ring_empty.push_back(key_head == key_tail);
    });
    escape_in_ride(2, 0);
    play();
    EXPECT_EQ(windows_.size(), c.rides);
    EXPECT_EQ(count_sounds("S7"), c.late_penalties);
    ASSERT_EQ(ring_empty.size(), 2u);
    EXPECT_FALSE(ring_empty[0]) << "the key waits through the voices";
    EXPECT_TRUE(ring_empty[1]) << "and the answer window takes it";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDuringTheVoices,
                         ::testing::Values(VoiceKeyCase{'x', 2, 1}, VoiceKeyCase{13, 2, 1}, VoiceKeyCase{27, 1, 0}));

TEST_F(RideTest, WithoutASoundCardTheWindowOpensRightAfterTheDestination) {
    for (int device : {7, 255}) {
        SCOPED_TRACE(device);
        windows_.clear();
        sound_device = device;
        rand_seed = 11;
        // The draws are followed on a copy, as draw() moves the state it is given and rand_seed
        // must still be 11 when the game starts.
        std::uint32_t s = 11;
        const std::uint32_t voice = draw(s, 7);
        const Destination& d = destinations[draw(s, 15)];
        // With device 7 the voices are waited for by fixed frame counts. For opening voice 0 that
        // is 110 + 107 + the destination's own wait; with device 255 only the 110 remain.
        const int voice_wait = voice == 0 ? 107 : voice == 1 ? 71 : 41;
        escape_in_ride(1, 0);
        // frame_counter runs on from the first device to the second, so the time is measured from
        // here.
        const std::uint32_t start = frame_counter;
        play();
        ASSERT_FALSE(windows_.empty());
        // draw_lives, then 50 frames before and 50 after the opening voice.
        const std::uint32_t expected = 110 + (device == 255 ? 0 : voice_wait + d.wait_frames);
        EXPECT_EQ(windows_[0].frame - start, expected);
        key_head = key_tail = 0;
    }
}

struct SceneCase {
    std::uint32_t key_at;  // scene frame in which the key comes
    std::uint32_t frames;  // frames the ride picture shows, with the 10 after the key and the 50 of the verdict
    int car_sounds;
};

class RideSceneLength : public RideTest, public ::testing::WithParamInterface<SceneCase> {};

// The scene looks for a key at frames 49, 98, 147 and so on. A key in frame 49 is still in time
// for that look, but one in frame 50 waits until 98. The car sounds once for each stretch of 49
// frames begun.
TEST_P(RideSceneLength, TheKeyIsLookedAtEvery49Frames) {
    const SceneCase c = GetParam();
    rand_seed = 5;
    on_scene_frame = [&](std::uint32_t scene_frame) {
        if (scene_frame == c.key_at) type_key(' ');
    };
    click_right_answer_in_ride(1, 1);
    escape_in_ride(2, 0);
    play();
    EXPECT_EQ(scene_frames_total_, c.frames);
    EXPECT_EQ(count_sounds("I4"), c.car_sounds + 2);  // and the two of the game over
    EXPECT_EQ(key_head, key_tail);
}

INSTANTIATE_TEST_SUITE_P(Keys, RideSceneLength,
                         ::testing::Values(SceneCase{1, 49 + 60, 1}, SceneCase{49, 49 + 60, 1},
                                           SceneCase{50, 98 + 60, 2}, SceneCase{100, 147 + 60, 3}));

// The car strip is drawn one row below where it was copied, without
// clipping and without erasing: past column 319 it comes out one row lower
// at the left edge, and its two rightmost columns smear behind it.
TEST_F(RideTest, TheCarStripWrapsAndSmearsAsInTheDosGame) {
    rand_seed = 5;
    std::vector<std::string> faults;
    // Runs for thousands of pixels inside the frame observer, so faults are gathered and reported
    // after the game, and no more than ten are kept.
    auto check = [&](bool ok, const std::string& what) {
        if (!ok && faults.size() < 10) faults.push_back(what);
    };
    on_scene_frame = [&](std::uint32_t scene_frame) {
        if (scene_frame == 1) {
            // Drawn at (258, 178).
            for (int r = 0; r < 23; ++r) {
                // The strip is 63 columns wide. From x 258, columns 0 to 61 reach x 319; column 62
                // would be x 320, which in linear memory is x 0 of the next row.
                for (int c = 0; c <= 61; ++c) {
                    check(video_memory[static_cast<std::size_t>(258 + c + 320 * (178 + r))] == test_strip_pixel(r, c),
                          "frame 1 strip r" + std::to_string(r) + " c" + std::to_string(c));
                }
                check(video_memory[static_cast<std::size_t>(320 * (179 + r))] == test_strip_pixel(r, 62),
                      "frame 1 wrapped column, r" + std::to_string(r));
                // From row 200 on the address lies in hidden memory, where the background of the
                // picture is not to be expected.
                if (179 + r < 200) {
                    check(video_memory[static_cast<std::size_t>(1 + 320 * (179 + r))] == ride_background,
                          "frame 1 column 1 untouched, r" + std::to_string(r));
                }
            }
            check(video_memory[64000 + 258] == test_strip_pixel(22, 0), "the last row lands in hidden memory");
            check(get_pixel(258, 177) == test_strip_pixel(0, 11), "row 177 keeps the picture");
        }
        if (scene_frame == 49) {
            // Drawn last at (162, 178); behind it columns 61 and 62 repeat.
            for (int r = 0; r < 22; ++r) {
                // The car moves two columns to the left a frame: 258 - 2 * 48 = 162 in frame 49,
                // so its body covers 162 to 224. Each earlier frame left its last two columns
                // uncovered, column 61 on odd x and 62 on even x.
                for (int x = 225; x <= 319; ++x) {
                    check(get_pixel(x, 178 + r) == test_strip_pixel(r, x % 2 == 1 ? 61 : 62),
                          "smear r" + std::to_string(r) + " x" + std::to_string(x));
                }
            }
        }
        if (scene_frame == 131) {
            // Past the left edge the car restarts at x 320: wholly one row lower.
            for (int r = 0; r < 21; ++r) {
                for (int c = 0; c < 63; ++c) {
                    check(get_pixel(c, 179 + r) == test_strip_pixel(r, c),
                          "frame 131 r" + std::to_string(r) + " c" + std::to_string(c));
                }
            }
            // car_x has already been moved on for the next frame, 320 - 2.
            check(car_x == 318, "car_x after the restart");
        }
        // The key is first seen at the look in frame 147, which leaves time for frame 131 and
        // gives the total checked below.
        if (scene_frame == 140) type_key(' ');
    };
    click_right_answer_in_ride(1, 1);
    escape_in_ride(2, 0);
    play();
    EXPECT_EQ(scene_frames_total_, 147u + 60u);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST_F(RideTest, TheMoneyBarOfUpdateStopsAtTheRightEdge) {
    show_picture(map_picture);
    // 300 coins would end the bar at column 337. Here it stops at 319, so nothing may turn up at
    // the left edge one row lower.
    money = 300;
    money_change = 0;
    update_money_bar();
    EXPECT_EQ(get_pixel(319, 192), 12);
    EXPECT_EQ(get_pixel(0, 193), map_background);
    EXPECT_EQ(money, 300);

    // 280 coins end at column 317, and 5 more reach 322. That is six columns from the old last one
    // on, so six coins sound although only 317 to 319 are on the screen. The first call had no
    // change and added no sound to this count.
    money = 280;
    money_change = 5;
    update_money_bar();
    EXPECT_EQ(count_sounds("I12"), 6) << "a coin for every column, drawn or not";
    EXPECT_EQ(get_pixel(319, 199), 12);
    EXPECT_EQ(get_pixel(0, 193), map_background);
    EXPECT_EQ(money, 285);
    EXPECT_EQ(money_change, 0);
}

TEST_F(RideTest, TheLatePenaltyRedrawRunsPastTheRightEdge) {
    std::uint32_t penalty = 0;
    rand_seed = find_seed([&](std::uint32_t s) {
        draw(s, 7);
        draw(s, 15);
        penalty = draw(s, 20) + 6;
        // A penalty of at most 10 covers no column before 327, so 320 to 326 stay in colour 12 and
        // both colours can be checked beyond the edge.
        return penalty <= 10;
    });
    // As if the player had earned 300 before this ride.
    every_frame([&] {
        // Set in the frame in which the window opens, so the money is there before the window runs
        // out and the penalty is worked out from it.
        if (windows_.size() == 1 && frame_counter == windows_[0].frame) money = 300;
    });
    escape_in_ride(2, 0);
    play();
    ASSERT_EQ(windows_.size(), 2u);
    EXPECT_EQ(windows_[1].money, 300 - static_cast<int>(penalty));
    // Columns 320..337 land at 0..17 one row lower; the covered ones are the
    // last penalty + 1 of them.
    const int first_covered = 337 - static_cast<int>(penalty);
    for (int x = 320; x <= 337; ++x) {
        // With penalty 6, columns 331 to 337 are covered, which are x 11 to 17 on the screen. Row
        // 199 of the bar comes out in row 200, in hidden memory.
        for (int y = 192; y <= 199; ++y) {
            EXPECT_EQ(pixel_of_last_map(x - 320, y + 1), x >= first_covered ? 31 : 12) << x << ", " << y;
        }
    }
    EXPECT_EQ(pixel_of_last_map(18, 193), map_background);
}

struct GameOverCase {
    const char* what;
    bool entry;
};

class GameOver : public RideTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOver, ShowsTheChanceScoreAndMaybeTakesANewEntry) {
    const GameOverCase c = GetParam();
    std::uint32_t score_draw = 0;
    std::uint32_t place = 0;
    // Whether the score enters the table and at which place is drawn and not compared. Place 3 is
    // asked for so that the expected file below is fixed; without an entry the place does not
    // matter.
    rand_seed = find_seed([&](std::uint32_t s) {
        draw(s, 7);
        draw(s, 15);
        score_draw = draw(s, 1000);
        if ((draw(s, 2) == 1) != c.entry) return false;
        place = draw(s, 6) + 1;
        return !c.entry || place == 3;
    });
    std::string score_screen;
    every_frame([&] {
        // Keeps the page of the first frame that shows it, since the table replaces it once the
        // keys typed by watch() are taken.
        if (score_screen.empty() && video_mode == video_mode_text && screen_shows("Valitettavasti")) {
            score_screen = screen_text();
        }
        if (score_screen.empty() && video_mode == video_mode_text && screen_shows("Annapa nimesi!")) {
            score_screen = screen_text();
        }
    });
    escape_in_ride(1, 0);
    play();
    const std::string score_text = std::to_string(200 + score_draw);
    EXPECT_EQ(score, 200 + static_cast<int>(score_draw));
    EXPECT_EQ(order_pos, 32) << "the music goes back to the title's position";
    ASSERT_FALSE(score_screen.empty());
    // A row of the screen text is 80 characters and a line end, so row n, counted from 0, starts
    // at 81 * n. The offsets hold in bytes because the rows read this way have no letters outside
    // ASCII before them.
    EXPECT_EQ(score_screen.substr(0, 81), std::string(80, ' ') + "\n");
    EXPECT_EQ(score_screen.substr(81, 59), "Pisteesi suhteutettuna peliaikaasi ja rahankeruuseesi on...");
    const std::string shown_score = score_screen.substr(2 * 81, score_text.size());
    EXPECT_EQ(shown_score, score_text);
    const std::vector<std::uint8_t> file = read_file(dir_.path() / "hiscore.qrd");
    const std::string bytes(file.begin(), file.end());
    if (c.entry) {
        EXPECT_NE(score_screen.find("Onneksi olkoon! Olet päässyt parhaiden pelaajien joukkoon."), std::string::npos);
        // The new entry goes in third, the ones below move down and the sixth falls out. The score
        // is written as drawn, even if it does not fit between its neighbours.
        EXPECT_EQ(bytes, "Eka\r\n1100\r\nToka\r\n1000\r\nUusi\r\n" + score_text +
                             "\r\nKolmas\r\n900\r\nNelj\x84s\r\n800\r\nViides\r\n700\r\n");
    } else {
        EXPECT_NE(score_screen.find("Valitettavasti et päässyt parhaiden pelaajien joukkoon."), std::string::npos);
        EXPECT_NE(score_screen.find("Sinusta ei ole invakuskiksi. Sinusta tulee taas invaliidi."), std::string::npos);
        EXPECT_EQ(bytes, old_table);
    }
    EXPECT_TRUE(screen_shows("Maailman parhaat invakuskit:")) << "the table is shown at the end";
    EXPECT_EQ(key_head, key_tail);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOver,
                         ::testing::Values(GameOverCase{"NoEntry", false}, GameOverCase{"NewEntry", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The seeds that the end-to-end tests play come from a model of the game's
// draws: the game, given such a seed and played as planned, must play out so.
TEST_F(RideTest, SeedsFoundForAPlanOfGamesPlayThemSo) {
    const auto [hotel_x, hotel_y] = centre_of(21);
    EXPECT_EQ(destinations[hotel_destination].answer_code, region_code_at(hotel_x, hotel_y));
    // Formatting off: one run of games a row.
    // clang-format off
    const std::vector<std::vector<std::string>> runs = {
        {"e+"}, {"e-"}, {"he+"}, {"he-"}, {"e+6"}, {"hhh-"}, {"hhhhh+1"},
        {"e+12345", "e+"}, {"e-", "he+3", "e-"},
    };
    // clang-format on
    int games = 0;
    // A plan has a letter for each ride, e for Esc and h for a click on the hotel, then + or - for
    // entry or none, and after a + the places allowed. In "hhh-" all three clicks must be wrong,
    // as nothing else ends that game. The seed is set once a run, so later games go on from the
    // state the earlier ones left.
    for (const std::vector<std::string>& run : runs) {
        const std::uint32_t seed = find_plan_seed(run);
        ASSERT_NE(seed, 0u) << run[0];
        rand_seed = seed;
        for (std::size_t g = 0; g < run.size(); ++g) {
            const std::string& plan = run[g];
            SCOPED_TRACE("seed " + std::to_string(seed) + ", game " + std::to_string(g + 1) + ": " + plan);
            const std::vector<std::uint8_t> before = read_file(dir_.path() / "hiscore.qrd");
            // The position of the first other character is the number of rides: 5 for "hhhhh+1".
            const std::size_t rides = plan.find_first_not_of("he");
            for (std::size_t ride = 0; ride < rides; ++ride) {
                if (plan[ride] == 'e') {
                    escape_in_ride(static_cast<int>(ride) + 1, 5);
                } else {
                    click_in_ride(static_cast<int>(ride) + 1, 5, {hotel_x, hotel_y});
                }
            }
            // A name of its own for each game, so that the search in the table cannot find the
            // entry of an earlier one.
            player_name = "Kuski" + std::to_string(++games);
            key_head = key_tail = 0;
            play();
            EXPECT_EQ(windows_.size(), rides);
            const std::vector<std::uint8_t> after = read_file(dir_.path() / "hiscore.qrd");
            if (plan[rides] == '-') {
                EXPECT_EQ(after, before) << "the game its seed keeps out of the table changed it";
                continue;
            }
            const std::string table(after.begin(), after.end());
            // The place comes from the line ends before the name, two for each entry: with two
            // entries ahead there are four, and '1' + 4 / 2 is '3'.
            const std::size_t at = table.find(player_name + "\r\n");
            ASSERT_NE(at, std::string::npos) << table;
            const auto place =
                static_cast<char>('1' + std::count(table.begin(), table.begin() + static_cast<long>(at), '\n') / 2);
            // A plan with no digits after the + accepts any place.
            if (rides + 1 < plan.size()) EXPECT_NE(plan.find(place, rides + 1), std::string::npos) << "place " << place;
        }
    }
}

// The score is drawn, not earned: the same state of the generator at the end
// gives the same score whatever the money.
TEST_F(RideTest, TheScoreIgnoresTheMoney) {
    std::vector<int> scores;
    for (int boosted : {0, 250}) {
        rand_seed = 4321;
        windows_.clear();
        key_head = key_tail = 0;
        // `boosted` is captured by value because the observer stays registered after this pass of
        // the loop has ended. The one from the first pass holds 0 and so leaves the money of the
        // second game alone.
        every_frame([&, boosted] {
            if (!windows_.empty() && frame_counter == windows_[0].frame && boosted != 0) money = boosted;
        });
        escape_in_ride(1, 0);
        play();
        scores.push_back(score);
    }
    EXPECT_EQ(scores[0], scores[1]);
}

TEST_F(RideTest, TheGameShowsTheMapWithThePointerAndPlaysAtOrderOne) {
    rand_seed = 5;
    std::vector<int> seen_orders;
    bool pointer_shown_in_window = false;
    every_frame([&] {
        // Only deviations are stored, so an empty list at the end means that each map frame played
        // at order 1.
        if (picture_shown() == 'M' && order_pos != 1) seen_orders.push_back(order_pos);
        // A level of 0 or more means that the pointer is shown; it is read in the frame in which
        // the window opens.
        if (windows_.size() == 1 && frame_counter == windows_[0].frame)
            pointer_shown_in_window = mouse_pointer_level >= 0;
    });
    escape_in_ride(1, 0);
    play();
    EXPECT_TRUE(seen_orders.empty());
    EXPECT_TRUE(pointer_shown_in_window);
}

}  // namespace
}  // namespace molverik::testing
