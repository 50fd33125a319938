// The whole game with a gamepad alone, and how the pad moves the pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_fixture.h"
#include "game/game_flow.h"
#include "pc/gamepad.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/overlay.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "support/input_state.h"
#include "support/scripted_platform.h"

namespace molverik::testing {
namespace {

// A player with the pad: what the screen asks for decides what is held in
// this frame, and a button is let go in the frame after it was pressed.
class Gamepad : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gamepad_frame(PadState{}, false);  // no pad held over from a test before
    }
};

// Pushes the stick toward a spot of the mouse's space: fully while far, then
// gently, so that it stops on the spot's column.
PadState toward(int x, int y) {
    PadState pad;
    const auto push = [](int distance, int near) {
        if (distance == 0) return 0;
        const int strength = std::abs(distance) > near ? 32767 : 12000;
        return distance < 0 ? -strength : strength;
    };
    pad.left_x = push(x - mouse_x, 24);
    pad.left_y = push(y - mouse_y, 10);
    return pad;
}

// Played as a player would: A through the intro, the d-pad and A in the
// menu, the stick to the hotel and A in every answer window, A in every
// ride scene until the game is over, the name spelt with the letter picker,
// the table, the story and back, and the d-pad down to "4   QUIT". Not one
// key is typed and the mouse is never touched.
TEST_F(Gamepad, PlayTheWholeGame) {
    int games = 0;
    bool story_seen = false;
    bool quit_chosen = false;
    bool name_in_table = false;
    int clicks = 0;
    const std::string name = "KUSKI";
    std::size_t typed = 0;
    bool pressed_before = false;  // whatever was held last frame is let go first
    // A seed whose game, every ride answered at the hotel, enters the table.
    fixed_seed_given = 1;
    fixed_seed = 2;
    every_frame([&] {
        PadState pad;
        pad.connected = true;
        if (pressed_before) {
            pressed_before = false;
            gamepad_frame(pad, false);
            return;
        }
        switch (input_wait()) {
            case InputWait::mouse:
                pad = toward(564, 35);
                pad.connected = true;
                if (mouse_x / 2 == 564 / 2 && mouse_y == 35) {
                    pad.a = true;
                    ++clicks;
                }
                break;
            case InputWait::line:
                if (typed < name.size()) {
                    const int target = static_cast<int>(std::string(picker_letters).find(name[typed]));
                    const int at = gamepad_picked_letter();
                    if (at == target) {
                        pad.a = true;
                        ++typed;
                    } else if (at >= 0) {
                        (at < target ? pad.right : pad.left) = true;
                    }
                } else {
                    pad.start = true;
                }
                break;
            case InputWait::key:
                if (video_mode == video_mode_graphics) {
                    pad.a = true;
                } else if (screen_shows("ALOITA PELI")) {
                    const int row = gamepad_highlight_row();
                    const int wanted = games == 0 ? 7 : !story_seen ? 9 : 13;  // rows 8, 10 and 14, 1-based
                    if (row == wanted) {
                        pad.a = true;
                        if (games == 0) {
                            ++games;
                        } else if (!story_seen) {
                            story_seen = true;
                        } else {
                            quit_chosen = true;
                        }
                    } else if (row >= 0) {
                        (row < wanted ? pad.down : pad.up) = true;
                    }
                } else {
                    if (screen_shows("Maailman parhaat") && screen_shows("KUSKI")) name_in_table = true;
                    pad.a = true;
                }
                break;
            case InputWait::none: break;
        }
        pressed_before = pad.a || pad.start || pad.up || pad.down || pad.left || pad.right;
        gamepad_frame(pad, false);
    });
    run_game();
    EXPECT_EQ(games, 1);
    EXPECT_TRUE(story_seen);
    EXPECT_TRUE(quit_chosen);
    EXPECT_GT(clicks, 0);
    EXPECT_TRUE(screen_shows("Quombix on maailman paras!"));
    EXPECT_EQ(typed, name.size());
    EXPECT_TRUE(name_in_table);
}

// In the answer window, as the map asks for the mouse every frame.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        reset_keyboard_and_mouse();
        reset_platform();
        gamepad_frame(PadState{}, false);
        set_video_mode(video_mode_graphics);
    }
    void frame(PadState pad) {
        pad.connected = true;
        int x = 0;
        int y = 0;
        mouse_get_pos(&x, &y);
        gamepad_frame(pad, false);
        present_frame();
    }
};

