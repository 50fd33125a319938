// The 4:3 letterbox: where the emulated screen sits in a window of any size.
#include "pc/letterbox.h"

namespace molverik {

LetterboxRect letterbox_rect(int out_w, int out_h) {
    LetterboxRect rect;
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
    size.w = src_w * ((rect_w + src_w - 1) / src_w);
    size.h = src_h * ((rect_h + src_h - 1) / src_h);
    return size;
}

}  // namespace molverik
