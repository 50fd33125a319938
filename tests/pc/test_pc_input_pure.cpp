// The platform's pure decisions: letterbox geometry, mouse mapping, the key ring, typed text, frame pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pc/letterbox.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"

namespace molverik {
namespace {

void clear_ring() {
    key_head = 0;
    key_tail = 0;
}

std::vector<int> drain_ring() {
    std::vector<int> bytes;
    while (!key_ring_empty()) bytes.push_back(take_key());
    return bytes;
}

struct GeometryCase {
    int out_w, out_h;
    LetterboxRect rect;
    PrescaleSize graphics;  // the 320x200 mode 19 screen
    PrescaleSize text;      // the 720x400 text screen
};

TEST(Letterbox, RectangleAndIntermediateSizes) {
    const GeometryCase cases[] = {
        {960, 720, {0, 0, 960, 720}, {960, 800}, {1440, 800}},
        {1280, 720, {160, 0, 960, 720}, {960, 800}, {1440, 800}},
        {960, 1000, {0, 140, 960, 720}, {960, 800}, {1440, 800}},
        // 5 x 320 by 6 x 200: mode 19 needs no intermediate texture here.
        {1600, 1200, {0, 0, 1600, 1200}, {1600, 1200}, {2160, 1200}},
        {1280, 1024, {0, 32, 1280, 960}, {1280, 1000}, {1440, 1200}},
        {1281, 720, {160, 0, 960, 720}, {960, 800}, {1440, 800}},
        {1, 1, {0, 0, 1, 0}, {320, 0}, {720, 0}},
        {0, 0, {0, 0, 0, 0}, {0, 0}, {0, 0}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.out_w) + "x" + std::to_string(c.out_h));
        const LetterboxRect rect = letterbox_rect(c.out_w, c.out_h);
        EXPECT_EQ(rect.x, c.rect.x);
        EXPECT_EQ(rect.y, c.rect.y);
        EXPECT_EQ(rect.w, c.rect.w);
        EXPECT_EQ(rect.h, c.rect.h);
        const PrescaleSize graphics = prescale_size(320, 200, rect.w, rect.h);
        EXPECT_EQ(graphics.w, c.graphics.w);
        EXPECT_EQ(graphics.h, c.graphics.h);
        const PrescaleSize text = prescale_size(720, 400, rect.w, rect.h);
        EXPECT_EQ(text.w, c.text.w);
        EXPECT_EQ(text.h, c.text.h);
    }
}

struct MouseCase {
    int window_w, window_h;
    int window_x, window_y;
    int mouse_x, mouse_y;
};

TEST(MouseMapping, WindowPositionsLandInThe640x200Space) {
    const MouseCase cases[] = {
        {960, 720, 480, 360, 320, 100},
        {960, 720, 0, 0, 0, 0},
        {960, 720, 959, 719, 639, 199},
        {960, 720, 1, 3, 0, 0},
        {960, 720, 2, 4, 1, 1},
        // Wider than 4:3: a 960x720 picture with bars of 160 at either side.
        {1280, 720, 160, 0, 0, 0},
        {1280, 720, 1119, 719, 639, 199},
        {1280, 720, 100, 360, 0, 100},
        {1280, 720, 1200, 360, 639, 100},
        {1280, 720, 640, 360, 320, 100},
        // Taller than 4:3: bars of 140 above and below.
        {960, 1000, 480, 139, 320, 0},
        {960, 1000, 480, 140, 320, 0},
        {960, 1000, 480, 859, 320, 199},
        {960, 1000, 480, 990, 320, 199},
        // Outside the window while a button is held, and far outside.
        {960, 720, -50, -1, 0, 0},
        {960, 720, INT_MAX, INT_MAX, 639, 199},
        {960, 720, INT_MIN, INT_MIN, 0, 0},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.window_w) + "x" + std::to_string(c.window_h) + " at " +
                     std::to_string(c.window_x) + "," + std::to_string(c.window_y));
        mouse_x = -7;
        mouse_y = -7;
        set_mouse_from_window(c.window_x, c.window_y, c.window_w, c.window_h);
        EXPECT_EQ(mouse_x, c.mouse_x);
        EXPECT_EQ(mouse_y, c.mouse_y);
    }
}

TEST(MouseMapping, AWindowWithoutContentLeavesThePositionAlone) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{0, 720}, std::pair{960, 0}}) {
        mouse_x = 123;
        mouse_y = 45;
        set_mouse_from_window(10, 10, w, h);
        EXPECT_EQ(mouse_x, 123) << w << "x" << h;
        EXPECT_EQ(mouse_y, 45) << w << "x" << h;
    }
}

