// What the program says when it finds no game, and its --help, in the words of the system it runs on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "main/game_dir.h"
#include "main/platform_start.h"
#include "main/usage.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Line breaks and runs of spaces as one space: texts wrapped anywhere.
std::string one_line(const std::string& text) {
    std::string out;
    for (char c : text) {
        const char d = c == '\n' || c == '\r' ? ' ' : c;
        if (d == ' ' && !out.empty() && out.back() == ' ') continue;
        out += d;
    }
    return out;
}

// Each place's `words` (a field of PlaceWords) found in `text`, one after
// the other in the order of the search; the places the system does not
// search are passed over.
void expect_places_in_order(const std::string& text, const char* PlaceWords::*words, const char* what) {
    const std::string flat = one_line(text);
    std::size_t from = 0;
    for (int i = 0; i < search_place_count; ++i) {
        const char* word = place_words[i].*words;
        if (word == nullptr) continue;
        const std::size_t at = flat.find(word, from);
        EXPECT_NE(at, std::string::npos) << what << " does not name place " << i << " (" << word << ") after "
                                         << flat.substr(0, from);
        if (at != std::string::npos) from = at + std::string(word).size();
    }
}

void put_game(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (const char* name : {"MOLVERIK.EXE", "SAVELMA.QRD"}) std::ofstream(dir / name).put('x');
}

std::string slashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// The not-found message lists the places as the search tries them: with the
// game in each place beside the program or the player's in turn, the search
// finds it there, and the message's line for that place names that folder.
TEST(SearchPlaces, TheNotFoundListNamesEachPlaceWhereTheSearchFindsIt) {
    testing::TempDir root;
    const std::string base = root.prefix() + "app/bin/";
    const std::string player = root.prefix() + "player";
    const std::filesystem::path cwd = root.path() / "cwd";
    std::filesystem::create_directories(cwd);
    std::istringstream listed(searched_places_text(base.c_str(), player.c_str()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(listed, line);) lines.push_back(line);
    int line_index = 0;
    for (int i = 0; i < search_place_count; ++i) {
        char place_dir[path_capacity];
        if (place_words[i].message == nullptr ||
            !place_root(search_places[i].root, "", base.c_str(), player.c_str(), place_dir)) {
            continue;
        }
        ASSERT_LT(line_index, static_cast<int>(lines.size()));
        const std::string line = lines[static_cast<std::size_t>(line_index++)];
        const PlaceRoot kind = search_places[i].root;
        if (kind == PlaceRoot::named || kind == PlaceRoot::current_dir) continue;  // no path of their own
        const std::string dir = std::string(place_dir) + search_places[i].below;
        std::filesystem::remove_all(root.path() / "app");
        std::filesystem::remove_all(player);
        std::filesystem::create_directories(base);
        put_game(testing::utf8_path(dir));
        testing::ScopedCwd in(cwd);
        set_data_dir("");
        EXPECT_EQ(find_game_dir(nullptr, base.c_str(), player.c_str()), search_places[i].place) << line;
        EXPECT_TRUE(has(slashes(line), slashes(data_dir))) << line << " names not " << data_dir;
    }
    EXPECT_EQ(line_index, static_cast<int>(lines.size()));
    set_data_dir("");
}

// --help names every place the system searches, in the order searched.
TEST(SearchPlaces, HelpNamesThemInOrder) { expect_places_in_order(usage_text, &PlaceWords::help, "--help"); }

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

// The README's list of the places is the search's own order.
TEST(SearchPlaces, TheReadmeListsThemInOrder) {
    std::ifstream file(MOLVERIK_SOURCE_DIR "/README.md");
    std::stringstream readme;
    readme << file.rdbuf();
    const std::string text = readme.str();
    const std::size_t start = text.find("The program looks, in this order, in");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = text.find("The first that holds both", start);
    ASSERT_NE(end, std::string::npos);
    expect_places_in_order(text.substr(start, end - start), &PlaceWords::readme, "README.md");
}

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
