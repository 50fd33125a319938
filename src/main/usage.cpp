// What `molverik --version` prints, and the answer to a command line that is refused, the same on every system.
#include "main/usage.h"

namespace molverik {

const char version_text[] = "molverik " MOLVERIK_VERSION "\n";

std::string refused_message(const CommandLine& line) {
    const std::string arg = line.refused != nullptr ? line.refused : "";
    std::string text = line.value_missing ? "The option " + arg + " needs a value" : "Unknown option " + arg;
    text += "\n";
    text += usage_line;
    text += "Try \"";
    text += help_command;
    text += "\" for the options and the places searched.";
    return text;
}

}  // namespace molverik
