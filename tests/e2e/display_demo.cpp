// A small program on the emulated PC for the window test: the text screen, and a mode 19 screen on a key.
#include <cstdint>

#include "pc/input.h"
#include "pc/platform.h"
#include "pc/video.h"

using namespace molverik;

namespace {

// Left half blue, right half red: the letterbox and its bars are easy to find.
void show_graphics_screen() {
    set_video_mode(video_mode_graphics);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) put_pixel(x, y, x < 160 ? 1 : 4);
    }
}

}  // namespace

// Keys: g shows the mode 19 screen, t the blank text screen, q quits.
// Closing the window ends the program from inside read_key.
int main() {
    if (!display_open("MOLVERIK")) return 1;
    for (;;) {
        const int key = read_key();
        if (key == 'g') {
            show_graphics_screen();
        } else if (key == 't') {
            set_video_mode(video_mode_text);
        } else if (key == 'q') {
            break;
        }
    }
    display_close();
    return 0;
}
