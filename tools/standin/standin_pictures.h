// The stand-in set's three pictures, drawn by our code: the title, the town map and the street scene.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace molverik::tools {

// A 320x200 picture in VGA colour indices with its 6-bit palette.
struct Canvas {
    std::array<std::uint8_t, 768> palette{};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(320 * 200, 0);
};

// Pixel rectangle, both corners included.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// A destination of the stand-in town: its answer code, the name on the map
// (UTF-8) and the building's parts in pixels.
struct StandinPlace {
    int code = 0;
    const char* label = "";
    std::vector<PixelRect> parts;
};

// Colour indices that the game itself paints on the map, and ours.
inline constexpr std::uint8_t money_colour = 12;    // the money bar
inline constexpr std::uint8_t covered_colour = 31;  // money taken away, lives lost
// Every wall, roof, window and door of a destination uses one of these.
inline constexpr std::uint8_t building_colour_first = 64;
inline constexpr std::uint8_t building_colour_last = 95;

// The fifteen destinations, each inside the regions of its answer code.
std::vector<StandinPlace> standin_places();

Canvas draw_map_picture();
Canvas draw_intro_picture();
Canvas draw_ride_picture();

// The 64778-byte RIX3 block of a canvas.
std::vector<std::uint8_t> rix_block(const Canvas& canvas);

}  // namespace molverik::tools
