// The program's icon: the yellow taxi, drawn for each icon size.
#pragma once

#include <cstdint>
#include <vector>

namespace molverik::tools {

inline constexpr int min_icon_size = 16;
inline constexpr int max_icon_size = 1024;

// A size x size picture, row-major, pixels 0xAARRGGBB on a transparent
// ground. 16 and 32 pixels have drawings of their own, placed pixel by pixel
// so that they stay sharp; other sizes are drawn from shapes and smoothed.
// Empty for a size outside min_icon_size..max_icon_size.
std::vector<std::uint32_t> draw_taxi_icon(int size);

}  // namespace molverik::tools
