// The window, event pump, frame clock and input queries on a headless SDL, fed with real SDL events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo/demo.h"
#include "pc/gamepad.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/overlay.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/render.h"
#include "pc/sdl_display.h"
#include "pc/settings_store.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/mixer.h"
#include "support/input_state.h"
#include "png/png_file.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

// The modifiers travel in the event itself, so a case such as Ctrl+A needs no second event for the
// Ctrl key. The zeroed event leaves repeat at 0, which makes it a first press until a test sets
// the field.
SDL_Event key_event(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    return event;
}

// Copies at most one byte less than SDL's fixed text array of 32, and the zeroed event supplies
// the terminator. Text longer than 31 bytes would be cut without a word, perhaps inside a UTF-8
// sequence, so the long inputs below are sent in pieces of 20 or 30.
SDL_Event text_event(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// Takes window pixels. The mouse_x and mouse_y the tests compare against run over 640 by 200
// instead, whatever the size of the window.
SDL_Event motion_event(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event button_event(bool down, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// SDL copies the event into its queue, so the local may go out of scope. A failed ASSERT leaves
// this helper but not the calling test, which runs on with the event missing.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

// Empties the ring, oldest byte first. An extended key shows up as two entries, 0 and then its
// code, so Up reads as {0, 72}.
std::vector<int> drain_ring() {
    std::vector<int> bytes;
    while (!key_ring_empty()) bytes.push_back(take_key());
    return bytes;
}

// Either flag counts, since the window may be in real or in desktop fullscreen.
bool is_fullscreen() {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Resizes the window and lets the resize events through, keeping the ring empty.
void resize_window(int w, int h) {
    SDL_SetWindowSize(window, w, h);
    pump_events();
    int actual_w = 0;
    int actual_h = 0;
    // The pixel and mouse positions in the tests are worked out for an exact size, so a window
    // that came out different has to be noticed here and not in a puzzling colour later.
    SDL_GetWindowSize(window, &actual_w, &actual_h);
    ASSERT_EQ(actual_w, w);
    ASSERT_EQ(actual_h, h);
}

// Reads back one pixel of what the renderer holds, given in window coordinates. The top byte is
// masked off so that results compare with plain 0xRRGGBB values. EXPECT is used because ASSERT
// cannot leave a function that returns a value.
std::uint32_t read_pixel(int x, int y) {
    const SDL_Rect rect{x, y, 1, 1};
    std::uint32_t pixel = 0;
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
    return pixel & 0xFFFFFF;
}

// An open display with empty input state, as at the start of the game.
class Platform : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_keyboard_and_mouse();
        ASSERT_EQ(display_open("MOLVERIK"), 1);
        pump_events();  // whatever the new window announces
        // Equal head and tail mean an empty ring. This comes after the pump, so bytes that the
        // opening events may have left are dropped too.
        key_head = key_tail;
    }
    void TearDown() override { display_close(); }
};

// A blank cell is 0x0720: the character, a space (0x20), in the low byte and the attribute 07,
// grey on black, in the high byte. The 960 by 720 window is the size the mouse and pixel positions
// in later tests are worked out for.
TEST_F(Platform, OpensTheWindowOnABlankTextScreen) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "MOLVERIK");
    EXPECT_NE(perf_frequency, 0u);
    EXPECT_EQ(video_mode, 3);
    EXPECT_EQ(cursor_row, 0);
    EXPECT_EQ(cursor_col, 0);
    for (const std::uint16_t cell : text_screen) ASSERT_EQ(cell, 0x0720);
}

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 mod;
    // The bytes the key should leave in the ring, in order. An empty list means the key leaves
    // none.
    std::vector<int> codes;
};

// Ctrl with a letter gives its place in the alphabet, so Ctrl+Shift+Z is 26 and Shift makes no
// difference. Keys that produce text stay silent here, since their characters come with a separate
// text event and would otherwise be entered twice. Alt with the keypad's Enter is plain 13, unlike
// Alt with the main Enter, which switches fullscreen.
TEST_F(Platform, KeyTable) {
    const KeyCase cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, {13}},
        {"Shift+Enter", SDLK_RETURN, KMOD_LSHIFT, {13}},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_LALT, {13}},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, {27}},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, {9}},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
        {"F1", SDLK_F1, KMOD_NONE, {0, 59}},
        {"F5", SDLK_F5, KMOD_NONE, {0, 63}},
        {"F6 (mute)", SDLK_F6, KMOD_NONE, {}},
        {"Shift+F10 (music up)", SDLK_F10, KMOD_LSHIFT, {}},
        {"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
        {"Up", SDLK_UP, KMOD_NONE, {0, 72}},
        {"Ctrl+Up", SDLK_UP, KMOD_RCTRL, {0, 72}},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
        {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
        {"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}},
        {"End", SDLK_END, KMOD_NONE, {0, 79}},
        {"Down", SDLK_DOWN, KMOD_NONE, {0, 80}},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
        {"Insert", SDLK_INSERT, KMOD_NONE, {0, 82}},
        {"Delete", SDLK_DELETE, KMOD_NONE, {0, 83}},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, {1}},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, {3}},
        {"right Ctrl+H", SDLK_h, KMOD_RCTRL, {8}},
        {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, {26}},
        {"Ctrl+Escape", SDLK_ESCAPE, KMOD_LCTRL, {27}},
        {"Ctrl+1", SDLK_1, KMOD_LCTRL, {}},
        {"a (arrives as text)", SDLK_a, KMOD_NONE, {}},
        {"space (arrives as text)", SDLK_SPACE, KMOD_NONE, {}},
        {"keypad 5 (arrives as text)", SDLK_KP_5, KMOD_NONE, {}},
        {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, {}},
        {"F12", SDLK_F12, KMOD_NONE, {}},
        {"Num Lock", SDLK_NUMLOCKCLEAR, KMOD_NONE, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        push(key_event(c.key, c.mod));
        // Pumping and draining inside the loop ties the bytes to one case; a byte left behind
        // would be counted against the next key.
        pump_events();
        EXPECT_EQ(drain_ring(), c.codes);
        EXPECT_FALSE(is_fullscreen());
    }
}

TEST_F(Platform, AltEnterAndF11ToggleFullscreenAndPushNothing) {
    const KeyCase toggles[] = {
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, {}},
        {"F11", SDLK_F11, KMOD_NONE, {}},
        {"AltGr+Enter", SDLK_RETURN, KMOD_RALT, {}},
        {"Ctrl+F11", SDLK_F11, KMOD_LCTRL, {}},
    };
    // The state carries over from case to case. Four toggles end in a window again, which is where
    // the repeat check below starts from.
    bool expected = false;
    for (const KeyCase& c : toggles) {
        SCOPED_TRACE(c.name);
        push(key_event(c.key, c.mod));
        pump_events();
        expected = !expected;
        EXPECT_EQ(is_fullscreen(), expected);
        EXPECT_TRUE(key_ring_empty());
    }
    // Auto-repeat of a held F11 toggles at every event.
    SDL_Event repeat = key_event(SDLK_F11);
    repeat.key.repeat = 1;
    push(repeat);
    push(repeat);
    push(repeat);
    pump_events();
    // Three toggles from a window go on, off, on. An even number would end where it began and
    // could not be told from no toggle.
    EXPECT_TRUE(is_fullscreen());
}

