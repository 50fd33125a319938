// Where the settings are kept (a file on the desktop, the site's storage in a browser), and when they are read and written.
#pragma once

#include "pc/settings.h"

namespace molverik {

// The settings file's path, set by the program before display_open; empty:
// nothing is read or written (tests). Unused in a browser.
extern std::string settings_path;
// For this start only: -1 as remembered, 0 a window (--window), 1
// fullscreen (--fullscreen).
extern int fullscreen_override;
// As read at start, then as the player changes the window (the display
// keeps the place of the window while it is not fullscreen).
extern Settings settings;

// Reads the settings and sets the sound's levels from them; none kept gives
// the defaults, a damaged one the defaults and one line on standard error.
// display_open calls it before the window is made.
void load_settings();

// Writes the settings, the levels as they are now, when they differ from
// what was read: a player who changed nothing leaves nothing behind. Whole,
// replacing the last at once. display_close calls it.
void keep_settings();

// Whether the window should open fullscreen at this start.
bool start_fullscreen();

// The store itself, one for each platform: the text kept (false when none
// is), the text written whole in its place (false, with a line on standard
// error, when it cannot be), and where it is, for messages.
bool read_settings_text(std::string& text);
bool write_settings_text(const std::string& text);
std::string settings_place();

}  // namespace molverik
