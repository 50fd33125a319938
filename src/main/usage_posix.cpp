// What `molverik --help` prints on Linux, and the message when no game is found, in the words of a Linux system.
#include "main/platform_start.h"
#include "main/usage.h"

namespace molverik {

// Supplies the Linux wording for the declarations in usage.h: fixed texts for the help, a table
// that names the searched places, and functions that build a message around a path or a reason.
// The usage line is a macro because only literals join at compile time, and both usage_line and
// usage_text begin with it. The not-found message gets its list from searched_places_text, which
// reads place_words by index. The functions keep no state; each returns a new string.
#define MOLVERIK_USAGE_LINE                                                            \
    "Usage: molverik [GAME_DIR] [--sound-menu] [--seed N] [--fullscreen | --window]\n" \
    "                [--record DEMO | --play DEMO | --timedemo DEMO]\n"

// refused_message puts its "Try" sentence straight after this text, so the last line here has to
// end with a newline.
const char usage_line[] = MOLVERIK_USAGE_LINE;
const char help_command[] = "molverik --help";

// The places are written out by hand, in the order of place_words, so a change to the search has
// to be made in both.
const char usage_text[] = MOLVERIK_USAGE_LINE
    "       molverik --help | --version\n"
    "\n"
    "Plays the Finnish DOS taxi game MOLVERIK from the DOS game's own files.\n"
    "\n"
    "  GAME_DIR      the directory with MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE,\n"
    "                SAVELMA.QRD, HISCORE.QRD and 1.PUH to 24.PUH\n"
    "  --sound-menu  show the DOS game's sound-card and sample-rate menus\n"
    "  --fullscreen  start fullscreen this time, whatever was kept\n"
    "  --window      start in a window this time, whatever was kept\n" MOLVERIK_SEED_AND_DEMO_HELP
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Without GAME_DIR, or when it does not hold the game, the program looks in\n"
    "this order in: the current directory; its own directory, the \"data\" folder\n"
    "in it and \"../Resources\" beside it; $XDG_DATA_HOME/molverik (by default\n"
    "~/.local/share/molverik), the place for the DOS game's files; and last the\n"
    "stand-in set installed with the program (../share/games/molverik beside it).\n"
    "High scores are kept in the game's HISCORE.QRD; when its directory cannot be\n"
    "written, in a folder named after it in $XDG_DATA_HOME/molverik.\n"
    "\n"
    "Keys: in the title menu 1 plays, 2 tells the story, 3 shows the high scores,\n"
    "4 or Q quits. In a ride click the spot the voice names; a key ends the drive,\n"
    "Esc ends the game. F11 or Alt+Enter: fullscreen. Closing the window quits.\n"
    "F9 and F10: music down and up; F7 and F8: speech and effects down and up;\n"
    "F6: sound off and on; F12: a picture of the screen, saved as a PNG in the\n"
    "molverik folder of your pictures folder (xdg-user-dir PICTURES).\n"
    "A gamepad: the left stick or the d-pad moves the pointer, A clicks or picks\n"
    "the framed menu line, B is Esc; the d-pad, A, X and Start spell a name.\n"
    "\n"
    "Fullscreen, the window's size and place and the sound levels are kept in\n"
    "$XDG_CONFIG_HOME/molverik/settings.txt (by default\n"
    "~/.config/molverik/settings.txt), a text file of key = value lines.\n";

// searched_places_text replaces the first %s with the root's path and prints a row without one as
// it stands. Nothing is put between root and name: "%sdata" with the root /opt/m/ gives
// /opt/m/data, so that root has to end with a slash. Rows share their index with search_places, so
// a row out of order would be shown with another place's root.
const PlaceWords place_words[search_place_count] = {
    {"the directory named on the command line", "GAME_DIR", "the directory given on the command line"},
    {"the current directory", "the current directory", "the current directory"},
    {"%s (this program's directory)", "its own directory", "the directory of the `molverik` program itself"},
    {"%sdata", "the \"data\" folder in it", "its `data` subdirectory"},
    {"%s../Resources", "\"../Resources\" beside it", "`../Resources` beside it"},
    {"%s", "$XDG_DATA_HOME/molverik", "`$XDG_DATA_HOME/molverik`"},
    {"%s (the stand-in set)", "../share/games/molverik", "`../share/games/molverik`"},
};

std::string game_not_found_message(const char* base_path, const char* player_dir) {
    std::string text =
        "Original MOLVERIK game files not found.\n"
        "\n"
        "Looked in this order in:\n";
    // Each listed place ends with a newline, so the newline that opens the next literal leaves a
    // blank line after the list.
    text += searched_places_text(base_path, player_dir);
    text +=
        "\n"
        "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
        "HISCORE.QRD and the *.PUH files into ";
    // With /home/me/m the sentence runs "into /home/me/m", then "or the "data" folder" on a new
    // line; with null it goes straight on to "the "data" folder".
    if (player_dir != nullptr) text += std::string(player_dir) + "\nor ";
    text +=
        "the \"data\" folder next to\n"
        "this program, or name the game's directory on the command line.";
    return text;
}

// dir must not be null unless lack is nothing: a std::string is built from it.
std::string named_dir_message(const char* dir, DirLack lack) {
    const char* why = "";
    // There is no default, so a new DirLack value needs a case here; otherwise why stays empty and
    // the sentence ends without a reason.
    switch (lack) {
        case DirLack::nothing: return "";
        case DirLack::no_such_dir: why = "there is no such directory"; break;
        case DirLack::not_a_dir: why = "it is a file, not a directory"; break;
        case DirLack::no_game_files: why = "it has neither MOLVERIK.EXE nor SAVELMA.QRD"; break;
        case DirLack::no_exe: why = "it has no MOLVERIK.EXE"; break;
        case DirLack::no_module: why = "it has no SAVELMA.QRD"; break;
    }
    return "The directory " + std::string(dir) + " does not hold the game: " + why + ".";
}

// The browser build compiles this file too, and its notice points to a button instead of a path.
std::string standin_notice(const char* player_dir) {
#ifdef __EMSCRIPTEN__
    // The page's own file system is no place a player can put files into.
    (void)player_dir;
    return "This is the stand-in set made by molverik's own tools, not the original game. To play the original, "
           "choose \"Use my game files\" on the start page.";
#else
    std::string text =
        "This is the stand-in set made by molverik's own tools, not the original game. To play the original, "
        "copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD, HISCORE.QRD and the *.PUH files into ";
    // The "or" is added together with the path, so a null player_dir leaves "into a directory you
    // name on the command line."
    if (player_dir != nullptr) text += std::string(player_dir) + " or ";
    return text + "a directory you name on the command line.";
#endif
}

std::string window_failure_message(const char* reason) {
    // The full stop is added here, so the reason should come without one. It must not be null.
    return "The game's window could not be opened: " + std::string(reason) + ".";
}

}  // namespace molverik