// The levels and the mute expected after the key, not the change it makes. The cases therefore
// hold only in the order they are listed.
struct LevelKeyCase {
    const char* name;
    SDL_Keycode key;
    int music, effects;
    bool muted;
};

TEST_F(Platform, PlayerKeysChangeTheLevelsAndNeverReachTheRing) {
    // In this order, from the full levels of a start.
    const LevelKeyCase cases[] = {
        {"F9", SDLK_F9, 90, 100, false},
        {"F9 again", SDLK_F9, 80, 100, false},
        {"F10", SDLK_F10, 90, 100, false},
        {"F10", SDLK_F10, 100, 100, false},
        {"F10 at full", SDLK_F10, 100, 100, false},
        {"F7", SDLK_F7, 100, 90, false},
        {"F6", SDLK_F6, 100, 90, true},
        {"F6 again", SDLK_F6, 100, 90, false},
        {"F6", SDLK_F6, 100, 90, true},
        {"F8 unmutes", SDLK_F8, 100, 100, false},
    };
    for (const LevelKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        push(key_event(c.key));
        pump_events();
        EXPECT_TRUE(key_ring_empty());
        EXPECT_EQ(music_level, c.music);
        EXPECT_EQ(effects_level, c.effects);
        EXPECT_EQ(sound_muted, c.muted);
        // The note appears even when the key changes nothing, as with F10 at the full 100.
        EXPECT_TRUE(overlay_shown());
    }
    // The effects stand at 100 after the last case. Twelve steps of 10 would lead to -20, so a
    // result of 0 shows that the level stops at the bottom.
    for (int i = 0; i < 12; ++i) push(key_event(SDLK_F7));
    pump_events();
    EXPECT_EQ(effects_level, 0);
}

TEST_F(Platform, ANoteIsDrawnOverThePictureAndNeverIntoTheScreen) {
    set_video_mode(video_mode_graphics);
    // Memory gets the indices 1 to 7 in turn while the palette turns them all white. The window is
    // then one even colour, and yet a stray write into the screen would very likely still break
    // the pattern compared below.
    for (std::size_t i = 0; i < video_memory.size(); ++i) video_memory[i] = static_cast<std::uint8_t>(i % 7 + 1);
    for (int c = 0; c < 8; ++c) palette[static_cast<std::size_t>(c)] = 0x00FFFFFFu;  // all white
    // A copy by value, taken before the note is shown, to compare the whole screen with
    // afterwards.
    const auto screen = video_memory;
    while (overlay_shown()) present_frame();  // a note of a test before in this process
    present_frame();
    // The note's band, dark over the white picture, at its top left corner.
    const int inside_x = 8 + overlay_width - 2;
    // The band starts at (8, 8), so the probe lies two pixels in from its right edge and two down
    // from its top.
    const int inside_y = 8 + 2;
    EXPECT_EQ(read_pixel(inside_x, inside_y), 0xFFFFFFu);
    push(key_event(SDLK_F9));
    present_frame();
    const std::uint32_t band = read_pixel(inside_x, inside_y);
    EXPECT_LT(band & 0xFF, 0x80u);
    EXPECT_GT(band & 0xFF, 0x10u);  // blended, not painted over
    // Four pixels past the right end of the band the picture must be untouched.
    EXPECT_EQ(read_pixel(8 + overlay_width + 4, inside_y), 0xFFFFFFu);
    EXPECT_EQ(video_memory, screen);
    // The composed frame is rendered once more while the note is up. It has to be white
    // throughout, which shows that the note is laid over the picture later, on its way to the
    // window.
    render_graphics_frame();
    for (const std::uint32_t pixel : graphics_frame) ASSERT_EQ(pixel, 0x00FFFFFFu);
    // Two seconds later it is gone.
    for (std::uint32_t i = 0; i < overlay_frames; ++i) present_frame();
    EXPECT_EQ(read_pixel(inside_x, inside_y), 0xFFFFFFu);
}

TEST_F(Platform, TextInputEventsReachTheRing) {
    push(text_event("\xC3\xA4h"));
    push(key_event(SDLK_LEFT));
    push(text_event("\xE2\x82\xAC"));
    push(text_event("\xE2\x94\x82"));
    pump_events();
    EXPECT_EQ(drain_ring(), (std::vector<int>{132, 'h', 0, 75, 179}));
}

// Seventy letters are sent and the last seven are lost, as a full ring refuses new bytes and keeps
// the old ones.
TEST_F(Platform, KeysTypedWhileNothingReadsFillTheRingTo63Bytes) {
    for (int i = 0; i < 70; ++i) push(text_event("k"));
    pump_events();
    EXPECT_EQ(drain_ring().size(), 63u);
    // 62 bytes: a letter fits, an arrow key is dropped whole.
    for (int i = 0; i < 62; ++i) push_key('k');
    // With 62 bytes in the ring one place is free, but Up needs two. Storing just the 0 would make
    // the reader take the next byte, the 'm', for the code of an extended key.
    push(key_event(SDLK_UP));
    push(text_event("m"));
    pump_events();
    const std::vector<int> bytes = drain_ring();
    ASSERT_EQ(bytes.size(), 63u);
    EXPECT_EQ(bytes.back(), 'm');
}

// A point in window pixels and the mouse position it should give.
struct MotionCase {
    int window_x, window_y;
    int mouse_x, mouse_y;
};

TEST_F(Platform, MouseMotionIsMappedThroughTheLetterbox) {
    // The 960 by 720 picture fills the window, so x is scaled by 640/960 and y by 200/720, rounded
    // down: 959 gives 639.3, hence 639, and 719 gives 199.7, hence 199.
    const MotionCase window_960x720[] = {{480, 360, 320, 100}, {959, 719, 639, 199}, {0, 0, 0, 0}};
    for (const MotionCase& c : window_960x720) {
        push(motion_event(c.window_x, c.window_y));
        pump_events();
        EXPECT_EQ(mouse_x, c.mouse_x) << c.window_x;
        EXPECT_EQ(mouse_y, c.mouse_y) << c.window_y;
    }
    // The picture stays 960 wide in a window of 1280, which leaves a bar of 160 on either side.
    // Window x 640 is 480 into the picture and gives 320. Points on the bars are held at the edge,
    // so 100 gives 0 and 1200 gives 639.
    resize_window(1280, 720);
    const MotionCase window_1280x720[] = {
        {160, 0, 0, 0}, {1119, 719, 639, 199}, {100, 360, 0, 100}, {1200, 360, 639, 100}, {640, 360, 320, 100}};
    for (const MotionCase& c : window_1280x720) {
        push(motion_event(c.window_x, c.window_y));
        pump_events();
        EXPECT_EQ(mouse_x, c.mouse_x) << c.window_x;
        EXPECT_EQ(mouse_y, c.mouse_y) << c.window_y;
    }
    // mouse_set_pos is replaced by the next motion.
    mouse_set_pos(0, 0);
    // Not pumped here on purpose: mouse_get_pos has to take in the waiting motion by itself before
    // it answers.
    push(motion_event(640, 360));
    int x = -1;
    int y = -1;
    mouse_get_pos(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 100);
}

