// The settings file's text: what reads, what is damaged, and that what is written reads back.
#include <gtest/gtest.h>

#include <string>

#include "pc/settings.h"

namespace molverik {
namespace {

Settings parsed(const std::string& text, bool expect_ok = true) {
    Settings s;
    s.music = 7;  // a parse must start from the defaults
    EXPECT_EQ(parse_settings(text.data(), text.size(), s), expect_ok) << text;
    return s;
}

TEST(Settings, ReadsEveryKey) {
    const Settings s = parsed(
        "# a comment\n"
        "\n"
        "fullscreen = yes\r\n"
        "  window_x=-20\n"
        "window_y = 40\t\n"
        "window_width = 1280\n"
        "window_height = 960\n"
        "music = 30\n"
        "speech = 0\n"
        "mute = on");  // the last line without its newline, as editors may leave it
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.window_known);
    EXPECT_EQ(s.window_x, -20);
    EXPECT_EQ(s.window_y, 40);
    EXPECT_EQ(s.window_w, 1280);
    EXPECT_EQ(s.window_h, 960);
    EXPECT_EQ(s.music, 30);
    EXPECT_EQ(s.effects, 0);
    EXPECT_TRUE(s.muted);
}

TEST(Settings, MissingKeysAndUnknownOnesLeaveTheDefaults) {
    const Settings s = parsed("music = 50\nvolume_of_a_later_version = 3\n");
    EXPECT_EQ(s.music, 50);
    EXPECT_EQ(s.effects, 100);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_FALSE(s.window_known);
    EXPECT_FALSE(s.muted);
    EXPECT_EQ(parsed("").music, 100);
}

TEST(Settings, DamagedTextGivesTheDefaults) {
    const char* damaged[] = {
        "music = 50\nspee",                                                   // cut in the middle of a line
        "music = \n",                                                         // cut after the equals sign
        "music = 101\n",                                                      // out of range
        "music = -1\n",                                                       // out of range
        "music = 5O\n",                                                       // not a number
        "music = 50\nmusic = 60\n",                                           // twice
        "fullscreen = maybe\n",                                               // not a flag
        "window_x = 10\nwindow_y = 10\n",                                     // a window in part
        "window_x = 1\nwindow_y = 1\nwindow_width = 0\nwindow_height = 9\n",  // no size
        "window_x = 99999999\nwindow_y = 1\nwindow_width = 9\nwindow_height = 9\n",
        " = 3\n",       // no key
        "\x89PNG\r\n",  // not a settings file at all
    };
    for (const char* text : damaged) {
        const Settings s = parsed(text, false);
        EXPECT_EQ(s.music, 100) << text;
        EXPECT_FALSE(s.window_known) << text;
    }
    const std::string with_nul("music = 50\n\0speech = 20\n", 24);
    EXPECT_EQ(parsed(with_nul, false).music, 100);
    std::string long_text(settings_limit + 1, '#');
    EXPECT_EQ(parsed(long_text, false).music, 100);
    long_text.resize(settings_limit);
    parsed(long_text);
}

TEST(Settings, WhatIsWrittenReadsBack) {
    Settings s;
    s.fullscreen = true;
    s.window_known = true;
    s.window_x = -1920;
    s.window_y = 0;
    s.window_w = 1440;
    s.window_h = 1080;
    s.music = 40;
    s.effects = 90;
    s.muted = true;
    for (const bool window : {true, false}) {
        s.window_known = window;
        const std::string text = format_settings(s);
        const Settings back = parsed(text);
        EXPECT_EQ(format_settings(back), text);
        EXPECT_EQ(back.window_known, window);
        EXPECT_EQ(back.music, 40);
        EXPECT_TRUE(back.muted);
    }
    EXPECT_EQ(format_settings(parsed(format_settings(Settings{}))), format_settings(Settings{}));
}

}  // namespace
}  // namespace molverik
