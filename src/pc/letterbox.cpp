// The 4:3 letterbox: where the emulated screen sits in a window of any size.
#include "pc/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace molverik {

LetterboxRect letterbox_rect(int out_w, int out_h) {
    LetterboxRect rect;
    // Cross-multiplied to compare the shapes in whole numbers. 1920x1080 gives 5760 > 4320, so the
    // height rules: 1440x1080 with x = 240. An exact 4:3 output takes the other branch and fills
    // completely.
    if (out_w * 3 > out_h * 4) {
        rect.w = out_h * 4 / 3;
        rect.h = out_h;
        rect.x = (out_w - rect.w) / 2;
        rect.y = 0;
    } else {
        rect.w = out_w;
        rect.h = out_w * 3 / 4;
        rect.x = 0;
        rect.y = (out_h - rect.h) / 2;
    }
    return rect;
}

PrescaleSize prescale_size(int src_w, int src_h, int rect_w, int rect_h) {
    PrescaleSize size;
    if (src_w <= 0 || src_h <= 0) return size;
    // Division rounded up: a 320-wide source in a 1440-wide rectangle gives (1440 + 319) / 320 =
    // 5, so 1600. The check above keeps the divisor from being zero.
    size.w = src_w * ((rect_w + src_w - 1) / src_w);
    size.h = src_h * ((rect_h + src_h - 1) / src_h);
    return size;
}

int window_to_output(int position, int window_size, int output_size) {
    if (window_size <= 0 || window_size == output_size) return position;
    // The middle of a unit is position + 1/2; doubling both sides keeps it whole. Position 1 of
    // 100 units over 150 pixels gives 3 * 150 / 200 = 2.
    return static_cast<int>((2 * static_cast<std::int64_t>(position) + 1) * output_size /
                            (2 * static_cast<std::int64_t>(window_size)));
}

WindowSize first_window_size(int usable_w, int usable_h, int border_w, int border_h, double scale) {
    const WindowSize wanted{static_cast<int>(960 * scale + 0.5), static_cast<int>(720 * scale + 0.5)};
    const int room_w = usable_w - border_w;
    const int room_h = usable_h - border_h;
    if (usable_w <= 0 || usable_h <= 0 || room_w <= 0 || room_h <= 0) return wanted;
    if (wanted.w <= room_w && wanted.h <= room_h) return wanted;
    // Whole multiples of 4 by 3, so that the picture fills it without bars.
    const int steps = std::min(room_w / 4, room_h / 3);
    // The tighter axis decides: a room of 1000x600 gives min(250, 200) = 200 steps, so 800x600.
    return {steps * 4, steps * 3};
}

double desktop_scale(int xft_dpi, float screen_dpi) {
    // The desktop's setting keeps its fraction, while the screen's density is floored: 240 gives
    // 2.5 from the first but 2 from the second. A setting of 144 gives 1.5, which the next line
    // turns into 1.
    const double scale = xft_dpi > 0 ? xft_dpi / 96.0 : std::floor(screen_dpi / 96.0f);
    return scale >= 2.0 ? scale : 1.0;
}

bool place_fits(int x, int y, int w, int h, int area_x, int area_y, int area_w, int area_h) {
    // In 64 bits: the sums of places read from a file must not overflow.
    const auto right = static_cast<long long>(x) + w;
    const auto bottom = static_cast<long long>(y) + h;
    // Edges may touch: a window exactly as large as the area, at its corner, fits.
    return w > 0 && h > 0 && x >= area_x && y >= area_y && right <= static_cast<long long>(area_x) + area_w &&
           bottom <= static_cast<long long>(area_y) + area_h;
}

}  // namespace molverik