// A press of any button tested here moves the mouse to where it happened, and a release does not.
// The held state and the pending press belong to the left button alone.
TEST_F(Platform, ButtonsMoveTheMouseButOnlyTheLeftOneClicks) {
    push(button_event(true, SDL_BUTTON_RIGHT, 480, 360));
    pump_events();
    EXPECT_EQ(mouse_x, 320);
    EXPECT_EQ(mouse_y, 100);
    EXPECT_FALSE(mouse_left_down);
    EXPECT_FALSE(mouse_press_pending);
    EXPECT_EQ(mouse_clicked(), 0);

    push(button_event(true, SDL_BUTTON_LEFT, 0, 0));
    pump_events();
    EXPECT_EQ(mouse_x, 0);
    EXPECT_TRUE(mouse_left_down);
    EXPECT_TRUE(mouse_press_pending);
    // The press is stamped with the frame it was seen in, which is what lets a click grow too old
    // to count.
    EXPECT_EQ(mouse_press_frame, frame_counter);

    // Other buttons leave the held left button alone.
    push(button_event(true, SDL_BUTTON_RIGHT, 10, 10));
    push(button_event(false, SDL_BUTTON_RIGHT, 10, 10));
    push(button_event(false, SDL_BUTTON_MIDDLE, 10, 10));
    pump_events();
    EXPECT_TRUE(mouse_left_down);
    // Window x 10 is 6.67 in mouse units, rounded down to 6.
    EXPECT_EQ(mouse_x, 6);
    // Puts the mouse far from the release below, so that a release that moved it would show.
    mouse_set_pos(0, 0);

    // A release does not move the mouse.
    push(button_event(false, SDL_BUTTON_LEFT, 959, 719));
    pump_events();
    EXPECT_FALSE(mouse_left_down);
    EXPECT_EQ(mouse_x, 0);
    EXPECT_EQ(mouse_y, 0);
}

// A short click must not be lost when the button is up again before anyone asks, nor be answered
// long after it happened. A press is therefore remembered for the frame it was seen in and the one
// after, and the first answer uses it up.
TEST_F(Platform, AClickCountsInTheFrameItWasSeenAndTheNext) {
    struct ClickCase {
        const char* name;
        int frames_between;  // frames presented after the click, before asking
        // What successive calls of mouse_clicked should return; the length also sets how many
        // calls are made.
        std::vector<int> answers;
    };
    const ClickCase cases[] = {
        {"asked in the same frame", 0, {1, 0}},
        {"asked in the next frame", 1, {1, 0}},
        {"asked two frames later", 2, {0}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        push(button_event(true, SDL_BUTTON_LEFT, 480, 360));
        push(button_event(false, SDL_BUTTON_LEFT, 480, 360));
        // Press and release are taken in by one pump, so the button is already up when the
        // question comes. An answer of 1 can come only from the remembered press.
        pump_events();
        for (int i = 0; i < c.frames_between; ++i) present_frame();
        std::vector<int> answers;
        for (std::size_t i = 0; i < c.answers.size(); ++i) answers.push_back(mouse_clicked());
        EXPECT_EQ(answers, c.answers);
        // Cleared by hand so that a press no case has used up cannot count in the next one.
        mouse_press_pending = false;
    }
    // A held button answers at every call, in every frame.
    push(button_event(true, SDL_BUTTON_LEFT, 480, 360));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mouse_clicked(), 1);
        // Asked twice in one frame because, unlike a finished click, a button still held down is
        // not used up by the answer.
        EXPECT_EQ(mouse_clicked(), 1);
        present_frame();
    }
    push(button_event(false, SDL_BUTTON_LEFT, 480, 360));
    EXPECT_EQ(mouse_clicked(), 0);
    // mouse_reset forgets a pending press.
    push(button_event(true, SDL_BUTTON_LEFT, 480, 360));
    push(button_event(false, SDL_BUTTON_LEFT, 480, 360));
    pump_events();
    mouse_reset();
    EXPECT_EQ(mouse_clicked(), 0);
}

// The level never rises above 0, so the second show in a row has no effect. Hides do add up: from
// 0, two hides lead to -2, one show to -1 and another to 0, where the pointer is visible. Setting
// a video mode hides the pointer again.
TEST_F(Platform, PointerLevelCountsLikeTheDosMouseDriver) {
    mouse_reset();
    mouse_show();
    mouse_show();
    EXPECT_EQ(mouse_pointer_level, 0);
    mouse_hide();
    mouse_hide();
    mouse_show();
    EXPECT_EQ(mouse_pointer_level, -1);
    mouse_show();
    EXPECT_EQ(mouse_pointer_level, 0);
    set_video_mode(19);
    EXPECT_EQ(mouse_pointer_level, -1);
}

// A loop that does nothing but poll for a key still needs time to pass, so a call that follows
// another with no frame between them presents one itself. Where the loop has presented a frame
// since the last call, none is added, or such a loop would run at half its speed.
TEST_F(Platform, KeyPressedPresentsOneFramePerCallAfterTheFirst) {
    const std::uint32_t start = frame_counter;
    EXPECT_EQ(key_pressed(), 0);
    EXPECT_EQ(frame_counter, start);
    for (std::uint32_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(key_pressed(), 0);
        EXPECT_EQ(frame_counter, start + i);
    }
    // A loop that presents its own frames gets none from key_pressed.
    const std::uint32_t own = frame_counter;
    for (std::uint32_t i = 1; i <= 3; ++i) {
        present_frame();
        EXPECT_EQ(key_pressed(), 0);
        EXPECT_EQ(frame_counter, own + i);
    }
    // A waiting key answers at once, without a frame, and stays in the ring.
    push(text_event("q"));
    // The letter is still in SDL's queue at this point, so key_pressed has to fetch it before it
    // can tell that a key is waiting.
    const std::uint32_t before = frame_counter;
    EXPECT_EQ(key_pressed(), 1);
    EXPECT_EQ(key_pressed(), 1);
    EXPECT_EQ(frame_counter, before);
    EXPECT_EQ(read_key(), 'q');
}

