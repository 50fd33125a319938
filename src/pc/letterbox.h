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

}  // namespace molverik
