// What `molverik --help` and `molverik --version` print.
#include "main/usage.h"

namespace molverik {

const char usage_text[] =
    "Usage: molverik [GAME_DIR] [--sound-menu]\n"
    "       molverik --help | --version\n"
    "\n"
    "Plays the Finnish DOS taxi game MOLVERIK from the DOS game's own files.\n"
    "\n"
    "  GAME_DIR      the directory with MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE,\n"
    "                SAVELMA.QRD, HISCORE.QRD and 1.PUH to 24.PUH\n"
    "  --sound-menu  show the DOS game's sound-card and sample-rate menus\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Without GAME_DIR, or when it does not hold the game, the program looks in\n"
    "this order in: the current directory; its own directory, the \"data\" folder\n"
    "in it and \"../Resources\" beside it; $XDG_DATA_HOME/molverik (by default\n"
    "~/.local/share/molverik), the place for the DOS game's files; and last the\n"
    "stand-in set installed with the program (../share/games/molverik beside it).\n"
    "\n"
    "Keys: in the title menu 1 plays, 2 tells the story, 3 shows the high scores,\n"
    "4 or Q quits. In a ride click the spot the voice names; a key ends the drive,\n"
    "Esc ends the game. F11 or Alt+Enter: fullscreen. Closing the window quits.\n";

const char version_text[] = "molverik " MOLVERIK_VERSION "\n";

}  // namespace molverik
