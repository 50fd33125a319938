// The game as the player meets it: sound set-up, intro, title menu, story, cheat page and farewell, run whole.
#include <SDL.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/game_flow.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "game/ride.h"
#include "game/story.h"
#include "mod_writer/mod_writer.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/audio_device.h"
#include "sound/mod_player.h"
#include "sound/voice.h"
#include "support/child_process.h"

namespace molverik::testing {
namespace {

// Counts characters by leaving out UTF-8 continuation bytes, those of the form 10xxxxxx. "ä" is
// the bytes C3 A4: C3 counts, A4 does not, so the result is 1 where size() gives 2.
int characters(const std::string& utf8) {
    int count = 0;
    for (unsigned char byte : utf8) count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// A cell of text_screen has the colour attribute above its low byte and the character code in it:
// 0x0C41 gives attribute 12 and code 0x41. Rows and columns are 0-based, 80 cells to a row, so row
// 1 column 0 is cell 80. Neither helper checks its range.
int attribute(int row, int column) { return text_screen[static_cast<std::size_t>(row * 80 + column)] >> 8; }
int code_at(int row, int column) { return text_screen[static_cast<std::size_t>(row * 80 + column)] & 0xFF; }

// The row's characters from a 0-based column, blanks at the end cut.
std::string text_at(int row, int column, int count) {
    // The walk goes by characters, not bytes, so that a column stays right after an "ä" or a box
    // line; i is the byte position and c the screen column.
    std::string out;
    const std::string whole = screen_row(row);
    int c = 0;
    for (std::size_t i = 0; i < whole.size();) {
        const auto lead = static_cast<unsigned char>(whole[i]);
        // The lead byte tells the length: below 0x80 one byte, below 0xE0 two, otherwise three.
        // "│" begins with E2 and takes three. There is no case for four bytes, so the screen text
        // must stay within three-byte characters.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        if (c >= column && c < column + count) out += whole.substr(i, n);
        i += n;
        ++c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // Only blanks at the end go. Leading ones stay, which lets the layout tests check the column
    // where a text starts.
    return out;
}

// Adds to the game fixture a watch on the title menu. Call watch_title_menu before run_game, since
// the frames are observed while the game runs.
class GameFlow : public GameTest {
protected:
    // The frame at which the title menu was first seen, and how often.
    void watch_title_menu() {
        every_frame([this] {
            const bool shown = video_mode == video_mode_text && screen_shows("ALOITA PELI");
            // Only the change from hidden to shown counts, so a menu that stays up for a hundred
            // frames adds one, and a return to it adds another.
            if (shown && !menu_on_screen_) {
                ++menu_shown_;
                // Zero means "not seen yet", so the frame of the first sighting is stored and
                // later ones leave it alone.
                if (first_menu_frame_ == 0) first_menu_frame_ = frame_counter;
            }
            menu_on_screen_ = shown;
        });
    }

    std::uint32_t first_menu_frame_ = 0;
    int menu_shown_ = 0;

private:
    bool menu_on_screen_ = false;
};

// The lengths are in characters, as the screen counts them: 78 from column 0 end at column 77,
// which TheStoryPageFillsRowsOneToTwentyTwo checks on the screen itself.
TEST(StoryText, NineteenLinesOf78CharactersAndALastOf15) {
    for (const char* line : story_lines) {
        EXPECT_EQ(characters(line), 78) << line;
        EXPECT_EQ(line[0], ' ');
        EXPECT_NE(line[1], ' ') << "one blank only";
        EXPECT_NE(std::string(line).back(), ' ');
    }
    EXPECT_EQ(characters(story_last_line), 15);
    EXPECT_EQ(std::string(story_title), std::string(31, ' ') + "VADEVIDUD");
    // One paragraph: only the last line ends it.
    for (std::size_t i = 0; i + 1 < story_lines.size(); ++i) EXPECT_NE(std::string(story_lines[i]).back(), '!');
    EXPECT_EQ(std::string(story_last_line).back(), '!');
}

// The seed is the calendar time XORed with a multiple of the millisecond clock. With the clock
// fixed at 12345 the second part is known, so XORing it away again must give back a time between
// two readings taken around the run.
TEST_F(GameFlow, TheSeedMixesTheClockWithTheCalendar) {
    // The virtual clock starts at 12345 ms; the fixture's observer stays.
    const auto observer = frame_observer;
    reset_platform(12345);
    frame_observer = observer;
    std::uint32_t seed = 0;
    every_frame([&] {
        // Later draws change rand_seed, so only the first non-zero value seen is kept.
        if (seed == 0) seed = rand_seed;
    });
    // Both keys wait in the key ring before the game starts: the blank ends the intro and the "q"
    // quits at the title menu.
    type_key(' ');
    type_key('q');
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    run_game();
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));
    // XOR undoes itself, and the unsigned product wraps modulo 2^32. Both operands must stay
    // unsigned for this to match the seed bit for bit.
    const std::uint32_t calendar = seed ^ (12345u * 0x9E3779B1u);
    // The bounds are inclusive because the whole run may fall within one second of the calendar
    // clock.
    EXPECT_GE(calendar, before);
    EXPECT_LE(calendar, after);
}

TEST_F(GameFlow, AGivenSeedStartsTheDrawsWhateverTheClock) {
    // One observer for every run, over state that outlives them all.
    bool seen = false;
    std::uint32_t seed = 0;
    // No draw comes before the title menu: the first frame sees the seed as set.
    every_frame([&] {
        if (!seen) seed = rand_seed;
        seen = true;
    });
    // Taken once, after every_frame, and put back after each reset below, so all nine runs, three
    // clocks by three seeds, share it.
    const auto observer = frame_observer;
    for (const std::uint32_t clock_ms : {0u, 12345u, 999999u}) {
        for (const std::uint32_t given : {0u, 7u, 0xFFFFFFFFu}) {
            reset_platform(clock_ms);
            frame_observer = observer;
            // Whether a seed was given is stored apart from its value, which makes 0 a seed like
            // any other.
            fixed_seed_given = 1;
            fixed_seed = given;
            seen = false;
            seed = 0;
            type_key(' ');
            type_key('q');
            run_game();
            EXPECT_TRUE(seen);
            EXPECT_EQ(seed, given) << "clock " << clock_ms;
        }
    }
}

// No audio is set up here, so the device cannot be opened, yet the timing must be that of a game
// with sound. The exact frame numbers hold the pauses in place: a changed wait in the intro moves
// 200 or 444.
TEST_F(GameFlow, WithoutTheMenuAndWithoutADeviceTheGameKeepsItsPauses) {
    watch_title_menu();
    std::vector<int> intro_volumes;
    every_frame([&] {
        // One entry for each frame that shows the intro picture, so the length of the list is also
        // the length of the intro in frames.
        if (picture_shown() == 'I') intro_volumes.push_back(channel_volume[0]);
    });
    // The quitting key is typed only once the menu is there, after the observer above has recorded
    // its frame.
    when_screen_shows("ALOITA PELI", [this] { type_key('q'); });
    type_key(' ');
    ::testing::internal::CaptureStderr();
    run_game();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("molverik: could not open audio, playing without sound\n"), std::string::npos) << err;
    // With no device there is just the one message; the module is not reported as well.
    EXPECT_EQ(err.find("savelma"), std::string::npos);
    EXPECT_EQ(sound_device, 7);
    EXPECT_EQ(sample_rate, 22000);
    // The intro's two voices with their waits, then the key typed at start.
    ASSERT_GE(sounds_.size(), 2u);
    EXPECT_EQ(sounds_[0].name, "S1");
    EXPECT_EQ(sounds_[0].frame, 0u);
    EXPECT_EQ(sounds_[1].name, "S3");
    EXPECT_EQ(sounds_[1].frame, 200u);
    EXPECT_EQ(first_menu_frame_, 444u);
    // Agrees with the menu's first frame: the intro fills frames 0 to 443, which are 444 entries,
    // and the menu follows at 444.
    ASSERT_EQ(intro_volumes.size(), 444u);
    EXPECT_EQ(intro_volumes.front(), 90);
    EXPECT_EQ(intro_volumes.back(), 90);
    EXPECT_EQ(channel_volume[0], 0) << "faded out at the farewell";
}

// One pass through both sound menus: the key pressed in each and the value that it must leave in
// sound_device and sample_rate.
struct SoundChoice {
    char device_key;
    int device;
    char rate_key;
    int rate;
};

class SoundCardMenu : public GameFlow, public ::testing::WithParamInterface<SoundChoice> {};

// One stream of keys drives both menus. "x", "6" and "0" are no choices of the card menu, although
// "6" is one of the rate menu; "0", "7" and Esc are none of the rate menu. If a menu took one of
// them, all later keys would shift and the values below would differ.
TEST_P(SoundCardMenu, SetsTheCardAndTheRateAndOpensTheDevice) {
    const SoundChoice c = GetParam();
    sound_menu_flag = 1;
    std::string screen_at_intro;
    every_frame([&] {
        // The text screen still holds what the menus wrote while the intro picture is up, so the
        // first intro frame shows every message printed before it.
        if (screen_at_intro.empty() && picture_shown() == 'I') screen_at_intro = screen_text();
    });
    // Keys outside the menus' choices are taken and ignored.
    for (std::uint8_t key :
         {std::uint8_t{'x'}, std::uint8_t{'6'}, std::uint8_t{'0'}, static_cast<std::uint8_t>(c.device_key),
          std::uint8_t{'0'}, std::uint8_t{'7'}, std::uint8_t{27}, static_cast<std::uint8_t>(c.rate_key),
          std::uint8_t{' '}, std::uint8_t{'q'}}) {
        type_key(key);
    }
    // No menu offers a rate of 1, so finding the chosen rate here afterwards proves that the
    // device code was reached with it.
    output_rate = 1;
    ::testing::internal::CaptureStderr();
    run_game();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound_device, c.device);
    EXPECT_EQ(sample_rate, c.rate);
    EXPECT_EQ(output_rate, c.rate) << "the device was asked for the chosen rate";
    EXPECT_EQ(err.find("molverik:"), std::string::npos) << "the menu reports on screen, not on stderr";
    EXPECT_NE(screen_at_intro.find("Paljonkos pannaan?"), std::string::npos);
    EXPECT_NE(screen_at_intro.find("Jaa häh? Yritäksää sekottaa koko koneen?"), std::string::npos);
    // Every card keeps the pauses after the intro's voices.
    ASSERT_GE(sounds_.size(), 2u);
    EXPECT_EQ(sounds_[1].name, "S3");
    // A difference, not a frame number as in the run without the menu, because the menus may use
    // up frames before the first voice.
    EXPECT_EQ(sounds_[1].frame - sounds_[0].frame, 200u);
}

