// The whole game with taps alone, and taps that give nothing where the program waits for nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_flow.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"
#include "pc/touch.h"
#include "pc/video.h"
#include "support/scripted_platform.h"

namespace molverik::testing {
namespace {

// The mouse's y of the middle of a text row (1-based, as the game places text).
int row_y(int row) { return (row - 1) * 8 + 4; }

struct TextRow {
    const char* text;
    int key;
};

// Menu lines as the game writes them, and lines that only look a little like one.
constexpr TextRow text_rows_cases[] = {
    {"                             1   ALOITA PELI", '1'},
    {"                          │  1   ALOITA PELI     │", '1'},
    {"                          │                    │", 0},
    {"1. Sound Blaster", '1'},
    {"6. 22000 Hz", '6'},
    {"4   QUIT", '4'},
    {"                             4   QUIT", '4'},
    {"                                 MOLVERIK    ", 0},
    {"                                                     QUOMBIX     ", 0},
    {"Valitettavasti et päässyt parhaiden pelaajien joukkoon.", 0},
    {" Ennen vanhaan oli kaupungissa", 0},
    {"A  600", 'A'},
    {"", 0},
    {"1.5 litraa", 0},
};

TEST(TapMenuKeys, ALineBeginsWithItsKeyFollowedByTwoBlanksOrADot) {
    for (const TextRow& row : text_rows_cases) {
        clear_screen();
        goto_xy(1, 3);
        write_text(row.text);
        EXPECT_EQ(menu_key_of_row(2), row.key) << '"' << row.text << '"';
    }
    EXPECT_EQ(menu_key_of_row(-1), 0);
    EXPECT_EQ(menu_key_of_row(25), 0);
}

class Taps : public GameTest {
protected:
    // A tap: down in one frame, up in the next.
    void tap(int x, int y) {
        results_.push_back(tap_down(x, y));
        lift_ = true;
    }

    void every_frame_lift() {
        every_frame([this] {
            if (lift_) {
                tap_up();
                lift_ = false;
            }
        });
    }