// Bytes already in the ring come first and cost no frame. A frame is presented only once the ring
// has run dry and read_key has to wait.
TEST_F(Platform, ReadKeyTakesAWaitingByteWithoutAFrame) {
    push_key('x');
    push(key_event(SDLK_UP));
    const std::uint32_t before = frame_counter;
    EXPECT_EQ(read_key(), 'x');
    EXPECT_EQ(frame_counter, before);
    // The ring is empty now: the pending Up arrives with a frame, in two calls.
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(frame_counter, before + 1);
    EXPECT_EQ(read_key(), 72);
}

// Feeds events one at a time, each once the queue has been drained, so that
// input longer than the ring reaches a waiting read_line whole.
class EventFeeder {
public:
    // The thread starts inside the initialiser list and uses the other two members at once. That
    // is sound because thread_ is declared last and is therefore constructed last.
    explicit EventFeeder(std::vector<SDL_Event> events) : events_(std::move(events)), thread_([this] { run(); }) {}
    // The flag has to be set before the join. If the reader stopped early, events would stay in
    // the queue and run() would otherwise wait for it to drain for ever.
    ~EventFeeder() {
        stop_ = true;
        thread_.join();
    }
    // The thread holds a pointer to this object, so a copy could not take it over.
    EventFeeder(const EventFeeder&) = delete;
    EventFeeder& operator=(const EventFeeder&) = delete;

private:
    void run() {
        for (SDL_Event& event : events_) {
            // With no buffer given, SDL_PeepEvents counts the waiting events and removes none. One
            // event at a time keeps the ring, with its 63 bytes, from overflowing while read_line
            // empties it.
            while (!stop_ && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                SDL_Delay(1);
            }
            // Checked again after the wait, which also ends when stopping is asked for.
            if (stop_) return;
            SDL_PushEvent(&event);
        }
    }
    // Keep this order of members: the thread reads the list and the flag from its first moment.
    std::vector<SDL_Event> events_;
    // Atomic because the test's thread writes it while the feeder's thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The characters of the first cells of a row, as bytes of code page 437. The low byte of a cell is
// its character; the attribute in the high byte is left out.
std::string row_text(int row, int columns) {
    std::string text;
    for (int col = 0; col < columns; ++col) text += static_cast<char>(text_screen[row * 80 + col] & 0xFF);
    return text;
}

// One line of input with its expected result in the buffer and on the screen. Trailing blanks in
// row0 show that erased characters were cleared from the screen too.
struct LineCase {
    const char* name;
    int max_len;
    std::vector<SDL_Event> events;
    std::string line;
    std::string row0;  // the first columns of row 0 after the line
};

// An extended key must lose both its bytes. Up arrives as 0 and 72, and 72 is also the code of
// 'H', which would land in the line if just the 0 were skipped. A full line ignores further
// letters: with a limit of 3, "abcde" gives "abc", Backspace makes it "ab", and 'z' then fits to
// give "abz".
TEST_F(Platform, ReadLineEditing) {
    const SDL_Event enter = key_event(SDLK_RETURN);
    const SDL_Event backspace = key_event(SDLK_BACKSPACE);
    const LineCase cases[] = {
        {"Backspace", 20, {text_event("ab"), backspace, text_event("c"), enter}, "ac", "ac  "},
        {"Escape", 20, {text_event("abc"), key_event(SDLK_ESCAPE), text_event("d"), enter}, "d", "d   "},
        {"Backspace on an empty line", 20, {backspace, backspace, text_event("x"), enter}, "x", "x   "},
        {"Up is swallowed whole", 20, {text_event("a"), key_event(SDLK_UP), text_event("b"), enter}, "ab", "ab  "},
        {"F1 is swallowed whole", 20, {key_event(SDLK_F1), text_event("H"), enter}, "H", "H   "},
        {"Ctrl+H erases, Ctrl+M ends",
         20,
         {text_event("xy"), key_event(SDLK_h, KMOD_LCTRL), key_event(SDLK_m, KMOD_LCTRL), text_event("z")},
         "x",
         "x   "},
        {"Tab and Ctrl+letters are ignored",
         20,
         {text_event("a"), key_event(SDLK_TAB), key_event(SDLK_c, KMOD_LCTRL), text_event("b"), enter},
         "ab",
         "ab  "},
        {"the limit", 3, {text_event("abcde"), enter}, "abc", "abc "},
        {"the limit, then erase", 3, {text_event("abcde"), backspace, text_event("z"), enter}, "abz", "abz "},
        {"zero length", 0, {text_event("abc"), backspace, enter}, "", "    "},
        {"code page 437", 20, {text_event("\xC3\xA4\xC3\xB6"), enter}, "\x84\x94", "\x84\x94  "},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mode gives each case a blank screen with the cursor at the top left, which the
        // checks on row 0 and on the cursor below count on.
        set_video_mode(3);
        // Drops what the case before may have left, such as the 'z' typed after the Ctrl+M that
        // ended its line.
        key_head = key_tail;
        for (const SDL_Event& event : c.events) push(event);
        std::uint8_t buf[128];
        // Filled with a byte other than zero so that a missing terminator is noticed. In the case
        // of zero length, too, read_line has to write the closing zero itself.
        std::memset(buf, 0xEE, sizeof buf);
        read_line(buf, c.max_len);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf)), c.line);
        EXPECT_EQ(row_text(0, static_cast<int>(c.row0.size())), c.row0);
        EXPECT_EQ(cursor_row, 1);
        EXPECT_EQ(cursor_col, 0);
        // Clears SDL's own queue, which emptying the ring does not touch.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// The buffer has room for 255 but the line stops at 127. Of the 150 letters the last 23 are
// ignored, Backspace leaves 126, and the exclamation mark becomes the 127th. The input is far
// longer than the ring, hence the feeder.
TEST_F(Platform, ReadLineTakesAtMost127Characters) {
    std::vector<SDL_Event> events;
    for (int i = 0; i < 5; ++i) events.push_back(text_event("abcdefghijklmnopqrstuvwxyz0123"));  // 150 in all
    events.push_back(key_event(SDLK_BACKSPACE));
    events.push_back(text_event("!"));
    events.push_back(key_event(SDLK_RETURN));
    std::uint8_t buf[256];
    {
        EventFeeder feeder(events);
        read_line(buf, 255);
    }
    const std::string line(reinterpret_cast<const char*>(buf));
    ASSERT_EQ(line.size(), 127u);
    std::string expected;
    while (expected.size() < 126) expected += "abcdefghijklmnopqrstuvwxyz0123";
    // The loop above adds whole pieces of 30 and overshoots to 150; this cuts the text back to the
    // 126 letters left after the Backspace.
    expected.resize(126);
    EXPECT_EQ(line, expected + "!");
    // 127 echoes wrapped once, so the line ended on the third row.
    EXPECT_EQ(cursor_row, 2);
    // The 127 characters fill row 0 with 80 and row 1 with 47; Enter then moves to the start of
    // row 2.
    EXPECT_EQ(cursor_col, 0);
}