// On a scaled desktop a window of W x H units has more pixels, and the
// picture is laid out in those. A click at a unit lands on a picture pixel
// drawn within that unit, at every scale and window size; mapping the units
// through a letterbox of units instead misses where the rounding of the two
// letterboxes differs (1001x700 at 125 %).
TEST(MouseMapping, AClickLandsOnAPixelDrawnUnderItAtEveryScale) {
    struct Window {
        int w, h;
        double scale;
    };
    const Window windows[] = {{960, 720, 1.0},   {960, 720, 2.0},   {960, 720, 1.5},  {961, 721, 1.5},
                              {1001, 700, 1.25}, {700, 1001, 1.75}, {1280, 720, 2.0}, {640, 480, 3.0}};
    for (const Window& window : windows) {
        SCOPED_TRACE(std::to_string(window.w) + "x" + std::to_string(window.h) + " at " + std::to_string(window.scale));
        const int out_w = static_cast<int>(window.w * window.scale);
        const int out_h = static_cast<int>(window.h * window.scale);
        // The emulated pixel drawn at each output pixel, by the letterbox of the output.
        const auto drawn = [&](int pixel, bool across) {
            set_mouse_from_window(across ? pixel : 0, across ? 0 : pixel, out_w, out_h);
            return across ? mouse_x / 2 : mouse_y;
        };
        // The output pixels a unit covers.
        const auto span = [](int unit, int units, int out) {
            const int first = static_cast<int>(static_cast<std::int64_t>(unit) * out / units);
            const int last = static_cast<int>((static_cast<std::int64_t>(unit + 1) * out + units - 1) / units) - 1;
            return std::pair{first, std::max(first, last)};
        };
        const auto drawn_within = [&](int value, std::pair<int, int> pixels, bool across) {
            for (int p = pixels.first; p <= pixels.second; ++p) {
                if (drawn(p, across) == value) return true;
            }
            return false;
        };
        int misses = 0;
        for (int x = 0; x < window.w; ++x) {
            for (int y = 0; y < window.h; y += 7) {
                set_mouse_from_window(window_to_output(x, window.w, out_w), window_to_output(y, window.h, out_h), out_w,
                                      out_h);
                const int column = mouse_x / 2;
                const int row = mouse_y;
                if (!drawn_within(column, span(x, window.w, out_w), true) ||
                    !drawn_within(row, span(y, window.h, out_h), false)) {
                    ++misses;
                }
            }
        }
        EXPECT_EQ(misses, 0);
    }
}

TEST(WindowToOutput, UnitsBecomeThePixelUnderTheirMiddle) {
    struct Case {
        int position, window_size, output_size, pixel;
    };
    const Case cases[] = {
        {0, 960, 960, 0},  {959, 960, 960, 959},   {480, 960, 1920, 961}, {0, 960, 1440, 0},
        {1, 960, 1440, 2}, {959, 960, 1440, 1439}, {-5, 960, 1920, -9},   {5, 0, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_to_output(c.position, c.window_size, c.output_size), c.pixel)
            << c.position << " of " << c.window_size << " in " << c.output_size;
    }
}

// The first window: the game's 960x720 (times the desktop's scale) where it
// fits with its frame, else the largest 4:3 window that does.
TEST(FirstWindow, FitsTheUsableAreaFrameIncluded) {
    struct Case {
        const char* what;
        int usable_w, usable_h, border_w, border_h;
        double scale;
        WindowSize size;
    };
    const Case cases[] = {
        {"room to spare", 1920, 1040, 2, 32, 1.0, {960, 720}},
        {"exactly the screen, no frame", 1280, 720, 0, 0, 1.0, {960, 720}},
        {"a title bar on a 720-line screen", 1280, 720, 2, 24, 1.0, {928, 696}},
        {"a laptop panel at 150 %", 1280, 672, 2, 31, 1.0, {852, 639}},
        {"narrow and tall", 800, 1200, 0, 0, 1.0, {800, 600}},
        {"a desktop at 200 %", 3840, 2100, 2, 30, 2.0, {1920, 1440}},
        {"200 % on a small screen", 1920, 1050, 2, 30, 2.0, {1360, 1020}},
        {"250 %", 3840, 2160, 0, 0, 2.5, {2400, 1800}},
        {"unknown area", 0, 0, 0, 0, 1.0, {960, 720}},
        {"no room at all", 100, 20, 10, 30, 1.0, {960, 720}},
    };
    for (const Case& c : cases) {
        const WindowSize size = first_window_size(c.usable_w, c.usable_h, c.border_w, c.border_h, c.scale);
        EXPECT_EQ(size.w, c.size.w) << c.what;
        EXPECT_EQ(size.h, c.size.h) << c.what;
        if (c.usable_w > c.size.w) EXPECT_LE(size.w + c.border_w, c.usable_w) << c.what;
    }
}

