// Taps on the emulated PC's screen, each turned into what its keyboard or mouse gives for what the program waits for now.
#include "pc/touch.h"

#include <algorithm>

#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/shared_numbers.h"
#include "pc/text_console.h"
#include "pc/video.h"

namespace molverik {

namespace {

bool tap_holds_button = false;

// Blanks, and the frames drawn around menus (code page 437's line and
// block characters), come before a line's first word.
bool is_blank(int code) { return code == ' ' || code == 0 || (code >= 0xB0 && code <= 0xDF); }

bool is_menu_key(int code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// A text row is 8 units of the mouse's 200 high; the half of the row tapped
// says which neighbour is nearer.
int tap_key(int y) {
    const int row = y / 8;
    const int nearer = y % 8 < 4 ? row - 1 : row + 1;
    const int farther = 2 * row - nearer;
    for (int candidate : {row, nearer, farther}) {
        const int key = menu_key_of_row(candidate);
        if (key != 0) return key;
    }
    return ' ';
}

// The graphics screens that end at any key, whose key a tap may give before
// the program looks: the pointer hidden, and no look for a key since the
// program last asked for the mouse (or since it started). So the intro, and
// the ride scene until its first look; the map shows the pointer while its
// voices play, and what follows the ride scene's look (the verdict, the map
// before the pointer comes back) follows a look.
bool screen_ends_at_a_key() {
    return video_mode == video_mode_graphics && mouse_pointer_level < 0 && graphics_key_look_frame <= mouse_ask_frame;
}

}  // namespace

int menu_key_of_row(int row) {
    if (row < 0 || row >= text_rows) return 0;
    const auto code = [row](int column) {
        return text_screen[static_cast<std::size_t>(row * text_columns + column)] & 0xFF;
    };
    int column = 0;
    while (column < text_columns && is_blank(code(column))) ++column;
    if (column + 2 >= text_columns || !is_menu_key(code(column))) return 0;
    const int next = code(column + 1);
    const int after = code(column + 2);
    const bool separated = (next == ' ' && after == ' ') || (next == '.' && after == ' ');
    return separated ? code(column) : 0;
}

TapResult tap_down(int x, int y) {
    x = std::clamp(x, 0, mouse_space_width - 1);
    y = std::clamp(y, 0, mouse_space_height - 1);
    switch (input_wait()) {
        case InputWait::line: return TapResult::line;
        case InputWait::mouse:
            mouse_x = x;
            mouse_y = y;
            mouse_press_frame = frame_counter;
            mouse_press_pending = true;
            mouse_left_down = true;
            tap_holds_button = true;
            return TapResult::click;
        case InputWait::key:
            push_key(static_cast<std::uint8_t>(video_mode == video_mode_graphics ? ' ' : tap_key(y)));
            return TapResult::key;
        case InputWait::none:
            // Kept as a key would be, one at a time: taps made while the
            // car runs on must not spill over into the pages after it.
            if (screen_ends_at_a_key() && key_ring_empty()) {
                push_key(' ');
                return TapResult::key;
            }
            break;
    }
    return TapResult::nothing;
}

void tap_up() {
    if (!tap_holds_button) return;
    tap_holds_button = false;
    mouse_left_down = false;
}

TapHint tap_hint() {
    switch (input_wait()) {
        case InputWait::line: return TapHint::line;
        case InputWait::mouse: return TapHint::click;
        case InputWait::key:
            if (video_mode != video_mode_graphics) {
                for (int row = 0; row < text_rows; ++row) {
                    if (menu_key_of_row(row) != 0) return TapHint::menu;
                }
            }
            return TapHint::key;
        case InputWait::none:
            if (video_mode != video_mode_graphics) return TapHint::wait;
            if (!screen_ends_at_a_key()) return TapHint::listen;
            return key_ring_empty() ? TapHint::key : TapHint::wait;
    }
    return TapHint::nothing;
}

}  // namespace molverik
