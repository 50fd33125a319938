// Turns the emulated screen into true-colour frames: mode 19 with the mouse pointer, or VGA text.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

inline constexpr int graphics_width = 320;
inline constexpr int graphics_height = 200;
inline constexpr int text_frame_width = 720;
inline constexpr int text_frame_height = 400;

extern std::array<std::uint32_t, graphics_width * graphics_height> graphics_frame;
extern std::array<std::uint32_t, text_frame_width * text_frame_height> text_frame;

// 256 glyphs of 8x16, 16 row bytes each, bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, 4096> vga_font;

extern const std::array<std::uint16_t, 16> pointer_screen_mask;  // AND
extern const std::array<std::uint16_t, 16> pointer_cursor_mask;  // XOR

void render_graphics_frame();
void draw_mouse_pointer();
void render_text_frame();

}  // namespace molverik