// After 80 letters the cursor stands at the start of row 1, where the 'v' goes. The first
// Backspace removes the 'v'. The second takes the 80th letter out of the line, but on the screen
// it cannot step back to the row above, so line and screen differ by that letter.
TEST_F(Platform, EraseAfterAWrapBlanksColumnZeroAndLeavesTheRowAbove) {
    std::string full(80, 'w');
    std::vector<SDL_Event> events;
    // Pieces of 20, since one text event holds no more than 31 bytes.
    for (std::size_t i = 0; i < full.size(); i += 20) events.push_back(text_event(full.substr(i, 20).c_str()));
    events.push_back(text_event("v"));
    events.push_back(key_event(SDLK_BACKSPACE));
    events.push_back(key_event(SDLK_BACKSPACE));
    events.push_back(key_event(SDLK_RETURN));
    std::uint8_t buf[128];
    {
        EventFeeder feeder(events);
        read_line(buf, 127);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf)), std::string(79, 'w'));
    EXPECT_EQ(row_text(0, 80), full);  // the dropped 80th character stays on screen
    // Cell 80 is the first of row 1, where the 'v' stood.
    EXPECT_EQ(text_screen[80] & 0xFF, ' ');
}

TEST_F(Platform, DelayOfZeroOrLessPresentsNothing) {
    const std::uint32_t before = frame_counter;
    delay_ms(0);
    delay_ms(-20);
    EXPECT_EQ(frame_counter, before);
}

// Mode 19 with the left half blue and the right half red.
void show_two_halves() {
    // Setting the mode comes first because it also decides the colours: the tests expect index 1
    // to appear as 0000AA and index 4 as AA0000.
    set_video_mode(19);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) put_pixel(x, y, x < 160 ? 1 : 4);
    }
}

// The picture keeps its 4:3 shape in a window of any size. At 1280 by 720 it is 960 wide and
// covers x 160 to 1119, so 100 and 1200 are on the bars, and (161, 1) and (1118, 718) are just
// inside opposite corners.
TEST_F(Platform, FramesAreLetterboxedWithBlackBars) {
    show_two_halves();
    resize_window(1280, 720);
    present_frame();
    EXPECT_EQ(read_pixel(100, 360), 0x000000u);
    EXPECT_EQ(read_pixel(1200, 360), 0x000000u);
    EXPECT_EQ(read_pixel(1279, 0), 0x000000u);
    EXPECT_EQ(read_pixel(161, 1), 0x0000AAu);
    EXPECT_EQ(read_pixel(500, 360), 0x0000AAu);
    EXPECT_EQ(read_pixel(800, 360), 0xAA0000u);
    EXPECT_EQ(read_pixel(1118, 718), 0xAA0000u);
    // The 320 by 200 picture is first enlarged by whole factors, 320 x 3 = 960 and 200 x 4 = 800,
    // and then brought down to the 960 by 720 it fills.
    EXPECT_EQ(scale_texture_w, 960);  // sharp 3x4 enlargement, then a linear shrink
    EXPECT_EQ(scale_texture_h, 800);

    // Now the window is too tall: 1000 - 720 leaves bars of 140 above and below, so the picture
    // covers y 140 to 859.
    resize_window(960, 1000);
    present_frame();
    EXPECT_EQ(read_pixel(480, 100), 0x000000u);
    EXPECT_EQ(read_pixel(480, 900), 0x000000u);
    EXPECT_EQ(read_pixel(100, 500), 0x0000AAu);

    // The text screen needs its own intermediate size.
    set_video_mode(3);
    present_frame();
    EXPECT_EQ(scale_texture_w, 1440);
    EXPECT_EQ(scale_texture_h, 800);

    // Exact multiples are copied straight; the intermediate is left alone.
    show_two_halves();
    // 1600 by 1200 is exactly 5 times 320 and 6 times 200 and has no bars. The width of 1440 found
    // afterwards is left over from the text screen, which shows that the intermediate was not
    // used.
    resize_window(1600, 1200);
    present_frame();
    EXPECT_EQ(scale_texture_w, 1440);
    EXPECT_EQ(read_pixel(0, 0), 0x0000AAu);
    EXPECT_EQ(read_pixel(1599, 1199), 0xAA0000u);
}

TEST_F(Platform, TheFirstFrameShowsTheCursorAtTheTopLeft) {
    frame_counter = 0;  // the cursor's on phase
    present_frame();
    EXPECT_EQ(read_pixel(5, 25), 0xAAAAAAu);  // scan lines 13 and 14 of cell (0, 0)
    EXPECT_EQ(read_pixel(5, 10), 0x000000u);
    EXPECT_EQ(read_pixel(20, 25), 0x000000u);
    EXPECT_EQ(read_pixel(480, 360), 0x000000u);
}

TEST_F(Platform, FrameCounterWrapsWithoutTroubleForThePacing) {
    // The highest value the counter can hold; the next frame takes it to 0. Both calls must still
    // return, so the wait for a deadline may not depend on the counter growing.
    frame_counter = 0xFFFFFFFFu;
    present_frame();
    EXPECT_EQ(frame_counter, 0u);
    present_frame();
    EXPECT_EQ(frame_counter, 1u);
}

// Frames drawn and presented in the window by `frames` calls of present_frame.
std::uint32_t presented_in(int frames) {
    // The count of pictures really drawn, which is apart from frame_counter: that one moves with
    // every call, drawn or not.
    const std::uint32_t before = presented_frames;
    for (int i = 0; i < frames; ++i) present_frame();
    return presented_frames - before;
}

TEST_F(Platform, AStillScreenIsPresentedOnceAndAChangedOneAgain) {
    // A visible cursor blinks and would itself change the picture, so it is hidden for as long as
    // the screen has to stand still.
    set_cursor_visible(0);
    EXPECT_EQ(presented_in(1), 1u);
    const std::uint32_t counted = frame_counter;
    EXPECT_EQ(presented_in(20), 0u);
    EXPECT_EQ(frame_counter, counted + 20);  // the game's frames go on all the same
    // Input still arrives in a frame that draws nothing.
    push(text_event("k"));
    EXPECT_EQ(presented_in(1), 0u);
    EXPECT_EQ(drain_ring(), (std::vector<int>{'k'}));

    write_text("\xe2\x96\x88");  // a full block in the top-left cell
    EXPECT_EQ(presented_in(1), 1u);
    const std::uint32_t block = read_pixel(5, 10);
    // The block covers its whole cell, so the probe at (5, 10) finds the bright text colour where
    // the blank screen was black.
    EXPECT_GT(block & 0xFF, 0x80u);
    EXPECT_EQ(presented_in(5), 0u);
    // The window keeps the picture presented last.
    EXPECT_EQ(read_pixel(5, 10), block);

    // The cursor's blink is a change every eight frames.
    set_cursor_visible(1);
    // Starting from 0 lines the count up with the blink. The 32 frames hold four phases of eight,
    // on, off, on and off, and each is drawn once at its start.
    frame_counter = 0;
    EXPECT_EQ(presented_in(32), 4u);
}

