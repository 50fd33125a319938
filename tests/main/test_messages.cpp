// What the program says when it finds no game, and its --help, in the words of the system it runs on.
#include <gtest/gtest.h>

#include <string>

#include "main/usage.h"

namespace molverik {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

#ifdef _WIN32

// A Windows player is sent to Windows places, in English and in Finnish,
// and to nothing of Linux.
TEST(Messages, WindowsNamesWindowsPlacesInEnglishAndFinnish) {
    const std::string message =
        game_not_found_message("C:\\Pelit\\molverik\\", "C:\\Users\\Pelaaja\\AppData\\Roaming\\molverik");
    EXPECT_EQ(message.rfind("Original MOLVERIK game files not found.\n", 0), 0u);
    for (const char* part :
         {"  C:\\Pelit\\molverik\\ (the folder of molverik-sdl.exe)\n", "  C:\\Pelit\\molverik\\data\n",
          "  C:\\Users\\Pelaaja\\AppData\\Roaming\\molverik\n", "the \"data\" folder next to\nmolverik-sdl.exe",
          "Alkuper\xC3\xA4isen MOLVERIK-pelin tiedostoja ei l\xC3\xB6ytynyt.", "molverik-sdl.exe:n vieress\xC3\xA4"}) {
        EXPECT_TRUE(has(message, part)) << part << "\nin:\n" << message;
    }
    const std::string help = usage_text;
    for (const char* part : {"Usage: molverik-sdl.exe", "-h, --help", "%APPDATA%\\molverik", "K\xC3\xA4ytt\xC3\xB6:",
                             "%APPDATA%\\molverik\\settings.txt", "Pictures\\molverik", "--window"}) {
        EXPECT_TRUE(has(help, part)) << part;
    }
    for (const std::string& text : {message, help}) {
        for (const char* linux_only : {"XDG", "/share/games", ".local/share", "directory"}) {
            EXPECT_FALSE(has(text, linux_only)) << linux_only << " in:\n" << text;
        }
    }
}

#else

TEST(Messages, LinuxNamesItsOwnPlaces) {
    const std::string help = usage_text;
    for (const char* part : {"Usage: molverik", "-h, --help", "$XDG_DATA_HOME/molverik", "../share/games/molverik",
                             "$XDG_CONFIG_HOME/molverik/settings.txt", "xdg-user-dir PICTURES", "--fullscreen"}) {
        EXPECT_TRUE(has(help, part)) << part;
    }
    EXPECT_FALSE(has(help, "APPDATA"));
    EXPECT_FALSE(has(game_not_found_message("/usr/games/", "/home/p/.local/share/molverik"), "APPDATA"));
}

#endif

}  // namespace
}  // namespace molverik
