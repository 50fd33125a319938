// The BIOS-style key buffer and the mouse driver's state, as the event pump fills them.
#include "pc/key_ring.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/letterbox.h"
#include "pc/shared_numbers.h"

namespace molverik {

std::array<std::uint8_t, 64> key_ring{};
std::int32_t key_head = 0;
std::int32_t key_tail = 0;
std::int32_t mouse_x = 0;
std::int32_t mouse_y = 0;
bool mouse_left_down = false;
bool mouse_press_pending = false;
std::uint32_t mouse_press_frame = 0;
std::int32_t mouse_pointer_level = -1;

namespace {

constexpr std::int32_t ring_size = 64;

std::int32_t ring_next(std::int32_t index, std::int32_t steps) { return (index + steps) % ring_size; }

}  // namespace

void push_key(std::uint8_t code) {
    const std::int32_t next = ring_next(key_tail, 1);
    if (next == key_head) return;
    key_ring[static_cast<std::size_t>(key_tail)] = code;
    key_tail = next;
}

void push_extended_key(std::uint8_t scan) {
    // A lone 0 would make the reader take the next key as a scan code.
    if (ring_next(key_tail, 1) == key_head || ring_next(key_tail, 2) == key_head) return;
    push_key(0);
    push_key(scan);
}

void push_text_input(const char* utf8) {
    // What the PC keyboard cannot type never reaches the ring: no "?" here.
    for_each_utf8_char(utf8, [](std::uint16_t code_point, int code) {
        if (code_point != 0 && code != cp437_none) push_key(static_cast<std::uint8_t>(code));
    });
}

void set_mouse_from_window(int window_x, int window_y, int window_w, int window_h) {
    const LetterboxRect content = letterbox_rect(window_w, window_h);
    if (content.w <= 0 || content.h <= 0) return;
    const std::int64_t x = (static_cast<std::int64_t>(window_x) - content.x) * mouse_space_width / content.w;
    const std::int64_t y = (static_cast<std::int64_t>(window_y) - content.y) * mouse_space_height / content.h;
    mouse_x = static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, mouse_space_width - 1));
    mouse_y = static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, mouse_space_height - 1));
}

bool key_ring_empty() { return key_head == key_tail; }

std::uint8_t take_key() {
    const std::uint8_t code = key_ring[static_cast<std::size_t>(key_head)];
    key_head = ring_next(key_head, 1);
    return code;
}

}  // namespace molverik
