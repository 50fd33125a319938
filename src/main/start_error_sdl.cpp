// Start-up failures and answers in SDL message boxes titled as the window is.
#include <SDL.h>

#include <cstdio>

#include "files/report.h"
#include "main/platform_start.h"
#include "main/start_error.h"

namespace molverik {

void show_start_error(const char* message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MOLVERIK", message, nullptr);
}

void show_answer(const char* text) {
    if (standard_output_seen()) {
        write_standard(stdout, text);
        std::fflush(stdout);
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "MOLVERIK", text, nullptr);
}

}  // namespace molverik