// A note drawn over a still screen is a new picture when it comes, when it
// changes and when it goes; while it stays, nothing is presented again.
TEST_F(Platform, ANoteOverAStillScreenIsPresentedWhenItComesChangesAndGoes) {
    set_cursor_visible(0);
    EXPECT_EQ(presented_in(1), 1u);
    EXPECT_EQ(presented_in(5), 0u);
    show_overlay("Musiikki");
    EXPECT_EQ(presented_in(1), 1u);
    EXPECT_EQ(presented_in(5), 0u);
    show_level_overlay("Musiikki", 50);
    EXPECT_EQ(presented_in(1), 1u);
    // The level note has been up for one frame already, so this stretch is long enough to run it
    // out. The single picture counted is the one without the note.
    EXPECT_EQ(presented_in(overlay_frames), 1u);  // once more, as it goes
    EXPECT_FALSE(overlay_shown());
    EXPECT_EQ(presented_in(5), 0u);
}

TEST_F(Platform, EveryChangeOfAPictureInMode19IsPresented) {
    // The check looks at what is seen, not at whether something was written: setting a pixel to
    // the colour it already has is no change.
    set_video_mode(19);
    mouse_set_pos(100, 100);
    EXPECT_EQ(presented_in(3), 1u);
    struct ChangeCase {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and work on
        // the globals.
        void (*change)();
        std::uint32_t presented;
    };
    // The cases build on one another and must keep their order. The palette case alters colour 9,
    // which the pixel case has just put on the screen, and the moves are made first with a hidden
    // pointer and then with a visible one. Flipping the lowest bit of mouse_x, 320 to 321, stays
    // within one pixel, as 640 mouse steps share 320 pixels.
    const ChangeCase cases[] = {
        {"a pixel", [] { put_pixel(319, 199, 9); }, 1},
        {"the same pixel again", [] { put_pixel(319, 199, 9); }, 0},
        {"the palette",
         [] {
             std::uint8_t rgb[768] = {};
             // Red of colour 9 at its full 6-bit value, 63; all other entries are black.
             rgb[9 * 3] = 63;
             set_palette(rgb);
         },
         1},
        {"the mouse moved, its pointer hidden", [] { push(motion_event(10, 10)); }, 0},
        {"the pointer shown", [] { mouse_show(); }, 1},
        {"the mouse moved", [] { push(motion_event(480, 360)); }, 1},
        {"the mouse moved within a pixel", [] { mouse_set_pos(mouse_x ^ 1, mouse_y); }, 0},
        {"the pointer hidden", [] { mouse_hide(); }, 1},
        {"the text mode", [] { set_video_mode(3); }, 1},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Three frames are counted so that a change drawn more than once would show as well.
        EXPECT_EQ(presented_in(3), c.presented);
    }
}

SDL_Event window_event(SDL_WindowEventID which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(which);
    // The window must be open when this is called, as the event carries the ID of the current one.
    event.window.windowID = SDL_GetWindowID(window);
    return event;
}

SDL_Event event_of_type(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST_F(Platform, AStillScreenIsDrawnAgainWhereTheWindowLostItsPicture) {
    set_cursor_visible(0);
    struct EventCase {
        const char* name;
        SDL_Event event;
        std::uint32_t presented;
    };
    // The cases that expect 1 may leave the window without its picture or with another size. The
    // others leave the picture standing, and drawing again for them would be wasted work.
    const EventCase cases[] = {
        {"exposed", window_event(SDL_WINDOWEVENT_EXPOSED), 1},
        {"shown", window_event(SDL_WINDOWEVENT_SHOWN), 1},
        {"resized", window_event(SDL_WINDOWEVENT_RESIZED), 1},
        {"size changed", window_event(SDL_WINDOWEVENT_SIZE_CHANGED), 1},
        {"maximised", window_event(SDL_WINDOWEVENT_MAXIMIZED), 1},
        {"restored", window_event(SDL_WINDOWEVENT_RESTORED), 1},
        {"on another display", window_event(SDL_WINDOWEVENT_DISPLAY_CHANGED), 1},
        {"render targets lost", event_of_type(SDL_RENDER_TARGETS_RESET), 1},
        {"render device lost", event_of_type(SDL_RENDER_DEVICE_RESET), 1},
        {"moved", window_event(SDL_WINDOWEVENT_MOVED), 0},
        {"focus gained", window_event(SDL_WINDOWEVENT_FOCUS_GAINED), 0},
        {"focus lost", window_event(SDL_WINDOWEVENT_FOCUS_LOST), 0},
        {"the pointer entered", window_event(SDL_WINDOWEVENT_ENTER), 0},
    };
    // Uses up the first drawing, so that what the cases count comes from their own event.
    EXPECT_EQ(presented_in(2), 1u);
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        push(c.event);
        EXPECT_EQ(presented_in(3), c.presented);
    }
    // Fullscreen and back, each drawn at once: the letterbox is another.
    toggle_fullscreen();
    EXPECT_EQ(presented_in(1), 1u);
    toggle_fullscreen();
    EXPECT_EQ(presented_in(1), 1u);
    // A display opened again draws its first frame, the screen unchanged.
    display_close();
    // The text screen is the same as before, but the new window has never shown it. What was
    // remembered of the last picture must not keep its first frame from being drawn.
    ASSERT_EQ(display_open("MOLVERIK"), 1);
    EXPECT_EQ(presented_in(1), 1u);
}

// A demo played back at the game's pace keeps the window the player's: a
// still screen is drawn again where the window lost its picture, as in a
// game. The demo is recorded by the same frames, so that it ends with them.
TEST(DemoPlayback, DrawsAStillScreenAgainWhereTheWindowLostItsPicture) {
    testing::TempDir dir;
    const std::string demo = dir.prefix() + "still.dem";
    // Used for recording and for playback, so both passes present the same 2 + 3 + 3 = 8 frames.
    // Adding a frame for one pass alone would put the demo out of step with its playback.
    const auto frames = [](bool playing) {
        testing::reset_keyboard_and_mouse();
        ASSERT_EQ(display_open("MOLVERIK"), 1);
        set_cursor_visible(0);
        const std::uint32_t first = presented_in(2);
        // The lost picture is reported during playback alone, so the redrawing cannot come from
        // anything in the recording.
        if (playing) push(window_event(SDL_WINDOWEVENT_EXPOSED));
        const std::uint32_t exposed = presented_in(3);
        if (playing) push(event_of_type(SDL_RENDER_TARGETS_RESET));
        const std::uint32_t reset = presented_in(3);
        display_close();
        if (playing) {
            EXPECT_EQ(first, 1u);
            EXPECT_EQ(exposed, 1u);
            EXPECT_EQ(reset, 1u);
        }
    };
    ASSERT_EQ(start_demo_recording(demo.c_str(), 1), "");
    frames(false);
    ASSERT_EQ(start_demo_playback(demo.c_str(), DemoMode::play), "");
    frames(true);
    EXPECT_EQ(demo_mode, DemoMode::off);
}

