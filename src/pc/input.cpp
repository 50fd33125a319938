// Keyboard and mouse queries in the manner of a DOS console library and mouse driver.
#include "pc/input.h"

#include <algorithm>

#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/text_console.h"
#include "pc/video.h"

namespace molverik {

std::int32_t key_poll_frame = -1;
std::int64_t mouse_ask_frame = -1;
std::int64_t graphics_key_look_frame = -1;
bool key_waiting = false;
bool line_waiting = false;

namespace {

constexpr int line_limit = 127;
constexpr std::uint32_t mouse_wait_frames = 2;

// Frames in a row in which the mouse was asked for: one look (the game's
// start puts the pointer and reads it back once) is no wait.
std::uint32_t mouse_ask_run = 0;

void note_mouse_ask() {
    if (mouse_ask_frame >= 0 && static_cast<std::uint32_t>(mouse_ask_frame) + 1 == frame_counter) {
        ++mouse_ask_run;
    } else if (mouse_ask_frame < 0 || static_cast<std::uint32_t>(mouse_ask_frame) != frame_counter) {
        mouse_ask_run = 1;
    }
    mouse_ask_frame = frame_counter;
}

bool mouse_asked_lately() {
    return mouse_ask_frame >= 0 && frame_counter - static_cast<std::uint32_t>(mouse_ask_frame) <= mouse_wait_frames;
}

// A key poll of a loop that asks for the mouse too is no wait for a key:
// there, a key only ends the game (Esc).
void note_key_wait() {
    if (!mouse_asked_lately()) key_waiting = true;
}

void note_key_look() {
    if (video_mode == video_mode_graphics && !mouse_asked_lately()) graphics_key_look_frame = frame_counter;
}

// Blank the cell left of the cursor and leave the cursor on it. After an echo
// that wrapped to column 0 it blanks column 0 and the row above keeps its
// character, as the DOS console does.
void erase_step() {
    if (cursor_col > 0) --cursor_col;
    put_char(32);
    if (cursor_col > 0) --cursor_col;
}

}  // namespace

int key_pressed() {
    pump_events();
    note_key_look();
    if (!key_ring_empty()) {
        key_poll_frame = static_cast<std::int32_t>(frame_counter);
        return 1;
    }
    // A loop that only polls would spin without ever showing a frame: the
    // second poll within one frame waits for the next one.
    if (static_cast<std::uint32_t>(key_poll_frame) == frame_counter) {
        present_frame();
        key_poll_frame = static_cast<std::int32_t>(frame_counter);
        if (key_ring_empty()) {
            note_key_wait();
            return 0;
        }
        return 1;
    }
    key_poll_frame = static_cast<std::int32_t>(frame_counter);
    note_key_wait();
    return 0;
}

int read_key() {
    note_key_look();
    while (key_ring_empty()) {
        note_key_wait();
        present_frame();
    }
    key_waiting = false;
    return take_key();
}

void read_line(std::uint8_t* buf, int max_len) {
    const int limit = std::clamp(max_len, 0, line_limit);
    int length = 0;
    line_waiting = true;
    for (;;) {
        const int code = read_key();
        if (code == 0) {
            read_key();  // the scan code: extended keys never enter the line
        } else if (code == 13) {
            cursor_col = 0;
            buf[length] = 0;
            put_char(10);
            line_waiting = false;
            return;
        } else if (code == 8) {
            if (length > 0) {
                --length;
                erase_step();
            }
        } else if (code == 27) {
            while (length > 0) {
                --length;
                erase_step();
            }
        } else if (code >= 32 && length < limit) {
            buf[length++] = static_cast<std::uint8_t>(code);
            put_char(code);
        }
    }
}

void mouse_reset() {
    mouse_pointer_level = -1;
    mouse_press_pending = false;
}

void mouse_show() {
    if (mouse_pointer_level < 0) ++mouse_pointer_level;
}

void mouse_hide() { --mouse_pointer_level; }

int mouse_clicked() {
    pump_events();
    note_mouse_ask();
    // A press released before this call still counts in the frame it was
    // seen and the next, so a quick click between two polls is not lost.
    const bool clicked = mouse_left_down || (mouse_press_pending && frame_counter - mouse_press_frame <= 1);
    mouse_press_pending = false;
    return clicked ? 1 : 0;
}

void mouse_get_pos(int* x, int* y) {
    pump_events();
    note_mouse_ask();
    *x = mouse_x;
    *y = mouse_y;
}

void mouse_set_pos(int x, int y) {
    mouse_x = x;
    mouse_y = y;
}

InputWait input_wait() {
    if (line_waiting) return InputWait::line;
    if (mouse_asked_lately() && mouse_ask_run >= 2) return InputWait::mouse;
    if (key_waiting && key_ring_empty()) return InputWait::key;
    return InputWait::none;
}

}  // namespace molverik
