// Program entry: find the DOS game's files, then run the game on the emulated PC.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "demo/demo.h"
#include "dosdata/pictures.h"
#include "files/data_files.h"
#include "files/saved_files.h"
#include "game/game_flow.h"
#include "main/game_dir.h"
#include "main/platform_start.h"
#include "main/start_error.h"
#include "main/usage.h"
#include "pc/platform.h"
#include "pc/settings_store.h"

using namespace molverik;

int main(int argc, char** argv) {
    connect_standard_streams();
    const CommandLine line = parse_command_line(argc, argv);
    if (line.error != nullptr) {
        std::fprintf(stderr, "molverik: %s\nTry 'molverik --help'.\n", line.error);
        return 2;
    }
    if (line.help || line.version) {
        std::fputs(line.help ? usage_text : version_text, stdout);
        return 0;
    }

    char player_dir[path_capacity];
    const bool has_player_dir = find_player_dir(player_dir);
    char* base_path = SDL_GetBasePath();
    GamePlace found = find_game_dir(line.directory, base_path, has_player_dir ? player_dir : nullptr);
    // The set the program carries plays only where its scores have a place.
    if (!found && has_player_dir && use_builtin_game(builtin_standin_set())) found = game_standin_builtin;
    const std::string not_found = found ? "" : game_not_found_message(base_path, has_player_dir ? player_dir : nullptr);
    if (base_path != nullptr) SDL_free(base_path);
    if (!found) {
        std::fprintf(stderr, "%s\n", not_found.c_str());
        show_start_error(not_found.c_str());
        return 1;
    }
    if (found == game_standin_installed || found == game_standin_builtin) {
        keep_standin_scores(player_dir);
    } else if (has_player_dir) {
        // A game folder that cannot be written keeps its table there instead.
        set_player_saves_dir(player_dir);
    }
    if (!load_pictures()) {
        show_start_error("Could not read the pictures from the original EXE files.");
        return 1;
    }

    sound_menu_flag = line.sound_menu ? 1 : 0;
    fixed_seed_given = line.seed_given ? 1 : 0;
    fixed_seed = line.seed;
    if (line.record != nullptr) {
        // The demo needs the seed of its game: one from the clock when none was given.
        const std::uint32_t seed =
            line.seed_given ? line.seed
                            : (SDL_GetTicks() * 0x9E3779B1u) ^ static_cast<std::uint32_t>(std::time(nullptr));
        if (!start_demo_recording(line.record, seed)) return 1;
    }
    if (line.play != nullptr && !start_demo_playback(line.play, DemoMode::play)) return 1;
    if (line.timedemo != nullptr && !start_demo_playback(line.timedemo, DemoMode::timedemo)) return 1;
    char settings_file[path_capacity];
    if (find_settings_file(settings_file)) settings_path = settings_file;
    fullscreen_override = line.fullscreen;
    if (!display_open("MOLVERIK")) return 1;  // the reason is already on stderr
    run_game();
    display_close();
    return 0;
}