TEST_F(Platform, AFrameEndsNoSoonerThanItsDeadline) {
    for (int i = 0; i < 20; ++i) {
        present_frame();
        // Just the lower bound is checked. A frame may end late on a busy machine without failing
        // the test, but never before its deadline.
        ASSERT_GE(SDL_GetPerformanceCounter(), frame_deadline) << i;
    }
}

TEST(PlatformDeathTest, ClosingTheWindowEndsTheProcessWithStatusZero) {
    // In this style the child process runs the test binary anew for this one test instead of going
    // on from a plain fork, which would carry over a state shared with threads that do not exist
    // in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The other exit codes tell the failures apart: 3 for a display that did not open, 4 for a
    // read_key that came back although the window had been closed.
    EXPECT_EXIT(
        {
            if (display_open("MOLVERIK") != 1) std::exit(3);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            read_key();  // any wait of the game
            std::exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

// The settings of one start, kept in a file of a scratch directory.
class Remembered : public ::testing::Test {
protected:
    // Opens no display, unlike Platform. The path must be set before the display opens, and each
    // test opens and closes it itself because the restarts are what it checks.
    void SetUp() override {
        testing::reset_keyboard_and_mouse();
        settings_path = testing::utf8(dir.path() / "config" / "molverik" / "settings.txt");
        fullscreen_override = -1;
    }
    // Both are globals and would otherwise send the tests after this one to a scratch file, or to
    // a forced window.
    void TearDown() override {
        settings_path.clear();
        fullscreen_override = -1;
    }
    void open() {
        ASSERT_EQ(display_open("MOLVERIK"), 1);
        pump_events();
        key_head = key_tail;
    }
    // Past the half second in which the window manager's own placing of
    // a new window is not taken for the player's.
    void let_the_window_settle() {
        for (int i = 0; i < 35; ++i) present_frame();
    }
    std::string file_text() const {
        const std::vector<std::uint8_t> bytes = testing::read_file(settings_path);
        return std::string(bytes.begin(), bytes.end());
    }
    testing::TempDir dir;
};

// Opening and closing alone must not write the defaults out.
TEST_F(Remembered, AStartThatChangesNothingLeavesNoFile) {
    open();
    for (int i = 0; i < 3; ++i) present_frame();
    display_close();
    EXPECT_FALSE(std::filesystem::exists(testing::utf8_path(settings_path)));
}

TEST_F(Remembered, LevelsFullscreenAndTheWindowSurviveARestart) {
    // Two presses of F9 take the music from 100 to 80, F7 takes the effects to 90 and F6 mutes
    // them.
    open();
    push(key_event(SDLK_F9));
    push(key_event(SDLK_F9));
    push(key_event(SDLK_F7));
    push(key_event(SDLK_F6));
    pump_events();
    SDL_SetWindowSize(window, 700, 500);
    SDL_SetWindowPosition(window, 10, 10);
    // The early move has to be taken in now, while the window is still new. Left in the queue, it
    // would be seen after the settling and count as the player's.
    pump_events();
    let_the_window_settle();  // a move in the first half second is the window manager's
    EXPECT_FALSE(settings.window_known);
    SDL_SetWindowSize(window, 800, 600);
    SDL_SetWindowPosition(window, 30, 40);
    pump_events();
    display_close();
    const std::string written = file_text();
    EXPECT_NE(written.find("music = 80\n"), std::string::npos) << written;
    // The file calls the effects level speech.
    EXPECT_NE(written.find("speech = 90\n"), std::string::npos) << written;
    EXPECT_NE(written.find("mute = yes\n"), std::string::npos) << written;
    EXPECT_NE(written.find("window_width = 800\n"), std::string::npos) << written;

    // Back to the defaults, so that the values found after the next opening can only have come
    // from the file.
    music_level = full_level;
    effects_level = full_level;
    sound_muted = false;
    open();
    EXPECT_EQ(music_level, 80);
    EXPECT_EQ(effects_level, 90);
    EXPECT_TRUE(sound_muted);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // The size and the position from after the settling, not the 700 by 500 set at first.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{30, 40, 800, 600}));
    EXPECT_FALSE(is_fullscreen());
    push(key_event(SDLK_F11));
    pump_events();
    display_close();

    open();
    EXPECT_TRUE(is_fullscreen());
    display_close();
    // Told to open in a window for once: the next start is fullscreen again.
    fullscreen_override = 0;
    open();
    EXPECT_FALSE(is_fullscreen());
    display_close();
    // The override holds for one start and must not overwrite the remembered choice when the
    // display closes.
    EXPECT_NE(file_text().find("fullscreen = yes\n"), std::string::npos);
}

TEST_F(Remembered, AWindowOffEveryScreenOpensAsNew) {
    // With x at 50000 the window would be out of reach. The stored 800 by 600 is then given up
    // along with the position, as the default size below shows.
    dir.write("config/molverik/settings.txt",
              "window_x = 50000\nwindow_y = 40\nwindow_width = 800\nwindow_height = 600\nmusic = 60\n");
    open();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(music_level, 60);  // the rest of the file holds
    display_close();
}

TEST_F(Remembered, ADamagedFileGivesTheDefaultsAndOneLine) {
    dir.write("config/molverik/settings.txt", "music = 40\nspeech = 2");
    // The first 16 bytes keep the line "music = 40" whole and end inside the word speech. Music
    // still comes out at the full level below, so a damaged file is refused as a whole and its
    // good lines are not used.
    std::filesystem::resize_file(testing::utf8_path(settings_path), 16);  // cut in the middle of a line
    ::testing::internal::CaptureStderr();
    open();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "molverik: the settings in " + settings_path + " cannot be read; using the defaults\n");
    EXPECT_EQ(music_level, full_level);
    EXPECT_EQ(effects_level, full_level);
    // A change writes a whole new file in its place.
    push(key_event(SDLK_F10));
    // F10 at the full level changes nothing; F9 then gives the 90 that is expected in the file.
    push(key_event(SDLK_F9));
    pump_events();
    display_close();
    Settings back;
    const std::string text = file_text();
    EXPECT_TRUE(parse_settings(text.data(), text.size(), back)) << text;
    EXPECT_EQ(back.music, 90);
}

// F12 with the player's home in a scratch directory, which names no
// pictures folder of its own: the picture goes to ~/Pictures/molverik.
class Picture : public Platform {
protected:
    // The environment is changed before the display opens, so that whatever is looked up from then
    // on leads to the scratch directory.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string because the pointer from getenv may not survive the setenv
            // below. An unset variable is kept as an empty optional, which is different from one
            // set to nothing.
            saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", testing::utf8(dir.path()).c_str(), 1);
        setenv("XDG_CONFIG_HOME", testing::utf8(dir.path() / "config").c_str(), 1);
        Platform::SetUp();
    }
    void TearDown() override {
        // The display closes first, while HOME still points to the scratch directory; the
        // variables are put back after that.
        Platform::TearDown();
        // What was not set is not set again, empty, for the tests after.
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    std::vector<std::filesystem::path> pictures() const {
        std::vector<std::filesystem::path> files;
        const std::filesystem::path folder = dir.path() / "Pictures" / "molverik";
        // The iterator would throw on a missing folder, and before the first picture there may be
        // none.
        if (!std::filesystem::exists(folder)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        // A directory is listed in no fixed order, so the paths are sorted.
        std::sort(files.begin(), files.end());
        return files;
    }
    testing::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(Picture, F12SavesWhatTheWindowShows) {
    set_video_mode(video_mode_graphics);
    // Neighbouring columns and rows get different indices, so a shifted or flipped picture would
    // not match. The sum reaches 79 + 199 = 278 and wraps round in the byte.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            video_memory[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>(x / 4 + y);
    }
    // Gives each index a colour of its own. The mask matters from 254 on, where the product no
    // longer fits in 24 bits.
    for (int c = 0; c < 256; ++c)
        palette[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(c * 0x010307) & 0xFFFFFF;
    mouse_show();
    mouse_set_pos(300, 100);
    while (overlay_shown()) present_frame();
    present_frame();
    // The window is read before F12 is pressed, since the key brings up a note that would then be
    // in the picture compared with.
    std::vector<std::uint32_t> shown(960 * 720);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 960 * 4), 0);

    ::testing::internal::CaptureStderr();
    push(key_event(SDLK_F12));
    pump_events();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(key_ring_empty());
    const std::vector<std::filesystem::path> files = pictures();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(said, "molverik: the picture of the screen is in " + testing::utf8(files[0]) + "\n");
    EXPECT_TRUE(overlay_shown());

    const std::vector<std::uint8_t> png = testing::read_file(files[0]);
    tools::PngImage image;
    ASSERT_TRUE(tools::decode_png_rgba(png.data(), png.size(), &image));
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 720);
    // The renderer's linear filter rounds the blended rows its own way, a
    // few levels apart; every other pixel is the same, the pointer's too.
    int exact = 0;
    int worst = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::uint32_t a = shown[i] & 0xFFFFFF;
        const std::uint32_t b = image.pixels[i] & 0xFFFFFF;
        exact += a == b ? 1 : 0;
        // Compares red, green and blue one by one, so that a small step in a high channel does not
        // count as a large difference.
        for (const int shift : {16, 8, 0}) {
            worst =
                std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
        }
    }
    EXPECT_LE(worst, 4);
    // At least 80 per cent of the 691200 pixels must match exactly. Without this, a picture
    // slightly wrong all over would pass the limit of 4 levels.
    EXPECT_GT(exact, static_cast<int>(shown.size()) * 8 / 10);
    std::printf("picture: %d of %zu pixels as the window's, the rest within %d levels\n", exact, shown.size(), worst);

    // A second picture in the same second gets a name of its own.
    push(key_event(SDLK_F12));
    pump_events();
    const std::vector<std::filesystem::path> two = pictures();
    ASSERT_EQ(two.size(), 2u);
    // The first file must still hold the same bytes, so the second picture did not replace it.
    EXPECT_EQ(testing::read_file(files[0]), png);
}