// The keys are not the device numbers: 1 sets 7, 2 sets 1, 3 sets 2 and 5 sets 0. Key 4 is left
// out because it opens no device; it has a test of its own. Each of the six rates occurs once, not
// with every card.
INSTANTIATE_TEST_SUITE_P(Choices, SoundCardMenu,
                         ::testing::Values(SoundChoice{'1', 7, '1', 8000}, SoundChoice{'2', 1, '2', 10000},
                                           SoundChoice{'3', 2, '3', 12000}, SoundChoice{'5', 0, '4', 14000},
                                           SoundChoice{'1', 7, '5', 18000}, SoundChoice{'5', 0, '6', 22000}));

// Each menu is copied before its key is typed, since the answer lets the game go on and write more
// to the screen.
TEST_F(GameFlow, TheSoundMenusShowTheirChoices) {
    sound_menu_flag = 1;
    std::vector<std::string> card_menu;
    std::vector<std::string> rate_menu;
    when_screen_shows("Millä haluat", [&] {
        // Nine rows take in the blank one after the last choice, so an extra line there would fail
        // the comparison. The rate menu starts one row lower and needs ten.
        for (int row = 0; row < 9; ++row) card_menu.push_back(text_at(row, 0, 80));
        type_key('1');
    });
    when_screen_shows("Paljonkos", [&] {
        for (int row = 0; row < 10; ++row) rate_menu.push_back(text_at(row, 0, 80));
        type_key('6');
        type_key(' ');
        type_key('q');
    });
    run_game();
    EXPECT_EQ(card_menu,
              (std::vector<std::string>{"", "Millä haluat hemmotella korviasi?", "", "1. Sound Blaster",
                                        "2. D/A LPT 1:ssä", "3. Testaa jos uskallat", "4. Ilman ääniä ei voi pelata!",
                                        "5. Fakiiritemppu: Piipperistä!", ""}));
    EXPECT_EQ(rate_menu, (std::vector<std::string>{"", "", "Paljonkos pannaan?", "1. 8000  Hz", "2. 10000 Hz",
                                                   "3. 12000 Hz", "4. 14000 Hz", "5. 18000 Hz", "6. 22000 Hz", ""}));
}

