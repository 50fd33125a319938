// The 4:3 letterbox: where the emulated screen sits in a window of any size.
#pragma once

namespace molverik {

struct LetterboxRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The largest centred 4:3 rectangle in an output of the given size.
LetterboxRect letterbox_rect(int out_w, int out_h);

// Size of the intermediate texture for a source in a letterbox rectangle:
// the smallest multiples of the source size that cover it, each axis alone.
struct PrescaleSize {
    int w = 0;
    int h = 0;
};
PrescaleSize prescale_size(int src_w, int src_h, int rect_w, int rect_h);

// A position in window units (the units of mouse events) as a pixel of an
// output of another size: the pixel under the middle of the unit. Where a
// desktop scales windows (150 %, 200 %) the output has more pixels than the
// window has units, and the letterbox is laid out in those pixels.
int window_to_output(int position, int window_size, int output_size);

// The first window's size in window units: the game's 960x720 times `scale`
// where that fits inside the usable area together with the window's frame
// (border_w and border_h: both sides, title bar included); else the largest
// 4:3 size that does, so that the window never opens taller or wider than
// the screen. An unknown usable area (0 or less) leaves the wanted size.
struct WindowSize {
    int w = 0;
    int h = 0;
};
WindowSize first_window_size(int usable_w, int usable_h, int border_w, int border_h, double scale);

// Whether a window of w x h at (x, y) lies wholly inside the area of
// area_w x area_h at (area_x, area_y); an empty window never does.
bool place_fits(int x, int y, int w, int h, int area_x, int area_y, int area_w, int area_h);

// The factor by which the first window grows on a desktop that does not
// scale windows itself: the desktop's own setting (Xft.dpi, 96 a unit) when
// it has one, else the screen's density in whole steps of 96 dpi; 1 below 2.
double desktop_scale(int xft_dpi, float screen_dpi);

}  // namespace molverik
