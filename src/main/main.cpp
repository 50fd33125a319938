// Program entry: find the DOS game's files, then run the game on the emulated PC.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "dosdata/pictures.h"
#include "files/data_files.h"
#include "files/report.h"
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
    if (line.refused != nullptr || line.error != nullptr) {
        report_start_failure(refused_message(line).c_str());
        return 2;
    }
    if (line.help || line.version) {
        show_answer(line.help ? usage_text : version_text);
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
    // A folder the player named was passed over: told whenever the game found
    // is not theirs, or none was.
    const bool standin = found && game_is_standin();
    const std::string named = line.directory != nullptr && found != game_in_candidate && (standin || !found)
                                  ? named_dir_message(line.directory, named_dir_lack(line.directory))
                                  : "";
    if (line.find_game) {
        // No window and no message box: the script that asked tells the player.
        if (!named.empty()) report_problem(named);
        if (found)
            std::printf("%s\n", found == game_standin_builtin ? "(built in)" : data_dir[0] != '\0' ? data_dir : "./");
        return found ? 0 : 1;
    }
    if (!found) {
        report_start_failure((named.empty() ? not_found : named + "\n\n" + not_found).c_str());
        return 1;
    }
    // A demo played back says nothing but its own: it is no player's game.
    if (standin && line.play == nullptr && line.timedemo == nullptr) {
        if (!named.empty()) report_problem(named);
        report_problem(standin_notice(has_player_dir ? player_dir : nullptr));
    }
    if (found == game_standin_installed || found == game_standin_builtin) {
        keep_standin_scores(player_dir);
    } else if (has_player_dir) {
        // A game folder that cannot be written keeps its table there instead.
        set_player_saves_dir(player_dir);
    }
    if (!load_pictures()) {
        report_start_failure("Could not read the pictures from the original EXE files.");
        return 1;
    }
    sound_menu_flag = line.sound_menu ? 1 : 0;
    fixed_seed_given = line.seed_given ? 1 : 0;
    fixed_seed = line.seed;
    // The demo needs the seed of its game: one from the clock when none was given.
    std::string refused_demo;
    if (line.record != nullptr)
        refused_demo = start_demo_recording(line.record, line.seed_given ? line.seed : clock_seed());
    if (line.play != nullptr) refused_demo = start_demo_playback(line.play, DemoMode::play);
    if (line.timedemo != nullptr) {
        // Asked by a script, with no window: told on standard error alone.
        const std::string refused_timedemo = start_demo_playback(line.timedemo, DemoMode::timedemo);
        if (!refused_timedemo.empty()) {
            report_problem(refused_timedemo);
            return 1;
        }
    }
    if (!refused_demo.empty()) {
        report_start_failure(refused_demo.c_str());
        return 1;
    }
    char settings_file[path_capacity];
    if (find_settings_file(settings_file)) settings_path = settings_file;
    fullscreen_override = line.fullscreen;
    if (!display_open("MOLVERIK")) {
        report_start_failure(window_failure_message(SDL_GetError()).c_str());
        return 1;
    }
    run_game();
    display_close();
    return 0;
}
