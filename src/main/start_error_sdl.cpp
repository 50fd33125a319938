// Start-up failures in an SDL error message box titled as the window is.
#include <SDL.h>

#include "main/start_error.h"

namespace molverik {

void show_start_error(const char* message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MOLVERIK", message, nullptr);
}

}  // namespace molverik
