// What the desktop tells and takes beyond SDL's own calls: its scale setting, the window's frame and icon.
#pragma once

#include <SDL.h>

#include <string>

namespace molverik {

// The desktop's own scale setting as a resolution (96 at 100 %, 192 at
// 200 %): X11's Xft.dpi, Windows' setting for the display; 0 where there is
// none.
int desktop_dpi_setting(SDL_Window* window);

// The density of the screen the window is on, in dots per inch, 0 where
// unknown: SDL's figure, or else the X screen's own size in millimetres
// (which SDL passes over where XRandR knows no physical size). 0 on Windows,
// whose setting says what the screen's density would only guess.
float desktop_screen_dpi(SDL_Window* window, int display);

// Asks the window manager to tell the frame it will put around the window
// (X11's _NET_REQUEST_FRAME_EXTENTS), before the window is shown; SDL then
// reports it with SDL_GetWindowBordersSize once it has pumped the answer.
// Nothing where the frame is known without asking (Windows).
void request_window_frame(SDL_Window* window);

// The taxi on the window, in its title bar, task bar and window switcher,
// where the system does not take it from the program's file itself.
void set_window_icon(SDL_Window* window);

// The player's pictures folder in UTF-8 (`xdg-user-dir PICTURES`, else
// ~/Pictures, on Linux; the Pictures known folder on Windows); empty where
// the system names none.
std::string pictures_folder();

}  // namespace molverik
