// The emulated VGA: 64 KB of mode 13h memory, the video mode and the DAC palette.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

inline constexpr int video_mode_text = 3;
inline constexpr int video_mode_graphics = 19;

extern std::array<std::uint8_t, 65536> video_memory;
extern std::int32_t video_mode;                 // 3 or 19, initially 3
extern std::array<std::uint32_t, 256> palette;  // 0x00RRGGBB
extern const std::array<std::uint32_t, 16> ega_palette;

void set_video_mode(int mode);
void set_palette(const std::uint8_t* rgb);  // 768 bytes of 6-bit levels
void put_pixel(int x, int y, std::uint8_t colour);
std::uint8_t get_pixel(int x, int y);

}  // namespace molverik
