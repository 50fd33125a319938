// A platform that only plays demos as fast as it can: no window, no input, no clock of its own.
//
// The browser build's program, linked with this in place of its page's
// display and run in Node, plays the repository's demos on the very code the
// page runs; anything but --timedemo is refused, as there is nobody to play.
#include <SDL.h>

#include "demo/demo.h"
#include "pc/key_ring.h"
#include "pc/platform.h"
#include "pc/video.h"
#include "sound/audio_device.h"

namespace molverik {

int display_open(const char*) {
    if (demo_mode != DemoMode::timedemo) {
        // Told by the start's failure to open a window, as its reason.
        SDL_SetError("this build only plays demos: --timedemo FILE");
        return 0;
    }
    set_video_mode(video_mode_text);
    return 1;
}

void display_close() {
    close_audio_device();
    demo_close();
}

void pump_events() { demo_pump_end(); }

void map_window_to_mouse(int window_x, int window_y) { set_mouse_from_window(window_x, window_y, 960, 720); }

void toggle_fullscreen() {}

void present_frame() { demo_timedemo_frame(); }

void wait_frame() { present_frame(); }

void delay_ms(int ms) { demo_delay_ms(ms); }

std::uint32_t get_ticks() { return demo_ticks(0); }

}  // namespace molverik
