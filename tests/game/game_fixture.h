// A fixture for game tests: the scripted platform, test pictures, speech files and a module, and logs of what a run did.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "support/temp_dir.h"

namespace molverik::testing {

// Background colours of the test pictures, so a frame tells which one shows.
inline constexpr std::uint8_t map_background = 3;
inline constexpr std::uint8_t map_life_colour = 40;
inline constexpr std::uint8_t ride_background = 2;
inline constexpr std::uint8_t intro_background = 9;

// The ride picture's car strip (columns 247..309, rows 177..199): a value
// for every strip row and column, all of them distinct from the background.
std::uint8_t test_strip_pixel(int row, int column);

// A RIX3 block of 320x200 pixels with a grey-ramp palette.
std::vector<std::uint8_t> make_picture(const std::function<std::uint8_t(int x, int y)>& pixel);

// A module whose instruments 4, 12 and 14 hold a few bytes, for effects.
std::vector<std::uint8_t> make_effects_module();

// One sound the effect voice started: "S<n>" for the speech file "<n>.puh",
// "I<n>" for instrument n of the module, with the frame it was first seen in.
struct SoundEvent {
    std::string name;
    std::uint32_t frame = 0;
};

// The screen, read back as UTF-8.
std::string screen_row(int row);  // 0-based
std::string screen_text();        // all 25 rows, one "\n" after each
bool screen_shows(const std::string& utf8);

// A draw from the game's generator on a state of the test's own, leaving
// rand_seed alone: tests predict what a game will draw.
std::uint32_t draw(std::uint32_t& state, std::uint32_t n);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frame observers that run in the order they were added, every frame,
    // after the sound log has been taken.
    void every_frame(std::function<void()> observer);
    // Runs `action` once, at the first frame whose text screen shows `utf8`
    // (in either video mode); such triggers fire in the order they were added.
    void when_screen_shows(const std::string& utf8, std::function<void()> action);
    // Types a key at the next pump.
    void type_key(std::uint8_t code);
    void type_text(const std::string& utf8);

    // Which picture mode 19 shows now, by its background: 'M', 'R', 'I' or 0.
    static char picture_shown();

    std::vector<std::string> sound_names() const;
    std::vector<std::string> sounds_after(std::uint32_t frame) const;
    int count_sounds(const std::string& name) const;

    TempDir dir_;
    std::vector<std::uint8_t> map_picture_block_;
    std::vector<std::uint8_t> ride_picture_block_;
    std::vector<std::uint8_t> intro_picture_block_;
    std::vector<SoundEvent> sounds_;

private:
    struct Trigger {
        std::string text;
        std::function<void()> action;
    };
    std::vector<std::function<void()>> observers_;
    std::vector<Trigger> triggers_;
    std::size_t next_trigger_ = 0;
};

}  // namespace molverik::testing