// Choice 4 is scolded on screen and then waits for a line of text, whose content does not matter.
// From there on the game runs without a device and without the voices' waits, in contrast to a
// device that merely fails to open.
TEST_F(GameFlow, FourInTheSoundMenuPlaysWithoutADeviceAndWithoutPauses) {
    sound_menu_flag = 1;
    watch_title_menu();
    std::string no_sound_page;
    std::uint32_t intro_frame = 0;
    when_screen_shows("Ääliö", [&] {
        no_sound_page = screen_text();
        EXPECT_EQ(cursor_visible, 0);
        type_text("mitä?");
        // Enter ends the line; without it the game would stay on this page.
        type_key(13);
    });
    every_frame([&] {
        if (intro_frame == 0 && picture_shown() == 'I') {
            intro_frame = frame_counter;
            // The key is set for 30 frames after the intro appeared, not typed at once, so that a
            // leftover pause would show: the menu would then come later than 30 frames after the
            // picture.
            script_key(frame_counter + 30, ' ');
        }
    });
    when_screen_shows("ALOITA PELI", [this] { type_key('q'); });
    type_key('4');
    // A value that no choice sets, so that finding it unchanged shows that no device was asked
    // for.
    output_rate = 1;
    ::testing::internal::CaptureStderr();
    run_game();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(sound_device, 255);
    EXPECT_EQ(output_rate, 1) << "no device is opened";
    EXPECT_EQ(audio_device_id, 0u);
    EXPECT_EQ(err, "");
    EXPECT_NE(no_sound_page.find("5. Fakiiritemppu: Piipperistä!"), std::string::npos) << "written below the menu";
    EXPECT_NE(no_sound_page.find("Ääliö ekkö sää nyt tajua, että et voi pelata ilman ääniä?!?"), std::string::npos);
    EXPECT_NE(no_sound_page.find("Ja tää rupee bugittaankin sillon. Osta nyt itelles kortti!!!"), std::string::npos);
    // The intro waits only for the key, which came 30 frames after it showed.
    ASSERT_NE(intro_frame, 0u);
    // A few frames are allowed for the menu and its page; one of the intro's pauses alone is 200.
    EXPECT_LE(intro_frame, 5u) << "no pauses before the intro's key";
    EXPECT_EQ(first_menu_frame_ - intro_frame, 30u) << "the menu follows at the frame of the key";
}

