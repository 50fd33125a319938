// Where the settings are kept (a file on the desktop, the site's storage in a browser), and when they are read and written.
#include "pc/settings_store.h"

#include "files/report.h"
#include "sound/mixer.h"

namespace molverik {

std::string settings_path;
int fullscreen_override = -1;
Settings settings;

namespace {

// The text the settings had when read (the defaults' when there was none or
// it was damaged): what keep_settings compares with.
std::string read_text;

}  // namespace

void load_settings() {
    settings = Settings{};
    std::string text;
    if (read_settings_text(text) && !parse_settings(text.data(), text.size(), settings)) {
        report_problem("the settings in " + settings_place() + " cannot be read; using the defaults");
    }
    read_text = format_settings(settings);
    music_level = settings.music;
    effects_level = settings.effects;
    sound_muted = settings.muted;
}

void keep_settings() {
    settings.music = music_level;
    settings.effects = effects_level;
    settings.muted = sound_muted;
    const std::string text = format_settings(settings);
    if (text == read_text || !write_settings_text(text)) return;
    read_text = text;
}

bool start_fullscreen() { return fullscreen_override >= 0 ? fullscreen_override == 1 : settings.fullscreen; }

}  // namespace molverik
