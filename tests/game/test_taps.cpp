// The whole game with taps alone, and taps that give nothing where the program waits for nothing.
#include <gtest/gtest.h>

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

// Tapped in every frame, wherever the program waits for nothing: no key ever
// comes of it, and the mouse button stays up, so a tap in the voices or in
// the ride scene's first frames is lost rather than kept for later.
TEST_F(Taps, GiveNothingWhereNothingIsWaitedFor) {
    every_frame_lift();
    int keys_given = 0;
    int rides = 0;
    every_frame([&] {
        if (lift_) return;
        const InputWait wait = input_wait();
        if (wait == InputWait::none) {
            const std::int32_t tail = key_tail;
            EXPECT_EQ(tap_down(100 + rides, 50), TapResult::nothing);
            EXPECT_EQ(key_tail, tail);
            EXPECT_FALSE(mouse_left_down);
            tap_up();
            return;
        }
        if (!key_ring_empty() || script_pending() != 0) return;
        if (wait == InputWait::mouse) {
            // Esc on the third answer window ends the game.
            if (++rides == 3) {
                type_key(27);
            } else {
                tap(564, 35);
            }
        } else if (wait == InputWait::line) {
            type_key(13);
        } else {
            ++keys_given;
            tap(320, screen_shows("ALOITA PELI") ? row_y(rides < 3 ? 8 : 14) : 100);
        }
    });
    run_game();
    EXPECT_GE(rides, 3);
    EXPECT_GT(keys_given, 3);
    EXPECT_TRUE(screen_shows("Quombix on maailman paras!"));
}

}  // namespace
}  // namespace molverik::testing