// Everything is copied while the menu is up and checked after the run, when the farewell has
// already replaced it.
TEST_F(GameFlow, TheTitleMenuLayout) {
    std::vector<std::string> rows;
    std::vector<int> attributes;
    int cursor = -1;
    int order = -1;
    when_screen_shows("ALOITA PELI", [&] {
        for (int row = 0; row < 25; ++row) rows.push_back(text_at(row, 0, 80));
        // Sampled in this order: the title, three points of the frame (two left corners and the
        // right side at column 26 + 21 = 47), the digit of entry 1, the "T" of QUIT, and the name
        // at the lower right. The expected list below is in the same order.
        for (const auto& at :
             std::vector<std::pair<int, int>>{{4, 33}, {5, 26}, {10, 47}, {15, 26}, {7, 29}, {13, 36}, {18, 53}}) {
            attributes.push_back(attribute(at.first, at.second));
        }
        cursor = cursor_visible;
        order = order_pos;
        type_key('q');
    });
    type_key(' ');
    run_game();
    const std::string box_middle = std::string(26, ' ') + "│                    │";
    // Formatting off: the expected screen, row by row.
    // clang-format off
    const std::vector<std::string> expected = {
        "", "", "", "",
        std::string(33, ' ') + "MOLVERIK",
        std::string(26, ' ') + "┌────────────────────┐",
        box_middle,
        std::string(26, ' ') + "│  1   ALOITA PELI   │",
        box_middle,
        std::string(26, ' ') + "│  2   TAUSTATARINA  │",
        box_middle,
        std::string(26, ' ') + "│  3   SEE HISCORES  │",
        box_middle,
        std::string(26, ' ') + "│  4   QUIT          │",
        box_middle,
        std::string(26, ' ') + "└────────────────────┘",
        "", "",
        std::string(53, ' ') + "QUOMBIX",
        "", "", "", "", "", ""};
    // clang-format on
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(attributes, (std::vector<int>{14, 13, 13, 13, 12, 12, 14}));
    EXPECT_EQ(cursor, 0);
    // The menu's music starts at this order; TitleMenuKeys checks that it does so again after each
    // page.
    EXPECT_EQ(order, 32);
}

