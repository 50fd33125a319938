// What `molverik --version` prints, and the answer to a command line that is refused, the same on every system.
#include "main/usage.h"

#include "files/data_files.h"

namespace molverik {

const char version_text[] = "molverik " MOLVERIK_VERSION "\n";

std::string searched_places_text(const char* base_path, const char* player_dir) {
    std::string text;
    for (int i = 0; i < search_place_count; ++i) {
        const PlaceWords& words = place_words[i];
        if (words.message == nullptr) continue;
        char root[path_capacity];
        // The named directory is listed as such, whether or not one was named.
        const char* candidate = search_places[i].root == PlaceRoot::named ? "" : nullptr;
        if (!place_root(search_places[i].root, candidate, base_path, player_dir, root)) continue;
        std::string line = words.message;
        const std::size_t at = line.find("%s");
        if (at != std::string::npos) line.replace(at, 2, root);
        text += "  " + line + "\n";
    }
    return text;
}

std::string refused_message(const CommandLine& line) {
    const std::string arg = line.refused != nullptr ? line.refused : "";
    std::string text = line.refused == nullptr ? std::string(line.error != nullptr ? line.error : "")
                       : line.value_missing    ? "The option " + arg + " needs a value"
                                               : "Unknown option " + arg;
    text += "\n";
    text += usage_line;
    text += "Try \"";
    text += help_command;
    text += "\" for the options and the places searched.";
    return text;
}

}  // namespace molverik
