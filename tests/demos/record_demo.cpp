// Records one of the repository's demos: the game on the scripted platform, played by a script through the recorder.
//
// Usage: record-demo GAME_DIR SCENARIO SEED OUT.dem
// The script plays as a patient player would, a moment after the game has
// begun to wait: keys, clicks on the town map, typed text, or taps through
// the touch layer. Exit status 3 when the game did not end as the scenario
// wants (the seed's draws did not allow it): try the next seed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "files/report.h"
#include "dosdata/pictures.h"
#include "files/data_files.h"
#include "files/saved_files.h"
#include "game/game_flow.h"
#include "game/ride.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/mixer.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

using namespace molverik;
using namespace molverik::testing;

namespace {

enum class Ending { any, enters_table, misses_table };

struct Scenario {
    const char* name;
    const char* menu_keys;  // the title menu's choices, in order
    int right_rides;        // rides answered right before the wrong ones
    bool click_rides;       // false: rides time out, and Esc ends the game in the fourth
    bool taps;              // every key and click a tap
    bool with_table;        // the game starts with a high-score table of its own
    Ending ending;
};

// Formatting off: a table, one demo to a row.
// clang-format off
constexpr Scenario scenarios[] = {
    {"whole-game", "14", 2, true, false, false, Ending::enters_table},
    {"story", "24", 0, false, false, false, Ending::any},
    {"high-scores", "34", 0, false, false, true, Ending::any},
    {"cheat", "94", 0, false, false, false, Ending::any},
    {"timeout", "14", 0, false, false, false, Ending::misses_table},
    {"taps", "14", 1, true, true, false, Ending::any},
};
// clang-format on

// A player looks this many frames at a screen before answering it.
constexpr std::uint32_t think_frames = 25;
// A ride left to time out costs money, never a life, so a game of nothing
// but time-outs would never end: after this many the player gives up (Esc).
constexpr int timeouts_before_giving_up = 3;
// More frames than an answer window lasts: a mouse wait this long after the
// last one began is the next ride's.
constexpr std::uint32_t answer_window_length = 400;

const Scenario* scenario = nullptr;
std::size_t next_menu_key = 0;
int rides_answered = 0;
bool entered = false;
bool missed = false;
InputWait last_wait = InputWait::none;
std::uint32_t wait_began = 0;
int windows_seen = 0;
std::uint32_t window_began = 0;

std::string text_row(int row) {
    std::string out;
    for (int c = 0; c < text_columns; ++c) {
        out += static_cast<char>(text_screen[static_cast<std::size_t>(row * text_columns + c)] & 0xFF);
    }
    return out;
}

bool screen_has(const char* ascii) {
    for (int row = 0; row < text_rows; ++row) {
        if (text_row(row).find(ascii) != std::string::npos) return true;
    }
    return false;
}

int row_of(const char* ascii) {
    for (int row = 0; row < text_rows; ++row) {
        if (text_row(row).find(ascii) != std::string::npos) return row;
    }
    return 0;
}

// A point of the town map whose region answers `code`; for a wrong answer,
// one that answers anything else.
bool map_point(bool right, int& x, int& y) {
    for (const MapRegion& region : map_regions) {
        const int cx = (region.x0 + region.x1) / 2;
        const int cy = (region.y0 + region.y1) / 2;
        const int code = region_code_at(cx, cy);
        if (code == 1) continue;
        if ((code == expected_answer) == right) {
            x = cx;
            y = cy;
            return true;
        }
    }
    return false;
}

void press(std::uint8_t key, int tap_x, int tap_y) {
    if (scenario->taps) {
        script_tap(frame_counter, tap_x, tap_y);
    } else {
        script_key(frame_counter, key);
    }
}

void answer_key_wait() {
    if (video_mode == video_mode_text && screen_has("ALOITA PELI")) {
        const char key = scenario->menu_keys[next_menu_key];
        if (key == '\0') return;
        ++next_menu_key;
        // The cheat key has no line of the menu to tap.
        const char* line = key == '1' ? "1   ALOITA" : key == '2' ? "2   TAUSTA" : key == '3' ? "3   SEE" : "4   QUIT";
        if (key == '9') {
            script_key(frame_counter, '9');
        } else {
            press(static_cast<std::uint8_t>(key), 31 * 8, row_of(line) * 8 + 4);
        }
        return;
    }
    press(' ', 320, 100);
}

void answer_line_wait() {
    // From the phone's keyboard when tapping: text and Enter all the same.
    if (screen_has("Annapa nimesi")) {
        script_text(frame_counter, scenario->taps ? "Napautus" : "Demo Kuski");
    } else {
        script_text(frame_counter, "hei");
    }
    script_key(frame_counter, 13);
}

void answer_mouse_wait() {
    if (!scenario->click_rides) {
        if (windows_seen == 0 || frame_counter - window_began > answer_window_length) {
            ++windows_seen;
            window_began = frame_counter;
        }
        if (windows_seen > timeouts_before_giving_up) script_key(frame_counter, 27);
        return;
    }
    int x = 0;
    int y = 0;
    if (!map_point(rides_answered < scenario->right_rides, x, y)) return;
    ++rides_answered;
    if (scenario->taps) {
        script_tap(frame_counter, x, y);
    } else {
        script_mouse_move(frame_counter, x, y);
        script_click(frame_counter + 1, x, y);
    }
}

void play_along() {
    if (screen_has("Onneksi olkoon")) entered = true;
    if (screen_has("Valitettavasti")) missed = true;
    const InputWait wait = input_wait();
    if (wait != last_wait) {
        last_wait = wait;
        wait_began = frame_counter;
    }
    if (wait == InputWait::none || frame_counter - wait_began < think_frames) return;
    if (script_pending() > 0 || !key_ring_empty()) return;
    switch (wait) {
        case InputWait::key: answer_key_wait(); break;
        case InputWait::line: answer_line_wait(); break;
        case InputWait::mouse: answer_mouse_wait(); break;
        case InputWait::none: break;
    }
    // The next answer waits for the next wait.
    last_wait = InputWait::none;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: record-demo GAME_DIR SCENARIO SEED OUT.dem\n", stderr);
        return 2;
    }
    for (const Scenario& s : scenarios) {
        if (std::strcmp(s.name, argv[2]) == 0) scenario = &s;
    }
    if (scenario == nullptr) {
        std::fprintf(stderr, "record-demo: no scenario %s\n", argv[2]);
        return 2;
    }
    set_data_dir(argv[1]);
    if (!load_pictures()) return 1;
    TempDir saves;
    set_save_dir(saves.prefix().c_str());
    if (scenario->with_table) {
        std::string table;
        const char* names[] = {"Taksi Tuomas", "Ajaja Anni",  "Kuski Kalle",
                               "Pyora Pirjo",  "Rampa Raimo", "Vauhti Veera"};
        for (int i = 0; i < 6; ++i) table += std::string(names[i]) + "\r\n" + std::to_string(900 - 97 * i) + "\r\n";
        saves.write("hiscore.qrd", std::vector<std::uint8_t>(table.begin(), table.end()));
    }
    // As the timedemo plays it: the sound is mixed by nobody, and the game
    // opens its "device" whatever the machine has.
    audio_offline = true;
    reset_platform(1234);
    frame_observer = play_along;
    const std::string refused =
        start_demo_recording(argv[4], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    if (!refused.empty()) {
        report_problem(refused);
        return 1;
    }
    display_open("MOLVERIK");
    run_game();
    display_close();
    if (scenario->ending == Ending::enters_table && !entered) return 3;
    if (scenario->ending == Ending::misses_table && !missed) return 3;
    std::printf("%s: %u frames, seed %s\n", scenario->name, frame_counter, argv[3]);
    return 0;
}