TEST(FirstWindow, GrowsOnlyOnADesktopScaledTwiceOrMore) {
    struct Case {
        int xft_dpi;
        float screen_dpi;
        double scale;
    };
    const Case cases[] = {
        {0, 96.0f, 1.0},  {96, 250.0f, 1.0}, {144, 96.0f, 1.0}, {192, 96.0f, 2.0}, {240, 0.0f, 2.5},
        {0, 191.0f, 1.0}, {0, 192.0f, 2.0},  {0, 282.0f, 2.0},  {0, 0.0f, 1.0},    {288, 96.0f, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(desktop_scale(c.xft_dpi, c.screen_dpi), c.scale) << c.xft_dpi << " / " << c.screen_dpi;
    }
}

TEST(KeyRing, Holds63BytesInOrderAndDropsTheRest) {
    // Start mid-ring so that the bytes wrap past index 63.
    key_head = 40;
    key_tail = 40;
    for (int i = 1; i <= 70; ++i) push_key(static_cast<std::uint8_t>(i));
    std::vector<int> expected;
    for (int i = 1; i <= 63; ++i) expected.push_back(i);
    EXPECT_EQ(drain_ring(), expected);
    // Reading makes room again.
    push_key(200);
    EXPECT_EQ(drain_ring(), std::vector<int>{200});
}

TEST(KeyRing, AnExtendedKeyNeedsTwoFreeSlots) {
    clear_ring();
    for (int i = 0; i < 61; ++i) push_key('a');
    push_extended_key(72);  // 61 bytes: the pair still fits, filling the ring
    std::vector<int> bytes = drain_ring();
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(bytes[61], 0);
    EXPECT_EQ(bytes[62], 72);

    clear_ring();
    for (int i = 0; i < 62; ++i) push_key('a');
    push_extended_key(72);  // one slot left: dropped whole, no lone 0
    push_key('b');          // a single code still fits
    bytes = drain_ring();
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(bytes[61], 'a');
    EXPECT_EQ(bytes[62], 'b');
}

TEST(KeyRing, AHeldArrowKeyStopsAt31Pairs) {
    key_head = 17;
    key_tail = 17;
    for (int i = 0; i < 40; ++i) push_extended_key(80);
    const std::vector<int> bytes = drain_ring();
    ASSERT_EQ(bytes.size(), 62u);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        EXPECT_EQ(bytes[i], 0);
        EXPECT_EQ(bytes[i + 1], 80);
    }
}

struct TextCase {
    const char* utf8;
    std::vector<int> codes;
};

TEST(TextInput, TypedTextBecomesCodePage437) {
    const TextCase cases[] = {
        {"a", {'a'}},
        {"Hi \xC3\xB6!", {'H', 'i', ' ', 148, '!'}},
        {"\xC3\xA4", {132}},                            // ä
        {"\xC3\x84\xC3\x96\xC3\xA5", {142, 153, 134}},  // Ä Ö å
        {"\xE2\x94\x82", {179}},                        // │
        {"\xC2\xA0", {255}},                            // no-break space
        {"\xE2\x82\xAC", {}},                           // euro: no code, nothing in its place
        {"x\xF0\x9F\x98\x80y", {'x', 'y'}},             // an emoji leaves no trace
        {"\xC0\x80z", {'z'}},                           // over-long code point 0 is dropped
        {"\x80q", {'q'}},                               // stray continuation byte
        {"a\xC3", {'a'}},                               // lead byte at the end
        {"\t\x7F", {9, 127}},                           // control codes pass unchanged
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.utf8);
        clear_ring();
        push_text_input(c.utf8);
        EXPECT_EQ(drain_ring(), c.codes);
    }
}

TEST(TextInput, AFullRingLosesTheRestOfTheText) {
    clear_ring();
    for (int i = 0; i < 60; ++i) push_key('.');
    push_text_input((std::string("\xC3\xA4") + "bcdef").c_str());
    std::vector<int> bytes = drain_ring();
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(std::vector<int>(bytes.begin() + 60, bytes.end()), (std::vector<int>{132, 'b', 'c'}));
}

TEST(Pacing, PeriodOfTheVgaRefresh) {
    EXPECT_EQ(ticks_per_frame(1000000000), 14268184u);  // nanosecond counter
    EXPECT_EQ(ticks_per_frame(1000000), 14268u);
    EXPECT_EQ(ticks_per_frame(70086), 1000u);
    EXPECT_EQ(ticks_per_frame(0), 0u);
}

TEST(Pacing, FirstFrameStartsTheScheduleFromNow) { EXPECT_EQ(next_frame_deadline(0, 5000, 100), 5100u); }

