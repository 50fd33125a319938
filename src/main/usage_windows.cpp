// What `molverik-sdl.exe --help` prints on Windows, and the message when no game is found: Windows places, in English and Finnish.
#include "main/usage.h"

namespace molverik {

// Supplies the Windows wording for the declarations in usage.h, with the longer texts in English
// first and Finnish after. The help is one literal, while the messages are put together at run
// time from fixed sentences and a path or reason that is repeated in both languages. The list of
// searched places comes from searched_places_text, which walks place_words, and appears once, in
// English. An optional player_dir is first turned into a phrase for each language, empty when
// there is no such folder, so that the sentences around it need no branches.
#define MOLVERIK_USAGE_LINE                                             \
    "Usage: molverik-sdl.exe [GAME_FOLDER] [--sound-menu] [--seed N]\n" \
    "                        [--fullscreen | --window]\n"               \
    "                        [--record DEMO | --play DEMO | --timedemo DEMO]\n"

// The trailing newline matters: refused_message goes on with its "Try" sentence right after it.
const char usage_line[] = MOLVERIK_USAGE_LINE;
// Quoted in refused_message as the command to type, so it has to name the same program as the
// usage line.
const char help_command[] = "molverik-sdl.exe --help";

// The Finnish letters are written as UTF-8 bytes, \xC3\xA4 for ä and \xC3\xB6 for ö, so they do
// not depend on the encoding the compiler assumes. A hex escape takes in every hex digit that
// follows, so before a letter from a to f the literal has to be closed and opened again. The
// percent signs of %APPDATA% are plain text: print this as data, never as a printf format. The
// Finnish usage lines are written out separately from MOLVERIK_USAGE_LINE, so a new option has to
// be added to both.
const char usage_text[] = MOLVERIK_USAGE_LINE
    "       molverik-sdl.exe --help | --version\n"
    "\n"
    "Plays the Finnish DOS taxi game MOLVERIK from the DOS game's own files.\n"
    "\n"
    "  GAME_FOLDER   the folder with MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE,\n"
    "                SAVELMA.QRD, HISCORE.QRD and 1.PUH to 24.PUH\n"
    "  --sound-menu  show the DOS game's sound-card and sample-rate menus\n"
    "  --fullscreen  start in full screen this time, whatever was kept\n"
    "  --window      start in a window this time, whatever was kept\n" MOLVERIK_SEED_AND_DEMO_HELP
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Without GAME_FOLDER, or when it does not hold the game, the program looks\n"
    "in this order in: the current folder; the folder of molverik-sdl.exe, the\n"
    "\"data\" folder in it and \"..\\Resources\" beside it; and %APPDATA%\\molverik.\n"
    "Put the game's files into one of these. When none holds the game, the\n"
    "program plays the stand-in set built into it. High scores are kept in the\n"
    "game's HISCORE.QRD; when its folder cannot be written, in a folder named\n"
    "after it in %APPDATA%\\molverik.\n"
    "\n"
    "Keys: in the title menu 1 plays, 2 tells the story, 3 shows the high scores,\n"
    "4 or Q quits. In a ride click the spot the voice names; a key ends the drive,\n"
    "Esc ends the game. F11 or Alt+Enter: full screen. Closing the window quits.\n"
    "F9 and F10: music down and up; F7 and F8: speech and effects down and up;\n"
    "F6: sound off and on; F12: a picture of the screen, saved as a PNG in\n"
    "Pictures\\molverik. A gamepad: the left stick or the d-pad moves the\n"
    "pointer, A clicks or picks the framed menu line, B is Esc; the d-pad, A, X\n"
    "and Start spell a name. Full screen, the window's size and place and the\n"
    "sound levels are kept in %APPDATA%\\molverik\\settings.txt.\n"
    "\n"
    "K\xC3\xA4ytt\xC3\xB6: molverik-sdl.exe [PELIN_KANSIO] [--sound-menu] [--seed N]\n"
    "                        [--fullscreen | --window]\n"
    "                        [--record DEMO | --play DEMO | --timedemo DEMO]\n"
    "\n"
    "Pelaa suomalaista DOS-taksipeli\xC3\xA4 MOLVERIK DOS-pelin omista tiedostoista.\n"
    "Ilman PELIN_KANSIOTA, tai jos siin\xC3\xA4 ei ole peli\xC3\xA4, ohjelma etsii t\xC3\xA4ss\xC3\xA4\n"
    "j\xC3\xA4rjestyksess\xC3\xA4: nykyinen kansio; molverik-sdl.exe:n kansio, sen\n"
    "\"data\"-kansio ja sen vieress\xC3\xA4 oleva \"..\\Resources\"; %APPDATA%\\molverik.\n"
    "Kopioi pelin tiedostot johonkin niist\xC3\xA4.\n"
    "Jos mik\xC3\xA4\xC3\xA4n niist\xC3\xA4 ei sis\xC3\xA4ll\xC3\xA4 peli\xC3\xA4, ohjelma pelaa sis\xC3\xA4\xC3\xA4nrakennettua\n"
    "korvikesarjaa. Enn\xC3\xA4tykset tallentuvat pelin HISCORE.QRD-tiedostoon; jos\n"
    "pelin kansioon ei voi kirjoittaa, ne tallentuvat kansioon %APPDATA%\\molverik.\n"
    "--sound-menu n\xC3\xA4ytt\xC3\xA4\xC3\xA4 DOS-pelin \xC3\xA4\xC3\xA4nikortti- ja\n"
    "n\xC3\xA4ytteenottotaajuusvalikot. --seed N aloittaa pelin arvonnat luvusta N.\n"
    "F11 tai Alt+Enter: koko n\xC3\xA4ytt\xC3\xB6.\n"
    "F9 ja F10: musiikki hiljemmalle ja kovemmalle; F7 ja F8: puhe ja tehosteet;\n"
    "F6: \xC3\xA4\xC3\xA4net pois ja p\xC3\xA4\xC3\xA4lle; F12: kuva ruudusta kansioon Kuvat\\molverik.\n"
    "Peliohjaimella tatti tai ristiohjain liikuttaa osoitinta, A napsauttaa tai\n"
    "valitsee kehystetyn valikkorivin, B on Esc. Asetukset tallentuvat\n"
    "tiedostoon %APPDATA%\\molverik\\settings.txt.\n";

// The stand-in set is carried inside the program, not installed beside it.
const PlaceWords place_words[search_place_count] = {
    {"the folder named on the command line", "GAME_FOLDER", nullptr},
    {"the current folder", "the current folder", nullptr},
    {"%s (the folder of molverik-sdl.exe)", "the folder of molverik-sdl.exe", nullptr},
    {"%sdata", "\"data\" folder in it", nullptr},
    {"%s..\\Resources", "\"..\\Resources\" beside it", nullptr},
    {"%s", "%APPDATA%\\molverik", nullptr},
    {nullptr, nullptr, nullptr},
};

// The message is the English heading, the list of places, the English advice and then the Finnish
// advice. Either pointer may be null.
std::string game_not_found_message(const char* base_path, const char* player_dir) {
    std::string text =
        "Original MOLVERIK game files not found.\n"
        "\n"
        "Looked in this order in:\n";
    text += searched_places_text(base_path, player_dir);
    // Holds its own leading space and line break, so it fits directly after "molverik-sdl.exe".
    // With C:\P the text reads "molverik-sdl.exe or into", then "C:\P, or start" on the next line;
    // with null it is "molverik-sdl.exe, or start".
    const std::string or_player_dir = player_dir != nullptr ? " or into\n" + std::string(player_dir) : "";
    // The Finnish case ending sits on the word "kansioon", so the path can follow it unchanged.
    const std::string tai_player_dir = player_dir != nullptr ? " tai kansioon\n" + std::string(player_dir) : "";
    // Formatting off: a message built line by line, one source line for each line it shows.
    // clang-format off
    text +=
        "\n"
        "Copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
        "HISCORE.QRD and the *.PUH files into the \"data\" folder next to\n"
        "molverik-sdl.exe" + or_player_dir + ", or start molverik-sdl.exe with the\n"
        "game's folder.\n"
        "\n"
        "Alkuper\xC3\xA4isen MOLVERIK-pelin tiedostoja ei l\xC3\xB6ytynyt.\n"
        "Kopioi MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD,\n"
        "HISCORE.QRD ja *.PUH-tiedostot molverik-sdl.exe:n vieress\xC3\xA4\n"
        "olevaan \"data\"-kansioon" + tai_player_dir + ", tai k\xC3\xA4ynnist\xC3\xA4\n"
        "molverik-sdl.exe pelin kansion kanssa.";
    // clang-format on
    return text;
}

// Gives the same reason in both languages, one sentence on each line. For no_exe and the folder
// C:\P the first line is "The folder C:\P does not hold the game: it has no MOLVERIK.EXE."
std::string named_dir_message(const char* dir, DirLack lack) {
    const char* why = "";
    // The Finnish counterpart of why. Every case that sets one has to set the other, or one of the
    // two sentences ends without its reason.
    const char* miksi = "";
    switch (lack) {
        // Nothing is lacking, so there is no message: the empty string is returned before dir is
        // read.
        case DirLack::nothing: return "";
        case DirLack::no_such_dir:
            why = "there is no such folder";
            miksi = "sellaista kansiota ei ole";
            break;
        case DirLack::not_a_dir:
            why = "it is a file, not a folder";
            miksi = "se on tiedosto eik\xC3\xA4 kansio";
            break;
        // Used when both files are absent; no_exe and no_module each name a single missing file.
        case DirLack::no_game_files:
            why = "it has neither MOLVERIK.EXE nor SAVELMA.QRD";
            miksi = "siin\xC3\xA4 ei ole MOLVERIK.EXE- eik\xC3\xA4 SAVELMA.QRD-tiedostoa";
            break;
        case DirLack::no_exe:
            why = "it has no MOLVERIK.EXE";
            miksi = "siit\xC3\xA4 puuttuu MOLVERIK.EXE";
            break;
        case DirLack::no_module:
            why = "it has no SAVELMA.QRD";
            miksi = "siit\xC3\xA4 puuttuu SAVELMA.QRD";
            break;
    }
    // Made a std::string once because both sentences join it with +. From here on dir must not be
    // null.
    const std::string folder = dir;
    return "The folder " + folder + " does not hold the game: " + why + ".\nKansiossa " + folder +
           " ei ole peli\xC3\xA4: " + miksi + ".";
}

// Unlike the not-found message, this keeps each language on a single line, with one newline
// between the two.
std::string standin_notice(const char* player_dir) {
    // The comma belongs to the phrase: with C:\P the sentence reads "folder there, into C:\P or
    // start", and with null "folder there or start".
    const std::string or_player_dir = player_dir != nullptr ? ", into " + std::string(player_dir) : "";
    // Placed after "data"-kansioon in the Finnish sentence, in the same way and with the same null
    // rule.
    const std::string tai_player_dir = player_dir != nullptr ? ", kansioon " + std::string(player_dir) : "";
    return "This is the stand-in set made by molverik's own tools, not the original game. To play the original, "
           "copy its files beside molverik-sdl.exe, into the \"data\" folder there" +
           or_player_dir +
           " or start molverik-sdl.exe with the game's folder.\n"
           "T\xC3\xA4m\xC3\xA4 on molverikin omien ty\xC3\xB6kalujen tekem\xC3\xA4 korvikeaineisto, ei "
           "alkuper\xC3\xA4inen peli. Kopioi alkuper\xC3\xA4isen pelin tiedostot molverik-sdl.exe:n viereen, "
           "sen \"data\"-kansioon" +
           tai_player_dir + " tai k\xC3\xA4ynnist\xC3\xA4 molverik-sdl.exe pelin kansion kanssa.";
}

// Only the words around the reason are translated; the reason itself is repeated as it was given.
// It must not be null, and since each sentence adds its own full stop it should not end with one.
std::string window_failure_message(const char* reason) {
    return "The game's window could not be opened: " + std::string(reason) +
           ".\nPelin ikkunaa ei voitu avata: " + std::string(reason) + ".";
}

}  // namespace molverik
