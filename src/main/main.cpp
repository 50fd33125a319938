// Program entry: find the DOS game's files, then run the game on the emulated PC.
#include <SDL.h>

#include <cstdio>

#include "dosdata/pictures.h"
#include "game/game_flow.h"
#include "main/game_dir.h"
#include "main/start_error.h"
#include "pc/display.h"

using namespace molverik;

int main(int argc, char** argv) {
    const CommandLine line = parse_command_line(argc, argv);

    char* base_path = SDL_GetBasePath();
    const int found = find_game_dir(line.directory, base_path);
    if (base_path != nullptr) SDL_free(base_path);
    if (!found) {
        std::fprintf(stderr, "%s\n", game_not_found_message);
        show_start_error(game_not_found_message);
        return 1;
    }
    if (!load_pictures()) {
        show_start_error("Could not read the pictures from the original EXE files.");
        return 1;
    }
    if (!display_open("MOLVERIK")) return 1;  // the reason is already on stderr
    sound_menu_flag = line.sound_menu ? 1 : 0;
    run_game();
    display_close();
    return 0;
}