struct MenuKeyCase {
    const char* name;
    std::vector<std::uint8_t> keys;   // typed at the title menu
    const char* page;                 // text of the page they lead to
    std::vector<std::uint8_t> leave;  // typed on that page
};

class TitleMenuKeys : public GameFlow, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(TitleMenuKeys, LeadToTheirPagesAndBackWithTheMusicAtThirtyTwo) {
    const MenuKeyCase c = GetParam();
    // The cases that end on the farewell page never come back to the menu, so they need other
    // steps and other checks.
    const bool quits = std::string(c.page) == "Quombix on maailman paras!";
    std::string page;
    int order_when_redrawn = -1;
    when_screen_shows("ALOITA PELI", [&] {
        // A marker set after the menu has been drawn. Drawing it again sets the order to 32, so a
        // 99 left at the end proves that ignored keys caused no redraw.
        order_pos = 99;
        for (std::uint8_t key : c.keys) type_key(key);
    });
    when_screen_shows(c.page, [&] {
        page = screen_text();
        // Moved away from 32 while the page is up, so that the 32 found at the menu afterwards can
        // only come from its return.
        if (!quits) order_pos = 7;
        for (std::uint8_t key : c.leave) type_key(key);
    });
    if (!quits) {
        // Waits for the menu a second time, after the page. The steps are given in the order in
        // which the screens come.
        when_screen_shows("ALOITA PELI", [&] {
            order_when_redrawn = order_pos;
            type_key('q');
        });
    }
    type_key(' ');
    run_game();
    EXPECT_NE(page.find(c.page), std::string::npos);
    if (quits) {
        EXPECT_EQ(order_pos, 99) << "the menu was not drawn again";
        EXPECT_EQ(page.find("ALOITA PELI"), std::string::npos);
    } else {
        EXPECT_EQ(order_when_redrawn, 32) << "the music restarts at order 32";
    }
    // An empty key ring: the game has read every key typed, ignored ones included, and none was
    // left over.
    EXPECT_EQ(key_head, key_tail);
}