TEST_F(Pointer, AFullPushCrossesTheMapInUnderTwoSeconds) {
    PadState pad;
    pad.left_x = 32767;
    pad.left_y = 32767;
    int frames = 0;
    while ((mouse_x < 639 || mouse_y < 199) && frames < 1000) {
        frame(pad);
        ++frames;
    }
    EXPECT_LT(frames, 140) << "70 frames are a second";
    pad.left_x = -32768;
    pad.left_y = -32768;
    frames = 0;
    while ((mouse_x > 0 || mouse_y > 0) && frames < 1000) {
        frame(pad);
        ++frames;
    }
    EXPECT_LT(frames, 140);
}

TEST_F(Pointer, AGentlePushStopsOnEveryColumn) {
    mouse_set_pos(100, 100);
    PadState pad;
    pad.left_x = 11000;  // a little past the dead zone
    int column = mouse_x / 2;
    int frames_on_column = 0;
    for (int i = 0; i < 400; ++i) {
        frame(pad);
        const int now = mouse_x / 2;
        ASSERT_LE(now - column, 1) << "a column was skipped";
        if (now != column) {
            EXPECT_GT(frames_on_column, 3) << "too fast to stop on column " << column;
            column = now;
            frames_on_column = 0;
        }
        ++frames_on_column;
    }
    EXPECT_GT(column, 55);
    EXPECT_EQ(mouse_y, 100);
    // A press of the d-pad is one column, or one row.
    const int before = mouse_x / 2;
    PadState right;
    right.right = true;
    frame(right);
    frame(PadState{});
    EXPECT_EQ(mouse_x / 2, before + 1);
    PadState down;
    down.down = true;
    frame(down);
    frame(PadState{});
    EXPECT_EQ(mouse_y, 101);
}

TEST_F(Pointer, ABIsEscAndAPadPulledOutLetsGoOfTheButton) {
    mouse_set_pos(300, 80);
    frame(PadState{});
    PadState a;
    a.a = true;
    frame(a);
    EXPECT_TRUE(mouse_left_down);
    EXPECT_TRUE(key_ring_empty());
    gamepad_frame(PadState{}, false);  // pulled out while A is held
    EXPECT_FALSE(mouse_left_down);
    EXPECT_EQ(mouse_x, 300);
    EXPECT_EQ(mouse_y, 80);
    EXPECT_TRUE(key_ring_empty());
    PadState b;
    b.b = true;
    frame(b);
    frame(b);  // held: one Esc
    ASSERT_FALSE(key_ring_empty());
    EXPECT_EQ(take_key(), 27);
    EXPECT_TRUE(key_ring_empty());
}

// The name typed with the letter picker alone: the d-pad to a letter, A
// types it, X erases the last, Start ends the line.
TEST_F(Gamepad, TheLetterPickerTypesAName) {
    const std::string wanted = "KUSKI\x8E";  // the last an "Ä"
    std::string typed;
    bool erased = false;
    bool pressed_before = false;
    every_frame([&] {
        PadState pad;
        pad.connected = true;
        if (!pressed_before && input_wait() == InputWait::line) {
            const int at = gamepad_picked_letter();
            if (typed == "KUSKJ" && !erased) {
                pad.x = true;  // a slip, taken back
                erased = true;
                typed.pop_back();
            } else if (typed.size() == wanted.size()) {
                pad.start = true;
            } else {
                // One slip: a J where the I belongs.
                const char next = typed == "KUSK" && !erased ? 'J' : wanted[typed.size()];
                const int target = static_cast<int>(std::string(picker_letters).find(next));
                if (at == target) {
                    pad.a = true;
                    typed += next;
                } else if (at >= 0) {
                    (at < target ? pad.right : pad.left) = true;
                }
            }
        }
        pressed_before = pad.a || pad.x || pad.start || pad.left || pad.right;
        gamepad_frame(pad, false);
    });
    std::uint8_t line[128] = {};
    read_line(line, 127);
    EXPECT_STREQ(reinterpret_cast<const char*>(line), wanted.c_str());
    EXPECT_TRUE(erased);
    PadState pad;
    pad.connected = true;
    gamepad_frame(pad, false);
    EXPECT_EQ(gamepad_picked_letter(), -1);  // the picker is gone with the line
    EXPECT_FALSE(overlay_shown());
}

}  // namespace
}  // namespace molverik::testing
