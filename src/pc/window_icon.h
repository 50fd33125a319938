// The taxi of the program's icon at the sizes a window shows, drawn by our icon tool when the program is built.
#pragma once

#include <cstdint>
#include <span>

namespace molverik {

struct WindowIcon {
    int size = 0;                           // size x size pixels
    const std::uint32_t* pixels = nullptr;  // rows of 0xAARRGGBB
};

// The largest first; never empty.
extern const std::span<const WindowIcon> window_icons;

}  // namespace molverik
