// What the emulated PC says the program waits for, frame by frame through a whole game: what a tap and a test may act on.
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
#include "pc/video.h"
#include "support/scripted_platform.h"

namespace molverik::testing {
namespace {

// The screen of a frame, as far as the waits differ between screens.
enum class Screen { intro, text, map, ride };

struct Seen {
    Screen screen;
    InputWait wait;
};

class InputWaits : public GameTest {
protected:
    Screen screen_now() const {
        if (video_mode == video_mode_text) return Screen::text;
        const std::uint8_t corner = get_pixel(0, 0);
        if (corner == intro_background) return Screen::intro;
        return corner == ride_background ? Screen::ride : Screen::map;
    }

    // The waits of consecutive frames of one screen, from its first frame.
    std::vector<InputWait> run_of(Screen screen, std::size_t nth = 0) const {
        std::vector<InputWait> run;
        std::size_t seen_runs = 0;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (frames_[i].screen != screen || (i > 0 && frames_[i - 1].screen == screen)) continue;
            if (seen_runs++ != nth) continue;
            for (std::size_t j = i; j < frames_.size() && frames_[j].screen == screen; ++j)
                run.push_back(frames_[j].wait);
            break;
        }
        return run;
    }

    std::vector<Seen> frames_;
};

// Every answer is given when the program waits for it, and only then: a
// click in the answer window, Space when the ride scene first polls, the
// name when the prompt reads a line, keys on the text screens.
TEST_F(InputWaits, FollowTheGameFromTheIntroToTheFarewell) {
    int rides = 0;
    bool named = false;
    every_frame([&] {
        const InputWait wait = input_wait();
        const Screen screen = screen_now();
        frames_.push_back({screen, wait});
        if (script_pending() != 0 || !key_ring_empty()) return;
        const bool new_wait = frames_.size() < 2 || frames_[frames_.size() - 2].wait != wait;
        if (screen == Screen::map && wait == InputWait::mouse) {
            if (!new_wait) return;
            // The hotel on the first ride; Esc ends the game on the second.
            if (rides++ == 0) {
                script_click(frame_counter + 5, 564, 35);
            } else {
                type_key(27);
            }
        } else if (wait == InputWait::line) {
            type_text("Kuski");
            type_key(13);
            named = true;
        } else if (wait == InputWait::key && screen != Screen::map) {
            if (screen_shows("ALOITA PELI")) {
                type_key(rides == 0 ? '1' : 'q');
            } else {
                type_key(' ');
            }
        }
    });
    run_game();

    // The intro says nothing of a key while it speaks, then waits for one.
    const std::vector<InputWait> intro = run_of(Screen::intro);
    ASSERT_GT(intro.size(), 444u);
    for (std::size_t i = 0; i < 444; ++i) ASSERT_EQ(intro[i], InputWait::none) << "intro frame " << i;
    EXPECT_EQ(intro.back(), InputWait::key);

    // The first ride: the voices wait for nothing, the answer window for
    // the mouse; after the click, the ride scene waits for nothing until
    // its first look at the keyboard, 49 frames on.
    const std::vector<InputWait> map = run_of(Screen::map);
    ASSERT_FALSE(map.empty());
    EXPECT_EQ(map.front(), InputWait::none);
    EXPECT_EQ(map.back(), InputWait::mouse);
    const std::vector<InputWait> ride = run_of(Screen::ride);
    ASSERT_GT(ride.size(), 49u);
    // The window's last look at the mouse still counts for two frames.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(ride[i], InputWait::mouse) << "ride scene frame " << i;
    for (std::size_t i = 2; i < 48; ++i) ASSERT_EQ(ride[i], InputWait::none) << "ride scene frame " << i;
    EXPECT_NE(std::find(ride.begin() + 48, ride.end(), InputWait::key), ride.end());

    // The verdict and the next ride's voices, on the map again, wait for
    // nothing until the answer window asks for the mouse.
    const std::vector<InputWait> verdict = run_of(Screen::map, 1);
    ASSERT_FALSE(verdict.empty());
    EXPECT_EQ(verdict.front(), InputWait::none);
    const auto window = std::find(verdict.begin(), verdict.end(), InputWait::mouse);
    ASSERT_NE(window, verdict.end());
    EXPECT_TRUE(std::all_of(verdict.begin(), window, [](InputWait wait) { return wait == InputWait::none; }));
    EXPECT_EQ(rides, 2);

    // The text screens after the game: the name prompt reads a line (when
    // the draw lets the score in), and every page waits for a key.
    bool saw_line = false;
    for (const Seen& frame : frames_) saw_line = saw_line || frame.wait == InputWait::line;
    EXPECT_EQ(saw_line, named);
    EXPECT_TRUE(screen_shows("Quombix on maailman paras!"));
    EXPECT_EQ(input_wait(), InputWait::none) << "the farewell waits for nothing";
}

}  // namespace
}  // namespace molverik::testing
