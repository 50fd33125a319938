// A gamepad as the emulated PC's mouse and keys: the pointer, the left button, Esc, the menu lines and a letter picker.
#include "pc/gamepad.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/overlay.h"
#include "pc/shared_numbers.h"
#include "pc/text_console.h"
#include "pc/touch.h"
#include "pc/video.h"

namespace molverik {

namespace {

PadState last;
// The pointer's position in 1/256 units of the mouse driver's space, so
// that a gentle push moves it by less than a unit a frame.
int fine_x = 0;
int fine_y = 0;
int pointer_x = -1;  // where the pad last put the mouse; another move restarts from the mouse
int pointer_y = -1;
int dpad_frames = 0;  // frames the d-pad has been held in one direction
int highlight_row = -1;
int picked = -1;
bool holds_button = false;

constexpr int stick_dead_zone = 8000;
// Units a frame at a full push: 640 in 98 frames across, 200 in 75 down.
// The screen is 4:3 on a 640x200 space, so a unit down is 2.4 across.
constexpr int full_speed_x = 6 * 256 + 128;
constexpr int full_speed_y = full_speed_x * 5 / 12;
// The d-pad moves a column (or a row) at a press, then after a moment
// speeds up to the stick's full speed.
constexpr int dpad_wait_frames = 14;
constexpr int dpad_ramp_frames = 50;
constexpr int picker_size = static_cast<int>(sizeof picker_letters) - 1;

// A stick axis as a speed, 1/256 units a frame: the square of the push past
// the dead zone, so that the small pushes are fine and the full one fast.
int stick_speed(int axis, int full) {
    const int magnitude = std::min(std::abs(axis), 32767);
    if (magnitude <= stick_dead_zone) return 0;
    const long long push = magnitude - stick_dead_zone;
    const long long range = 32767 - stick_dead_zone;
    const int speed = static_cast<int>(full * push * push / (range * range));
    return axis < 0 ? -speed : speed;
}

int dpad_speed(int frames, int full, int step) {
    if (frames == 1) return step;
    if (frames <= dpad_wait_frames) return 0;
    return std::min(full, full * (frames - dpad_wait_frames) / dpad_ramp_frames + 64);
}

void move_pointer(const PadState& pad) {
    const bool dpad = pad.up || pad.down || pad.left || pad.right;
    int dx = stick_speed(pad.left_x, full_speed_x);
    int dy = stick_speed(pad.left_y, full_speed_y);
    if (dpad) {
        const int sx = dpad_speed(dpad_frames, full_speed_x, 2 * 256);
        const int sy = dpad_speed(dpad_frames, full_speed_y, 256);
        dx += pad.left ? -sx : pad.right ? sx : 0;
        dy += pad.up ? -sy : pad.down ? sy : 0;
    }
    if (dx == 0 && dy == 0) return;
    // The mouse moved by itself since: go on from where it is.
    if (mouse_x != pointer_x || mouse_y != pointer_y) {
        fine_x = mouse_x * 256 + 128;
        fine_y = mouse_y * 256 + 128;
    }
    fine_x = std::clamp(fine_x + dx, 0, 639 * 256 + 255);
    fine_y = std::clamp(fine_y + dy, 0, 199 * 256 + 255);
    mouse_x = fine_x / 256;
    mouse_y = fine_y / 256;
    pointer_x = mouse_x;
    pointer_y = mouse_y;
}

// An edge of a button, or of a held direction every few frames.
bool pressed(bool now, bool before) { return now && !before; }
bool repeated(bool now, bool before, int held) {
    return pressed(now, before) || (now && held > dpad_wait_frames && held % 5 == 0);
}

// The menu rows of the text screen, in order; the highlight keeps to one.
int next_menu_row(int from, int direction) {
    for (int row = from + direction; row >= 0 && row < text_rows; row += direction) {
        if (menu_key_of_row(row) != 0) return row;
    }
    return -1;
}

void follow_menu(const PadState& pad) {
    if (highlight_row < 0 || menu_key_of_row(highlight_row) == 0) highlight_row = next_menu_row(-1, 1);
    if (highlight_row < 0) return;
    const int direction = repeated(pad.down, last.down, dpad_frames) ? 1
                          : repeated(pad.up, last.up, dpad_frames)   ? -1
                                                                     : 0;
    if (direction == 0) return;
    const int next = next_menu_row(highlight_row, direction);
    if (next >= 0) highlight_row = next;
}

void show_picker() {
    char text[overlay_columns + 1];
    const auto letter = [](int i) { return picker_letters[(i % picker_size + picker_size) % picker_size]; };
    std::snprintf(text, sizeof text, "%c %c [%c] %c %c  A type X erase Start ok", letter(picked - 2),
                  letter(picked - 1), letter(picked), letter(picked + 1), letter(picked + 2));
    show_overlay(text);
}

void pick_letters(const PadState& pad) {
    const bool first = picked < 0;
    if (first) picked = 0;
    const int direction = repeated(pad.right, last.right, dpad_frames) || repeated(pad.down, last.down, dpad_frames) ? 1
                          : repeated(pad.left, last.left, dpad_frames) || repeated(pad.up, last.up, dpad_frames) ? -1
                                                                                                                 : 0;
    picked = (picked + direction + picker_size) % picker_size;
    if (pressed(pad.a, last.a)) push_key(static_cast<std::uint8_t>(picker_letters[picked]));
    if (pressed(pad.x, last.x)) push_key(key_backspace);
    if (pressed(pad.start, last.start)) push_key(key_enter);
    // Shown again before its time runs out, and at every change.
    if (first || direction != 0 || !overlay_shown() || pressed(pad.a, last.a)) show_picker();
}

void press_a() {
    const InputWait wait = input_wait();
    if (wait == InputWait::key && video_mode != video_mode_graphics) {
        push_key(static_cast<std::uint8_t>(highlight_row >= 0 ? menu_key_of_row(highlight_row) : ' '));
        return;
    }
    if (tap_down(mouse_x, mouse_y) == TapResult::click) holds_button = true;
}

void let_go() {
    if (holds_button) tap_up();
    holds_button = false;
}

}  // namespace

void gamepad_frame(const PadState& pad, bool on_screen_keyboard) {
    if (!pad.connected) {
        let_go();
        last = PadState{};
        dpad_frames = 0;
        highlight_row = -1;
        picked = -1;
        return;
    }
    const bool same_direction =
        pad.up == last.up && pad.down == last.down && pad.left == last.left && pad.right == last.right;
    const bool direction = pad.up || pad.down || pad.left || pad.right;
    dpad_frames = direction ? (same_direction ? dpad_frames + 1 : 1) : 0;
    const InputWait wait = input_wait();
    const bool picker = wait == InputWait::line && !on_screen_keyboard;
    if (picker) {
        pick_letters(pad);
    } else {
        if (picked >= 0) hide_overlay();
        picked = -1;
        if (wait == InputWait::key && video_mode != video_mode_graphics) {
            follow_menu(pad);
            PadState stick_only = pad;
            stick_only.up = stick_only.down = stick_only.left = stick_only.right = false;
            move_pointer(stick_only);
        } else {
            highlight_row = -1;
            move_pointer(pad);
        }
        if (pressed(pad.a, last.a)) press_a();
    }
    if (!pad.a && last.a) let_go();
    if (pressed(pad.b, last.b)) push_key(key_escape);
    last = pad;
}

int gamepad_highlight_row() { return highlight_row; }

int gamepad_picked_letter() { return picked; }

}  // namespace molverik
