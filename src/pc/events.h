// The event pump: SDL input to the key ring and the mouse, and the window commands.
#pragma once

namespace molverik {

// Drain the SDL event queue; a quit request closes the display and exits with 0.
void pump_events();
void map_window_to_mouse(int window_x, int window_y);
void toggle_fullscreen();

}  // namespace molverik
