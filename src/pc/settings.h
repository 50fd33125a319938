// What the program remembers between starts: how the window was shown and the sound's levels, as a small text file.
#pragma once

#include <cstddef>
#include <string>

namespace molverik {

struct Settings {
    bool fullscreen = false;
    bool window_known = false;  // the four below were given
    int window_x = 0;
    int window_y = 0;
    int window_w = 0;
    int window_h = 0;
    int music = 100;    // percent
    int effects = 100;  // speech and effects, percent
    bool muted = false;
};

// "key = value" lines; blank lines and lines starting with '#' are skipped,
// and keys this version does not know (a later one's) are passed over. false
// for anything else: a line that is no such pair, a value out of its range,
// a key twice, a window given in part, a NUL byte, more than settings_limit
// bytes. `out` is then the defaults.
inline constexpr std::size_t settings_limit = 4096;
bool parse_settings(const char* text, std::size_t size, Settings& out);

// The file's text for `settings`, which parse_settings reads back as it is.
std::string format_settings(const Settings& settings);

}  // namespace molverik