// SDL's own virtual gamepad, plugged in and out while the display is open.
class VirtualPad : public Platform {
protected:
    void SetUp() override {
        // The dummy driver's window never has the focus, without which SDL
        // passes a pad's input to no one.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        Platform::SetUp();
    }
    // The pad has as many axes and buttons as SDL's controller layout, so the controller's numbers
    // can be used directly as joystick numbers in the tests.
    void plug_in() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr);
        device = index;
    }
    // The handle is closed before its device is detached. The detaching goes by device index,
    // which stays valid as long as no other device comes or goes in between.
    void pull_out() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    }
    // The new state is applied at SDL's next joystick update, so a test has to let a frame pass
    // before it can see any effect.
    void set_button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) present_frame();
    }
    SDL_Joystick* joystick = nullptr;
    int device = -1;
};

TEST_F(VirtualPad, MovesThePointerChoosesAMenuLineAndGoesWithoutATrace) {
    plug_in();
    set_video_mode(video_mode_graphics);
    mouse_set_pos(320, 100);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frames(20);
    // A lower bound, so the test does not depend on the exact speed. The height must not change,
    // as just the horizontal axis is pushed.
    EXPECT_GT(mouse_x, 400);
    EXPECT_EQ(mouse_y, 100);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // Gives the centred stick time to arrive before the position is noted; after that the pointer
    // must stand still.
    frames(2);
    const int stopped = mouse_x;
    frames(5);
    EXPECT_EQ(mouse_x, stopped);
    EXPECT_TRUE(key_ring_empty());

    // The title menu's lines: the d-pad moves down one, A gives its key.
    set_video_mode(video_mode_text);
    // Rows count from 1 in goto_xy and from 0 in gamepad_highlight_row, so the line written at 8
    // is reported as 7 and the one at 10 as 9.
    goto_xy(30, 8);
    write_text("1   ALOITA PELI");
    goto_xy(30, 10);
    write_text("2   TAUSTATARINA");
    EXPECT_EQ(key_pressed(), 0);  // the game looks for a key and finds none
    frames(2);                    // the pad is read once a frame, at the next
    EXPECT_EQ(input_wait(), InputWait::key);
    EXPECT_EQ(gamepad_highlight_row(), 7);
    set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    frames(1);
    // Let go after one frame, so that the press moves the highlight by a single line.
    set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    frames(1);
    EXPECT_EQ(gamepad_highlight_row(), 9);
    set_button(SDL_CONTROLLER_BUTTON_A, true);
    frames(1);
    set_button(SDL_CONTROLLER_BUTTON_A, false);
    frames(1);
    // The key given is the character the highlighted line starts with.
    EXPECT_EQ(drain_ring(), (std::vector<int>{'2'}));

    // Pulled out: the mouse and the keys stay as they were.
    mouse_set_pos(123, 45);
    pull_out();
    frames(3);
    EXPECT_EQ(mouse_x, 123);
    EXPECT_EQ(mouse_y, 45);
    EXPECT_TRUE(key_ring_empty());
    // -1 stands for no highlighted line, as there is no pad to choose with.
    EXPECT_EQ(gamepad_highlight_row(), -1);
    // And in again: it works as before.
    plug_in();
    frames(1);
    set_button(SDL_CONTROLLER_BUTTON_B, true);
    frames(1);
    // B gives the code of Escape, 27.
    EXPECT_EQ(drain_ring(), (std::vector<int>{27}));
    // Done before TearDown closes the display, while the device is still there to be detached.
    pull_out();
}

}  // namespace
}  // namespace molverik
