// Whether the emulated screen would show anything new: its state now against the state of the frame last shown.
//
// Comparing the few kilobytes that make a picture costs far less than
// rendering it: a still screen is then neither rendered nor shown again.
#include "pc/screen_change.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/text_console.h"
#include "pc/video.h"

namespace molverik {

namespace {

constexpr std::size_t shown_memory_bytes = graphics_width * graphics_height;

// Everything the renderers read, as it was for the frame last shown. Only
// what the mode shows is kept and compared: the palette does not colour
// text, and the pointer and the blink are drawn only in their modes.
struct ShownScreen {
    bool valid = false;
    std::int32_t mode = 0;
    std::array<std::uint8_t, shown_memory_bytes> memory{};
    std::array<std::uint32_t, 256> colours{};
    bool pointer = false;
    int pointer_x = 0;
    int pointer_y = 0;
    std::array<std::uint16_t, text_columns * text_rows> cells{};
    std::int32_t cursor = 0;  // row * text_columns + column, or -1 while not drawn
    int blink_phase = 0;
};

ShownScreen shown;

bool pointer_drawn() { return mouse_pointer_level >= 0; }

bool any_blinking_cell() {
    for (const std::uint16_t cell : text_screen) {
        if ((cell & 0x8000u) != 0) return true;
    }
    return false;
}

// The cursor as it is drawn in this frame: where, or -1 in its off phase.
std::int32_t cursor_drawn() {
    if (cursor_visible == 0 || ((frame_counter >> 3) & 1u) != 0) return -1;
    return cursor_row * text_columns + cursor_col;
}

// The blink phase where a cell blinks; 0 where none does, as then the
// phase shows nowhere.
int blink_shown() { return any_blinking_cell() ? static_cast<int>((frame_counter >> 4) & 1u) : 0; }

}  // namespace

bool screen_changed() {
    if (!shown.valid || shown.mode != video_mode) return true;
    if (video_mode == video_mode_graphics) {
        if (shown.pointer != pointer_drawn()) return true;
        // The driver counts two units a pixel across.
        if (shown.pointer && (shown.pointer_x != mouse_x / 2 || shown.pointer_y != mouse_y)) return true;
        return std::memcmp(shown.memory.data(), video_memory.data(), shown_memory_bytes) != 0 ||
               shown.colours != palette;
    }
    return shown.cursor != cursor_drawn() || shown.blink_phase != blink_shown() || shown.cells != text_screen;
}

void mark_screen_shown() {
    shown.valid = true;
    shown.mode = video_mode;
    if (video_mode == video_mode_graphics) {
        std::memcpy(shown.memory.data(), video_memory.data(), shown_memory_bytes);
        shown.colours = palette;
        shown.pointer = pointer_drawn();
        shown.pointer_x = mouse_x / 2;
        shown.pointer_y = mouse_y;
        return;
    }
    shown.cells = text_screen;
    shown.cursor = cursor_drawn();
    shown.blink_phase = blink_shown();
}

void forget_shown_screen() { shown.valid = false; }

}  // namespace molverik
