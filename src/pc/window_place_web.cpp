// The window in a browser: the page gives the canvas its size, so it is only shown.
#include "pc/sdl_display.h"

namespace molverik {

void show_first_window(SDL_Window* window) { SDL_ShowWindow(window); }

}  // namespace molverik
