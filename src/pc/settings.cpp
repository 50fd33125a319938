// What the program remembers between starts: how the window was shown and the sound's levels, as a small text file.
#include "pc/settings.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace molverik {

namespace {

// Converts between settings text and a Settings value. Reading goes line by line: a name is looked
// up in the key table, its Field picks the target member and range, and the same Field serves as a
// bit number to catch repeated keys and partly given windows. One bad line rejects the whole text.
// Writing produces a fixed layout, so equal settings give equal text. The four window fields must
// stay adjacent and in front of no other field between them, as one mask covers them.
enum class Field { fullscreen, window_x, window_y, window_w, window_h, music, effects, muted };

struct Key {
    std::string_view name;
    Field field;
};

// The names as they stand in the file; format_settings spells them out again, so both must change
// together. The "speech" key fills the effects level.
constexpr std::array keys{
    Key{"fullscreen", Field::fullscreen},  Key{"window_x", Field::window_x},
    Key{"window_y", Field::window_y},      Key{"window_width", Field::window_w},
    Key{"window_height", Field::window_h}, Key{"music", Field::music},
    Key{"speech", Field::effects},         Key{"mute", Field::muted},
};

// Far beyond any desktop, and far from overflowing the sums made of them.
constexpr int place_limit = 100000;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Accepts an optional minus and one to seven digits, with no plus sign or inner spaces. `out` is
// written only on success.
bool parse_int(std::string_view text, int low, int high, int& out) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Checked after the minus is taken off, so "-" alone fails. Seven digits reach at most
    // 9999999, which cannot overflow the int below; leading zeros count towards the seven.
    if (text.empty() || text.size() > 7) return false;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// The words must match exactly, in lower case: "Yes" is refused and `out` keeps its value.
bool parse_flag(std::string_view text, bool& out) {
    if (text == "yes" || text == "on" || text == "true" || text == "1") {
        out = true;
    } else if (text == "no" || text == "off" || text == "false" || text == "0") {
        out = false;
    } else {
        return false;
    }
    return true;
}

bool parse_value(Field field, std::string_view value, Settings& s) {
    switch (field) {
        case Field::fullscreen: return parse_flag(value, s.fullscreen);
        case Field::muted: return parse_flag(value, s.muted);
        case Field::window_x: return parse_int(value, -place_limit, place_limit, s.window_x);
        case Field::window_y: return parse_int(value, -place_limit, place_limit, s.window_y);
        case Field::window_w: return parse_int(value, 1, place_limit, s.window_w);
        case Field::window_h: return parse_int(value, 1, place_limit, s.window_h);
        case Field::music: return parse_int(value, 0, 100, s.music);
        case Field::effects: return parse_int(value, 0, 100, s.effects);
    }
    return false;
}

bool parse_lines(std::string_view text, Settings& s) {
    unsigned seen = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // The last line may lack a newline. Then end is npos, and end + 1 would wrap to 0,
        // removing nothing and looping forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits the line, so "music = 80=1" has the value "80=1", which fails
        // as a number.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (name.empty()) return false;
        // A name found in no entry falls out of the loop without an error; its value is not looked
        // at, and it may occur more than once.
        for (const Key& key : keys) {
            if (key.name != name) continue;
            const unsigned bit = 1u << static_cast<unsigned>(key.field);
            if ((seen & bit) != 0 || !parse_value(key.field, value, s)) return false;
            seen |= bit;
        }
    }
    // window_x is field 1, so the mask is 0xF << 1 = 0x1E. Either none or all four of its bits may
    // be set; a position without a size is refused.
    const unsigned window_bits = 0xFu << static_cast<unsigned>(Field::window_x);
    if ((seen & window_bits) != 0 && (seen & window_bits) != window_bits) return false;
    s.window_known = (seen & window_bits) != 0;
    return true;
}

}  // namespace

bool parse_settings(const char* text, std::size_t size, Settings& out) {
    out = Settings{};
    if (size > settings_limit || std::memchr(text, 0, size) != nullptr) return false;
    // Parsed into a separate value because parse_lines may fill some members before it meets a bad
    // line. `out` changes only once the whole text has passed. Empty text passes and gives the
    // defaults.
    Settings read;
    if (!parse_lines(std::string_view(text, size), read)) return false;
    out = read;
    return true;
}

std::string format_settings(const Settings& s) {
    // Ample for values within the ranges parse_value allows. n carries the length so far, so each
    // part starts over the previous one's terminating NUL.
    char text[512];
    int n = std::snprintf(text, sizeof text,
                          "# molverik's settings, kept between starts. Edit them here while\n"
                          "# the game is not running, or with its keys: F6 mute, F7 and F8\n"
                          "# speech and effects, F9 and F10 music, F11 fullscreen.\n"
                          "fullscreen = %s\n",
                          s.fullscreen ? "yes" : "no");
    // An unknown window is left out altogether: its width and height of 0 would be refused on
    // reading, as sizes start at 1.
    if (s.window_known) {
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                           "window_x = %d\nwindow_y = %d\nwindow_width = %d\nwindow_height = %d\n", s.window_x,
                           s.window_y, s.window_w, s.window_h);
    }
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "music = %d\nspeech = %d\nmute = %s\n", s.music,
                  s.effects, s.muted ? "yes" : "no");
    return text;
}

}  // namespace molverik