    bool lift_ = false;
    std::vector<TapResult> results_;
};

// Tapped as a player would: the intro anywhere, the menu's lines, the hotel
// on the map in every answer window and anywhere in every ride scene until
// the game is over, the name typed into the phone's keyboard, the table,
// the story and back, and "4   QUIT". Not one key is typed.
TEST_F(Taps, PlayTheWholeGame) {
    every_frame_lift();
    int games = 0;
    bool story_seen = false;
    bool quit_tapped = false;
    std::string name_prompt;
    bool name_in_table = false;
    every_frame([&] {
        if (lift_ || !key_ring_empty() || script_pending() != 0) return;
        switch (tap_hint()) {
            case TapHint::click: tap(564, 35); break;
            case TapHint::key:
                if (screen_shows("Maailman parhaat") && screen_shows("Kuski ä")) name_in_table = true;
                tap(320, 100);
                break;
            case TapHint::line:
                name_prompt = screen_text();
                type_text("Kuski ä");
                type_key(13);
                break;
            case TapHint::menu:
                if (screen_shows("ALOITA PELI")) {
                    if (games == 0) {
                        ++games;
                        tap(320, row_y(8) + 3);  // low in the row of "1   ALOITA PELI"
                    } else if (!story_seen) {
                        story_seen = true;
                        tap(500, row_y(10));  // right of "2   TAUSTATARINA"
                    } else {
                        quit_tapped = true;
                        tap(250, row_y(15));  // the blank row under "4   QUIT"
                    }
                } else {
                    tap(320, 100);
                }
                break;
            case TapHint::listen:
            case TapHint::wait:
            case TapHint::nothing: break;
        }
    });
    run_game();
    EXPECT_EQ(games, 1);
    EXPECT_TRUE(story_seen);
    EXPECT_TRUE(quit_tapped);
    EXPECT_TRUE(screen_shows("Quombix on maailman paras!"));
    // The game ended with its lives (no Esc can be tapped), and the score
    // either entered the table under the typed name or did not.
    EXPECT_EQ(name_in_table, !name_prompt.empty());
    for (TapResult result : results_)
        EXPECT_NE(result, TapResult::nothing) << "a tap was made only when one was waited for";
}

// Tapped in every frame in which the program waits for nothing, as a player
// who taps before the game looks. A key pressed then would wait in the ring
// for the next look; a tap is kept only where that look takes any key (the
// intro, the ride scene before its first look), one at a time, so both end
// at their first look and never wait. Elsewhere (the voices and verdicts on
// the map and after the ride scene's look, text pages being written) it
// gives nothing, and the hint says why.
TEST_F(Taps, WhileNothingIsWaitedForAreKeptOnlyWhereTheScreenEndsAtAnyKey) {
    struct Frame {
        char picture;  // 'I', 'M', 'R', or 0 on the text screen
        InputWait wait;
        TapHint hint;  // before the tap
        bool kept;
    };
    std::vector<Frame> frames;
    every_frame_lift();
    int rides = 0;
    bool answered = false;  // in this answer window
    every_frame([&] {
        if (lift_) return;
        const InputWait wait = input_wait();
        if (wait != InputWait::mouse) answered = false;
        Frame frame{picture_shown(), wait, tap_hint(), false};
        if (wait == InputWait::none) {
            const std::int32_t tail = key_tail;
            const TapResult result = tap_down(100 + rides, 50);
            tap_up();
            frame.kept = result == TapResult::key;
            EXPECT_EQ(key_tail != tail, frame.kept);
            EXPECT_TRUE(frame.kept || result == TapResult::nothing);
            EXPECT_FALSE(mouse_left_down);
        } else if (key_ring_empty() && script_pending() == 0 && !answered) {
            if (wait == InputWait::mouse) {
                // Esc in the fourth answer window ends the game.
                answered = true;
                if (++rides == 4) {
                    type_key(27);
                } else {
                    tap(564, 35);
                }
            } else if (wait == InputWait::line) {
                type_key(13);
            } else {
                tap(320, screen_shows("ALOITA PELI") ? row_y(rides < 4 ? 8 : 14) : 100);
            }
        }
        frames.push_back(frame);
    });
    run_game();
    ASSERT_EQ(rides, 4);
    EXPECT_TRUE(screen_shows("Quombix on maailman paras!"));

    // The frames of each showing of a picture, or of the text screen.
    std::vector<std::vector<Frame>> runs;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i == 0 || frames[i - 1].picture != frames[i].picture) runs.emplace_back();
        runs.back().push_back(frames[i]);
    }
    int scenes = 0;
    for (const std::vector<Frame>& run : runs) {
        const char picture = run.front().picture;
        int kept = 0;
        for (const Frame& frame : run) kept += frame.kept ? 1 : 0;
        if (picture == 'I' || picture == 'R') {
            ++scenes;
            EXPECT_EQ(kept, 1) << picture << " " << scenes;
            const auto first_none =
                std::find_if(run.begin(), run.end(), [](const Frame& f) { return f.wait == InputWait::none; });
            ASSERT_NE(first_none, run.end());
            EXPECT_TRUE(first_none->kept);
            EXPECT_EQ(first_none->hint, TapHint::key);
            bool looked = false;
            for (auto it = first_none + 1; it != run.end(); ++it) {
                EXPECT_NE(it->wait, InputWait::key) << picture << " " << scenes << " waits for a key";
                // Kept until the look takes it; after that the scene speaks its verdict.
                if (it->hint == TapHint::listen) looked = true;
                EXPECT_EQ(it->hint, looked ? TapHint::listen : TapHint::wait);
            }
            EXPECT_EQ(looked, picture == 'R');
        } else {
            EXPECT_EQ(kept, 0) << (picture ? picture : 'T');
            for (const Frame& frame : run) {
                if (frame.wait == InputWait::none) {
                    EXPECT_EQ(frame.hint, picture == 0 ? TapHint::wait : TapHint::listen);
                }
            }
        }
    }
    // The intro and three ride scenes; the fourth answer window ended the game.
    EXPECT_EQ(scenes, 4);
}

}  // namespace
}  // namespace molverik::testing