TEST(Pacing, LagWithinEightPeriodsIsCaughtUp) {
    const std::uint64_t period = 1000;
    // Early, on time, and up to exactly eight periods late: the schedule holds.
    for (const std::uint64_t now : {50000u, 60000u, 61000u, 65000u, 68000u}) {
        EXPECT_EQ(next_frame_deadline(60000, now, period), 61000u) << now;
    }
    // One tick beyond eight periods: the backlog is dropped.
    EXPECT_EQ(next_frame_deadline(60000, 68001, period), 69001u);
    EXPECT_EQ(next_frame_deadline(60000, 1000000, period), 1001000u);
}

// Runs the frame loop on a simulated counter: each frame costs `render`
// ticks, then waits for its deadline. Returns how many frames did not wait.
struct Schedule {
    std::uint64_t now = 1;
    std::uint64_t deadline = 0;
    int unwaited = 0;
    void frame(std::uint64_t render, std::uint64_t period) {
        now += render;
        deadline = next_frame_deadline(deadline, now, period);
        if (now >= deadline) {
            ++unwaited;
        } else {
            now = deadline;
        }
    }
};

TEST(Pacing, AStallIsFollowedByBackToBackFramesUntilTheScheduleIsMet) {
    const std::uint64_t period = 1000;
    Schedule s;
    for (int i = 0; i < 10; ++i) s.frame(100, period);
    const std::uint64_t grid = s.deadline % period;
    EXPECT_EQ(s.unwaited, 0);

    s.frame(5 * period + 100, period);  // a frame five periods late
    for (int i = 0; i < 10; ++i) s.frame(0, period);
    EXPECT_EQ(s.unwaited, 5);
    EXPECT_EQ(s.deadline % period, grid);  // back on the old schedule

    s.unwaited = 0;
    s.frame(20 * period, period);  // a stall well beyond eight periods
    const std::uint64_t restart = s.deadline;
    EXPECT_EQ(s.unwaited, 0);  // a new schedule: one period from now
    for (int i = 0; i < 10; ++i) s.frame(0, period);
    EXPECT_EQ(s.unwaited, 0);
    EXPECT_EQ(s.deadline, restart + 10 * period);
}

struct SleepCase {
    const char* name;
    std::uint64_t deadline, now, frequency, late_ns;
    std::uint64_t sleep_ns;
};

TEST(Pacing, SleepEndsAsEarlyAsTheTimerMayBeLateAndTheRestIsSpun) {
    const SleepCase cases[] = {
        {"a whole frame ahead, nanosecond counter", 14268184, 0, 1000000000, 200000, 14068184},
        {"the same on a 10 MHz counter", 142681, 0, 10000000, 200000, 14068100},
        {"a counter of the processor's clock", 3 * 14268184, 0, 3000000000, 200000, 14068184},
        {"a counter in milliseconds", 25, 10, 1000, 1000000, 14000000},
        {"just more than the timer's lateness left", 200001, 0, 1000000000, 200000, 1},
        {"the timer's lateness left: spin", 200000, 0, 1000000000, 200000, 0},
        {"less than that left: spin", 1000, 0, 1000000000, 200000, 0},
        {"deadline reached", 5000, 5000, 1000000000, 200000, 0},
        {"deadline passed", 5000, 9000, 1000000000, 200000, 0},
        {"no counter frequency", 5, 0, 0, 200000, 0},
        {"a timer that is never late", 14268184, 14000000, 1000000000, 0, 268184},
        {"far into the counter's range", 0xFFFFFFFFFFFFFFF0u, 0xFFFFFFFFFFFFFFF0u - 14268, 1000000, 200000, 14068000},
    };
    for (const SleepCase& c : cases) {
        EXPECT_EQ(pacing_sleep_ns(c.deadline, c.now, c.frequency, c.late_ns), c.sleep_ns) << c.name;
    }
}

// With SDL_Delay's whole milliseconds (the browser's sleep) and a lateness
// of a millisecond, the sleep ends one to two milliseconds short, as it
// always has there: more than 1 ms left sleeps that less one, the rest spins.
TEST(Pacing, WholeMillisecondSleepsEndAMillisecondShort) {
    struct MsCase {
        std::uint64_t deadline, now;
        std::uint64_t sleep_ms;
    };
    const MsCase cases[] = {
        {14268184, 0, 13}, {3000000, 0, 2}, {2999999, 0, 1}, {2000000, 0, 1},
        {1999999, 0, 0},   {1000, 0, 0},    {5000, 9000, 0},
    };
    for (const MsCase& c : cases) {
        EXPECT_EQ(pacing_sleep_ns(c.deadline, c.now, 1000000000, 1000000) / 1000000, c.sleep_ms) << c.deadline;
    }
}

}  // namespace
}  // namespace molverik
