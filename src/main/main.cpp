// Program entry: find the DOS game's files, then run the game on the emulated PC.
#include <SDL.h>

#include <cstdio>

#include "dosdata/pictures.h"
#include "game/game_flow.h"
#include "main/game_dir.h"
#include "main/platform_start.h"
#include "pc/display.h"

using namespace molverik;

int main(int argc, char** argv) {
    connect_standard_error();
    const CommandLine line = parse_command_line(argc, argv);

    char* base_path = SDL_GetBasePath();
    const int found = find_game_dir(line.directory, base_path);
    if (base_path != nullptr) SDL_free(base_path);
    if (!found) {
        std::fprintf(stderr, "%s\n", game_not_found_message);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MOLVERIK", game_not_found_message, nullptr);
        return 1;
    }
    if (!load_pictures()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "MOLVERIK", "Could not read the pictures from the original EXE files.",
                                 nullptr);
        return 1;
    }
    if (!display_open("MOLVERIK")) return 1;  // the reason is already on stderr
    sound_menu_flag = line.sound_menu ? 1 : 0;
    run_game();
    display_close();
    return 0;
}