// Formatting off: a table of cases, one to a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TitleMenuKeys,
    ::testing::Values(
        MenuKeyCase{"Story", {'2'}, "VADEVIDUD", {'k'}},
        MenuKeyCase{"HighScores", {'3'}, "Maailman parhaat invakuskit:", {'k'}},
        MenuKeyCase{"CheatPage", {'9'}, "Kiva! Jätkä löysi cheatti-nappulan. Onneks olkoon!", {'a', 'b', 13}},
        MenuKeyCase{"Four", {'4'}, "Quombix on maailman paras!", {}},
        MenuKeyCase{"UpperQ", {'Q'}, "Quombix on maailman paras!", {}},
        MenuKeyCase{"LowerQ", {'q'}, "Quombix on maailman paras!", {}},
        // The menu reads the scan code of Page Down as a key: 81 is "Q".
        MenuKeyCase{"PageDown", {0, 81}, "Quombix on maailman paras!", {}},
        // Other keys and other extended keys are read and ignored, without a redraw.
        MenuKeyCase{"IgnoredKeys",
                    {'x', '5', '0', 13, 27, 0, 59, 0, 72, 0, 80, 0, 73, 0, 71, 'q'},
                    "Quombix on maailman paras!",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(GameFlow, TheStoryPageFillsRowsOneToTwentyTwo) {
    // Text and extent are recorded separately, because text_at cuts the blanks at the end while
    // last_column gives the cell where the writing stops.
    std::vector<std::string> rows;
    std::vector<int> last_column;
    bool all_light_blue = true;
    when_screen_shows("ALOITA PELI", [this] { type_key('2'); });
    when_screen_shows("VADEVIDUD", [&] {
        for (int row = 0; row < 25; ++row) {
            rows.push_back(text_at(row, 0, 80));
            // Stays -1 for a row with nothing but blanks, as is expected of rows 22 to 24.
            int last = -1;
            for (int column = 0; column < 80; ++column) {
                if (code_at(row, column) != ' ') last = column;
                all_light_blue = all_light_blue && attribute(row, column) == 9;
            }
            last_column.push_back(last);
        }
        // The first key leaves the story and the second is read by the menu that follows.
        type_key('k');
        type_key('q');
    });
    type_key(' ');
    run_game();
    // Stops here if the page never appeared, since the lines below index the rows without a check.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[1], story_title);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(2 + i)], story_lines[static_cast<std::size_t>(i)]);
        // 78 characters from column 0 end at column 77, provided that each takes one cell; a
        // letter written as two bytes would push the end further right.
        EXPECT_EQ(last_column[static_cast<std::size_t>(2 + i)], 77) << "row " << 2 + i;
    }
    EXPECT_EQ(rows[21], story_last_line);
    EXPECT_EQ(last_column[21], 14);
    for (int row = 22; row < 25; ++row) EXPECT_EQ(last_column[static_cast<std::size_t>(row)], -1);
    EXPECT_TRUE(all_light_blue);
}

// The typed line is followed in two steps, first the text and then Enter, so that its echo can be
// read before the game leaves the page.
TEST_F(GameFlow, TheCheatPageKeepsTheMenuColourAndGrantsNothing) {
    int colour = -1;
    when_screen_shows("ALOITA PELI", [this] { type_key('9'); });
    when_screen_shows("cheatti-nappulan", [&] {
        // Row 1 holds the page's message. The 12 expected here is the attribute that
        // TheTitleMenuLayout finds on the menu's entries.
        colour = attribute(1, 0);
        type_text("kaikki rahat");
    });
    when_screen_shows("kaikki rahat", [&] {
        EXPECT_EQ(text_at(2, 0, 80), "kaikki rahat") << "the line is echoed on the next row";
        type_key(13);
        type_key('q');
    });
    type_key(' ');
    run_game();
    EXPECT_EQ(colour, 12);
    // Still the card of a game started without the sound menu: the typed line changed nothing
    // here.
    EXPECT_EQ(sound_device, 7);
}

// Follows the volume frame by frame from the first sight of the farewell to the end of the run, in
// virtual time, so the test itself need not wait two seconds.
TEST_F(GameFlow, TheFarewellFadesTheMusicAndTakesOverTwoSeconds) {
    double farewell_start = -1;
    std::vector<int> volumes;
    int last_cursor = -1;
    every_frame([&] {
        // Set once; the negative start value means that the farewell has not been seen.
        if (farewell_start < 0 && screen_shows("Quombix on maailman paras!")) farewell_start = virtual_ms_exact();
        if (farewell_start >= 0) {
            volumes.push_back(channel_volume[0]);
            last_cursor = cursor_visible;
        }
    });
    type_key(' ');
    type_key('q');
    run_game();
    // Also guards front() and back() below: the frame that sets the start adds the first volume
    // too, so the list is not empty from here on.
    ASSERT_GE(farewell_start, 0);
    // 512 ms for the fade and 1500 ms after it, 2012 ms in all. It is a lower bound, as frames may
    // add to it.
    EXPECT_GE(virtual_ms_exact() - farewell_start, 256 * 2 + 1500);
    EXPECT_EQ(volumes.front(), 255);
    EXPECT_EQ(volumes.back(), 0);
    // Read backwards the volumes must not fall, so forwards they never rise. Equal neighbours are
    // allowed, since the volume may stay the same over several frames.
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend())) << "the volume only falls";
    EXPECT_EQ(last_cursor, 1);
    EXPECT_EQ(text_at(0, 0, 80), "Quombix on maailman paras!");
    EXPECT_EQ(attribute(0, 0), 7);
    EXPECT_EQ(music_playing, 0);
    EXPECT_EQ(channel_volume, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(GameFlow, AGameFromTheTitleMenuAndBack) {
    std::uint32_t score_draw = 0;
    int order_after_game = -1;
    bool in_voices = false;
    when_screen_shows("ALOITA PELI", [&] {
        // The seed for this game, set after run_game seeded the generator.
        rand_seed = 2024;
        // A copy of the seed goes through the same draws as the game: the first two results are
        // not needed, but each moves the generator on, and only the third, out of 1000, enters the
        // score. Another draw added to the game before this one would change the expected score.
        std::uint32_t s = 2024;
        draw(s, 7);
        draw(s, 15);
        score_draw = draw(s, 1000);
        type_key('1');
    });
    every_frame([&] {
        // Esc has to come after the ride's voices. A volume of 190 alone would not tell before
        // from after, so the drop to 100 is noted first and Esc is typed when 190 returns.
        // Clearing the flag keeps it to one Esc for each drop.
        if (channel_volume[0] == 100) in_voices = true;
        if (in_voices && channel_volume[0] == 190 && video_mode == video_mode_graphics) {
            in_voices = false;
            type_key(27);
        }
    });
    when_screen_shows("Pisteesi suhteutettuna", [this] {
        // Three keys lead through the pages before the name is asked for; the line then needs
        // Enter, and one more key leaves the table.
        for (std::uint8_t key : {'k', 'k', 'k'}) type_key(key);
        type_text("Pelaaja");
        type_key(13);
        type_key('k');
    });
    when_screen_shows("ALOITA PELI", [&] {
        order_after_game = order_pos;
        // Moving the head to the tail empties the ring, so that the "q" is the next key the menu
        // reads.
        key_head = key_tail;  // whatever the table left
        type_key('q');
    });
    type_key(' ');
    run_game();
    // The game is broken off with Esc, and what remains is a fixed 200 plus the third draw.
    EXPECT_EQ(score, 200 + static_cast<int>(score_draw));
    EXPECT_EQ(order_after_game, 32);
    EXPECT_TRUE(screen_shows("Quombix on maailman paras!"));
}

// Tests that open a real device, on SDL's dummy audio driver: the messages
// that depend on loading the module.
class WithAudioDevice : public GameFlow {
protected:
    void SetUp() override {
        // Has to be set before SDL_Init, which chooses the audio driver from it. The 1 replaces a
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        GameFlow::SetUp();
    }
    void TearDown() override {
        // The device is closed while SDL is still running; SDL_Quit and the base fixture come
        // after it, the reverse of the set-up.
        close_audio_device();
        SDL_Quit();
        GameFlow::TearDown();
    }
};

// One state of the module file, with the line that reports it in each of the two ways of starting
// the game.
struct ModuleCase {
    const char* name;
    int module;  // 0 none, 1 not a module, 2 a good one
    const char* menu_line;
    const char* stderr_line;
};

class ModuleLoading : public WithAudioDevice, public ::testing::WithParamInterface<ModuleCase> {};

// Each case runs the game twice, with the sound menu and without, because the same failure is
// reported in a different place.
TEST_P(ModuleLoading, IsReportedByTheMenuOnScreenAndOtherwiseOnStandardError) {
    const ModuleCase c = GetParam();
    // The bad file has an upper-case name and the good one a lower-case name. The bad one must be
    // found to get its own message instead of the one for a missing file, so both spellings are
    // covered.
    if (c.module == 1) dir_.write("SAVELMA.QRD", "not a module at all");
    if (c.module == 2) dir_.write("savelma.qrd", make_effects_module());
    for (int with_menu : {1, 0}) {
        SCOPED_TRACE(with_menu);
        sound_menu_flag = with_menu;
        std::string screen_at_intro;
        every_frame([&] {
            if (screen_at_intro.empty() && picture_shown() == 'I') screen_at_intro = screen_text();
        });
        // These answer the two sound menus. Without the menus they would be read by the intro and
        // the title menu instead.
        if (with_menu) {
            type_key('1');
            type_key('6');
        }
        type_key(' ');
        type_key('q');
        ::testing::internal::CaptureStderr();
        run_game();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Closed between the runs, so that the second one opens the device afresh.
        close_audio_device();
        if (with_menu) {
            const bool expected_on_screen = std::string(c.menu_line) != "";
            EXPECT_EQ(screen_at_intro.find(c.menu_line) != std::string::npos && expected_on_screen, expected_on_screen);
            // Each message belongs to one case only, so these two lines also check that it is
            // absent in the others; a module that loads shows neither.
            EXPECT_EQ(screen_at_intro.find("Mitäs menit") != std::string::npos, c.module == 0);
            EXPECT_EQ(screen_at_intro.find("Jaa häh?") != std::string::npos, c.module == 1);
            EXPECT_EQ(err.find("molverik:"), std::string::npos);
        } else {
            // The whole of standard error is compared, so any further message fails the case too.
            EXPECT_EQ(err, c.stderr_line);
        }
        EXPECT_EQ(module_loaded(), true);
    }
}

// FIFOs in the place of the module, of the intro's second speech file and of
// the high-score table: the game goes on as for files it cannot read (no
// module, no voice, the built-in table). In a child: were a FIFO opened for
// reading, the game would wait on it for ever, and the alarm ends the case.
TEST_F(WithAudioDevice, FifosInThePlaceOfGameFilesAreUnreadableFiles) {
    // The fixture's own speech file has to go first, since mkfifo fails on a name that exists.
    std::filesystem::remove(dir_.path() / "3.puh");
    for (const char* name : {"SAVELMA.QRD", "3.puh", "hiscore.qrd"}) {
        ASSERT_EQ(mkfifo((dir_.path() / name).c_str(), 0666), 0) << name;
    }
    const int failures = run_in_child(
        [this] {
            bool table_shown = false;
            when_screen_shows("ALOITA PELI", [this] { type_key('3'); });
            // A name from the built-in table: seeing it shows that the game fell back on that
            // table.
            when_screen_shows("Kaahari", [&] {
                table_shown = true;
                type_key('x');
            });
            when_screen_shows("ALOITA PELI", [this] { type_key('q'); });
            type_key(' ');
            ::testing::internal::CaptureStderr();
            run_game();
            const std::string err = ::testing::internal::GetCapturedStderr();
            close_audio_device();
            int failed = 0;
            // The first speech file is untouched and must play once, while the FIFO in place of
            // the second must give no voice. Each failed check sets its own bit, so one exit code
            // can report several: 6 means that both the message and the table were wrong.
            if (count_sounds("S1") != 1 || count_sounds("S3") != 0) failed |= 1;
            if (err != "molverik: could not load savelma.qrd\n") failed |= 2;
            if (!table_shown) failed |= 4;
            return failed;
        },
        30);
    EXPECT_EQ(failures, 0) << "-1: blocked; bits: 1 speech, 2 module message, 4 built-in table";
}

// A missing file and one that is not a module share their line on standard error; only the sound
// menu tells them apart.
INSTANTIATE_TEST_SUITE_P(Modules, ModuleLoading,
                         ::testing::Values(ModuleCase{"Missing", 0, "Mitäs menit sorkkiin niitä!",
                                                      "molverik: could not load savelma.qrd\n"},
                                           ModuleCase{"NotAModule", 1, "Jaa häh? Yritäksää sekottaa koko koneen?",
                                                      "molverik: could not load savelma.qrd\n"},
                                           ModuleCase{"Good", 2, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molverik::testing
