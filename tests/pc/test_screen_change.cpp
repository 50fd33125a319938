// Whether the screen changed since the frame last shown: each part of the state that a frame shows, and nothing else, counts.
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "pc/screen_change.h"
#include "pc/screen_fixture.h"

namespace molverik {
namespace {

class ScreenChange : public ScreenTest {
protected:
    // The text screen of the fixture, with its cursor hidden.
    void SetUp() override {
        ScreenTest::SetUp();
        cursor_visible = 0;
        forget_shown_screen();
    }
};

struct Case {
    const char* what;
    int mode;
    std::function<void()> change;
    bool shows;
};

TEST_F(ScreenChange, NothingShownYetOrForgottenIsAChange) {
    EXPECT_TRUE(screen_changed());
    mark_screen_shown();
    EXPECT_FALSE(screen_changed());
    forget_shown_screen();
    EXPECT_TRUE(screen_changed());
}

// Each change made after a frame was shown, in the mode given: whether the
// next frame may look different.
TEST_F(ScreenChange, WhatAFrameShowsCounts) {
    const std::vector<Case> cases = {
        {"a pixel", video_mode_graphics, [] { put_pixel(319, 199, 7); }, true},
        {"memory past the screen", video_mode_graphics, [] { video_memory[64000] = 9; }, false},
        {"a palette entry", video_mode_graphics, [] { palette[0] = 0x123456; }, true},
        {"the pointer shown", video_mode_graphics, [] { mouse_pointer_level = 0; }, true},
        {"the mouse under a hidden pointer", video_mode_graphics, [] { mouse_x = 300; }, false},
        {"a text cell in graphics", video_mode_graphics, [] { text_screen[0] = 0x0741; }, false},
        {"a frame in graphics", video_mode_graphics, [] { frame_counter += 8; }, false},
        {"the mode", video_mode_graphics, [] { set_video_mode(video_mode_text); }, true},
        {"a text cell", video_mode_text, [] { text_screen[1999] = 0x0741; }, true},
        {"the palette in text", video_mode_text, [] { palette[7] = 0xFFFFFF; }, false},
        {"video memory in text", video_mode_text, [] { video_memory[0] = 1; }, false},
        {"the cursor shown", video_mode_text, [] { cursor_visible = 1; }, true},
        {"a hidden cursor moved", video_mode_text, [] { cursor_col = 5; }, false},
        {"eight frames, nothing blinking", video_mode_text, [] { frame_counter += 8; }, false},
        {"sixteen frames, nothing blinking", video_mode_text, [] { frame_counter += 16; }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        set_video_mode(c.mode);
        cursor_visible = 0;
        mark_screen_shown();
        c.change();
        EXPECT_EQ(screen_changed(), c.shows) << c.what;
    }
}

TEST_F(ScreenChange, PointerMovesCountByWholePixels) {
    set_video_mode(video_mode_graphics);
    mouse_pointer_level = 0;
    mouse_x = 100;
    mark_screen_shown();
    mouse_x = 101;  // the same pixel column
    EXPECT_FALSE(screen_changed());
    mouse_x = 102;
    EXPECT_TRUE(screen_changed());
    mark_screen_shown();
    mouse_y = 1;
    EXPECT_TRUE(screen_changed());
}

TEST_F(ScreenChange, BlinkAndCursorPhasesCountWhereTheyShow) {
    text_screen[10] = 0x8F41;  // a blinking 'A'
    mark_screen_shown();
    frame_counter = 15;
    EXPECT_FALSE(screen_changed());
    frame_counter = 16;
    EXPECT_TRUE(screen_changed());

    SetUp();
    cursor_visible = 1;
    mark_screen_shown();
    frame_counter = 7;
    EXPECT_FALSE(screen_changed());
    frame_counter = 8;
    EXPECT_TRUE(screen_changed());
    mark_screen_shown();
    cursor_row = 3;  // moved while in its off phase: not drawn either way
    EXPECT_FALSE(screen_changed());
}

// Whatever the game does to the screen, a frame rendered while nothing
// counts as changed is the frame last shown: random changes of every part of
// the state, each frame rendered and compared.
TEST_F(ScreenChange, AnUnchangedScreenRendersTheFrameShown) {
    std::mt19937 random(28);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::function<void()>> changes = {
        [&] { put_pixel(pick(320), pick(200), static_cast<std::uint8_t>(pick(4))); },
        [&] { video_memory[static_cast<std::size_t>(64000 + pick(1536))] = static_cast<std::uint8_t>(pick(256)); },
        [&] { palette[static_cast<std::size_t>(pick(4))] = static_cast<std::uint32_t>(pick(2)) * 0xFFFFFF; },
        [&] { palette[static_cast<std::size_t>(200 + pick(56))] = 0x00FF00; },
        [&] { mouse_x = pick(640); },
        [&] { mouse_y = pick(200); },
        [&] { mouse_pointer_level = pick(2) - 1; },
        [&] { text_screen[static_cast<std::size_t>(pick(2000))] = static_cast<std::uint16_t>(pick(3) << 14 | 'A'); },
        [&] { cursor_visible = pick(2); },
        [&] { cursor_row = pick(25); },
        [&] { cursor_col = pick(80); },
        [&] { frame_counter += static_cast<std::uint32_t>(pick(20)); },
        [&] { set_video_mode(pick(2) == 0 ? video_mode_text : video_mode_graphics); },
    };
    const auto render = [] {
        if (video_mode == video_mode_graphics) {
            render_graphics_frame();
            return std::vector<std::uint32_t>(graphics_frame.begin(), graphics_frame.end());
        }
        render_text_frame();
        return std::vector<std::uint32_t>(text_frame.begin(), text_frame.end());
    };
    std::vector<std::uint32_t> shown_frame = render();
    mark_screen_shown();
    int unchanged = 0;
    int changed = 0;
    for (int step = 0; step < 3000; ++step) {
        changes[static_cast<std::size_t>(pick(static_cast<int>(changes.size())))]();
        if (screen_changed()) {
            shown_frame = render();
            mark_screen_shown();
            ++changed;
        } else {
            ASSERT_EQ(render(), shown_frame) << "step " << step;
            ++unchanged;
        }
    }
    // Both kinds of step were met many times.
    EXPECT_GT(unchanged, 300);
    EXPECT_GT(changed, 300);
}

}  // namespace
}  // namespace molverik
