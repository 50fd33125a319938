// The scripted platform keeps the real clock's rules: frames on a 70.086 Hz schedule, delay_ms, input at chosen frames.
#include <gtest/gtest.h>

#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "support/scripted_platform.h"

namespace molverik::testing {
namespace {

// Checks timing and input against a virtual clock that moves on as frames are presented, so no
// test waits in real time. The tests share global state with the platform: the frame counter, the
// key ring and the mouse flags, which is why each one starts from a reset. A test scripts input
// for chosen frames first, then presents frames or calls a waiting function and looks at what
// arrived.
class ScriptedPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        reset_platform();
        // Equal head and tail mean an empty ring, so no key from an earlier test can be read.
        key_head = key_tail = 0;
        key_poll_frame = -1;
        mouse_left_down = false;
        mouse_press_pending = false;
    }
};

TEST_F(ScriptedPlatform, FramesFollowTheSeventyHertzSchedule) {
    // 70086 frames at 70.086 Hz last 1000 s, which is 1,000,000 ms.
    for (int i = 0; i < 70086; ++i) present_frame();
    EXPECT_EQ(frame_counter, 70086u);
    EXPECT_NEAR(virtual_ms_exact(), 1'000'000.0, 1.0);
}

TEST_F(ScriptedPlatform, DelayPresentsFramesUntilTheTimeIsUp) {
    delay_ms(0);
    delay_ms(-5);
    EXPECT_EQ(frame_counter, 0u) << "the end test comes first";
    const double start = virtual_ms_exact();
    delay_ms(1000);
    EXPECT_GE(virtual_ms_exact() - start, 1000.0);
    // 70 frames last about 998.8 ms and 71 about 1013.0 ms, so 1000 ms falls between them.
    EXPECT_GE(frame_counter, 70u);
    EXPECT_LE(frame_counter, 71u);
    // Right after a frame the next one is due at once: a short delay is one frame.
    const std::uint32_t before = frame_counter;
    delay_ms(2);
    EXPECT_EQ(frame_counter - before, 1u);
}

TEST_F(ScriptedPlatform, ATicksStartGoesIntoGetTicks) {
    reset_platform(4'294'967'000u);
    EXPECT_EQ(get_ticks(), 4'294'967'000u);
    // The count wraps after 296 ms, leaving about 204 ms plus at most a frame.
    delay_ms(500);  // across the wrap of the 32-bit count
    EXPECT_LT(get_ticks(), 1000u);
}

TEST_F(ScriptedPlatform, InputArrivesAtItsFrame) {
    script_key(3, 'a');
    script_extended_key(3, 81);
    script_text(5, "ä");
    script_click(7, 100, 50);
    for (int i = 0; i < 3; ++i) present_frame();
    EXPECT_EQ(key_head, key_tail) << "nothing before frame 3";
    pump_events();
    EXPECT_EQ(read_key(), 'a');
    // An extended key takes two reads: a zero, then its code.
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(read_key(), 81);
    EXPECT_EQ(read_key(), 132) << "typed text goes through code page 437";
    EXPECT_EQ(frame_counter, 6u) << "read_key waited for frame 5";
    while (frame_counter < 7) present_frame();
    int x = 0;
    int y = 0;
    // Frame 7 is not yet presented here, so the mouse calls must take in its input themselves.
    mouse_get_pos(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(mouse_clicked(), 1) << "a press released in the same frame still counts";
    // The first call used up the click.
    EXPECT_EQ(mouse_clicked(), 0);
    EXPECT_EQ(script_pending(), 0u);
}

TEST_F(ScriptedPlatform, AWaitTheScriptNeverEndsIsReported) {
    // Nothing is scripted, so only this limit ends the wait.
    frame_limit = 500;
    EXPECT_THROW(read_key(), ScriptStalled);
    frame_limit = 2'000'000;
}

TEST_F(ScriptedPlatform, TheObserverSeesEveryFrameBeforeItCounts) {
    std::vector<std::uint32_t> seen;
    frame_observer = [&] { seen.push_back(frame_counter); };
    for (int i = 0; i < 3; ++i) wait_frame();
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace molverik::testing
