// Keyboard and mouse queries in the manner of a DOS console library and mouse driver.
#include "pc/input.h"

#include <algorithm>

#include "pc/events.h"
#include "pc/frame_clock.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"

namespace molverik {

std::int32_t key_poll_frame = -1;

namespace {

constexpr int line_limit = 127;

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
    if (!key_ring_empty()) {
        key_poll_frame = static_cast<std::int32_t>(frame_counter);
        return 1;
    }
    // A loop that only polls would spin without ever showing a frame: the
    // second poll within one frame waits for the next one.
    if (static_cast<std::uint32_t>(key_poll_frame) == frame_counter) {
        present_frame();
        key_poll_frame = static_cast<std::int32_t>(frame_counter);
        return key_ring_empty() ? 0 : 1;
    }
    key_poll_frame = static_cast<std::int32_t>(frame_counter);
    return 0;
}

int read_key() {
    while (key_ring_empty()) present_frame();
    return take_key();
}

void read_line(std::uint8_t* buf, int max_len) {
    const int limit = std::clamp(max_len, 0, line_limit);
    int length = 0;
    for (;;) {
        const int code = read_key();
        if (code == 0) {
            read_key();  // the scan code: extended keys never enter the line
        } else if (code == 13) {
            cursor_col = 0;
            buf[length] = 0;
            put_char(10);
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
    // A press released before this call still counts in the frame it was
    // seen and the next, so a quick click between two polls is not lost.
    const bool clicked = mouse_left_down || (mouse_press_pending && frame_counter - mouse_press_frame <= 1);
    mouse_press_pending = false;
    return clicked ? 1 : 0;
}

void mouse_get_pos(int* x, int* y) {
    pump_events();
    *x = mouse_x;
    *y = mouse_y;
}

void mouse_set_pos(int x, int y) {
    mouse_x = x;
    mouse_y = y;
}

}  // namespace molverik
