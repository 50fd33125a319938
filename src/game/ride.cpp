// The game proper: spoken destinations, clicks on the town map, the ride scene, money and lives.
#include "game/ride.h"

#include <algorithm>

#include "dosdata/pictures.h"
#include "game/game_flow.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "game/stage.h"
#include "pc/input.h"
#include "pc/platform.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/effects.h"
#include "sound/mod_player.h"
#include "sound/voice.h"

namespace molverik {

// Formatting off: two tables, one row per destination and per region.
// clang-format off
const std::array<Destination, 15> destinations = {{
    // sample_name  period  wait_frames  answer_code
    {"9.puh",       300,    108,          9},
    {"10.puh",      340,    167,         10},
    {"12.puh",      300,     78,         12},
    {"13.puh",      330,     65,         13},
    {"14.puh",      360,    166,         14},
    {"15.puh",      320,     92,         15},
    {"16.puh",      300,    113,         16},
    {"17.puh",      330,    158,         17},
    {"18.puh",      370,    216,         18},
    {"19.puh",      370,    145,         19},
    {"20.puh",      320,     99,         20},
    {"21.puh",      330,    187,         21},
    {"22.puh",      300,    147,         22},
    {"23.puh",      290,     85,         23},
    {"24.puh",      320,     66,         24},
}};

// In mouse coordinates (x 0..639, y 0..199), tested in this order.
const std::array<MapRegion, 18> map_regions = {{
    // x0   y0   x1   y1  code
    {510, 139, 596, 178, 12},
    { 48, 137, 154, 191, 19},
    { 12, 146,  68, 190, 19},
    {414, 145, 456, 168, 16},
    {260, 162, 324, 181, 22},
    {164, 108, 250, 135, 10},
    {  4, 107,  38, 137, 18},
    { 36, 106,  64, 129, 18},
    {506,  89, 604, 119,  9},
    {406,  97, 470, 126, 15},
    {270,  60, 384,  81, 17},
    {298,  79, 366, 101, 17},
    {154,  66, 226,  94, 24},
    { 26,  46, 108,  95, 14},
    {506,   8, 622,  62, 21},
    {320,   7, 418,  44, 23},
    {194,   3, 270,  23, 20},
    { 12,   3,  96,  33, 13},
}};
// clang-format on

int lives = 0;
int money = 0;
int money_change = 0;
int destination_index = 0;
int expected_answer = 0;
int clicked_answer = 0;
int car_x = 0;
int car_y = 0;
std::array<std::uint8_t, car_strip_width * car_strip_height> car_strip{};

namespace {

constexpr int no_region = 1;  // clicked_answer for a click outside every region
constexpr int answer_window_frames = 349;
constexpr int key_escape = 27;

// Screen places of the map picture, in pixels.
constexpr int bar_left = 37;
constexpr int bar_top = 192;
constexpr int bar_bottom = 199;
constexpr int bar_colour = 12;
constexpr int cover_colour = 31;  // the map's background behind the bar and the lives
constexpr int screen_right = 319;
constexpr int lives_top = 177;
constexpr int lives_bottom = 186;

// The car strip of the ride picture and where the scene starts it.
constexpr int strip_left = 247;
constexpr int strip_top = 177;
constexpr int car_start_x = 258;
constexpr int car_start_y = 178;
constexpr int car_step_frames = 49;

int mouse_pos_x = 0;
int mouse_pos_y = 0;

void fill_rect(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) put_pixel(x, y, colour);
    }
}

void paint_bar_column(int x, std::uint8_t colour) {
    for (int y = bar_top; y <= bar_bottom; ++y) put_pixel(x, y, colour);
}

// The answer window: clicks and Esc, for at most 349 frames.
void answer_window() {
    clicked_answer = 0;
    for (int frame = 1; frame <= answer_window_frames; ++frame) {
        mouse_get_pos(&mouse_pos_x, &mouse_pos_y);
        bool found = false;
        if (mouse_clicked()) {
            // A miss keeps the window open: the player may click again.
            clicked_answer = region_code_at(mouse_pos_x, mouse_pos_y);
            found = clicked_answer != no_region;
        }
        wait_frame();
        if (key_pressed() && read_key() == key_escape) {
            lives = 0;
            break;
        }
        if (found) break;
    }
}

void ride_scene() {
    show_picture(ride_picture);
    for (int r = 0; r < car_strip_height; ++r) {
        for (int c = 0; c < car_strip_width; ++c) {
            car_strip[static_cast<std::size_t>(r * car_strip_width + c)] = get_pixel(strip_left + c, strip_top + r);
        }
    }
    car_x = car_start_x;
    car_y = car_start_y;
    for (;;) {
        play_instrument(200, 4);
        for (int i = 0; i < car_step_frames; ++i) {
            // No clipping and no erasing, as in the DOS game: past column 319
            // the strip comes out one row lower at the left edge, and its two
            // rightmost columns stay behind as it moves on.
            for (int r = 0; r < car_strip_height; ++r) {
                for (int c = 0; c < car_strip_width; ++c) {
                    put_pixel(car_x + c, car_y + r, car_strip[static_cast<std::size_t>(r * car_strip_width + c)]);
                }
            }
            car_x -= 2;
            if (car_x < 0) car_x = 320;
            wait_frame();
        }
        if (key_pressed()) break;
    }
    read_key();
    wait_frames(10);
}

void verdict() {
    const bool right = clicked_answer == expected_answer;
    if (right) {
        speak("8.puh", 290, 50);
    } else {
        speak("11.puh", 290, 116);
    }
    show_picture(map_picture);
    draw_lives();
    wait_frames(40);
    if (right) {
        money_change += static_cast<int>(random(14)) + 1;
        update_money_bar();
    } else {
        money_change = 0;
        update_money_bar();
        --lives;
        play_instrument(300, 14);
        draw_lives();
    }
    mouse_show();
}

void late_penalty() {
    speak("7.puh", 370, 348);
    money_change += static_cast<int>(random(20)) + 6;
    // Unlike update_money_bar this redraw is not cut at column 319: a longer
    // bar runs on at the left edge of the next rows, as the DOS game drew it.
    for (int x = bar_left; x <= bar_left + money; ++x) paint_bar_column(x, bar_colour);
    const int end = std::max(bar_left + money - money_change, bar_left);
    for (int x = bar_left + money; x >= end; --x) {
        paint_bar_column(x, cover_colour);
        play_instrument(300, 12);
        wait_frames(10);
    }
    money = std::max(money - money_change, 0);
    money_change = 0;
    wait_frames(20);
}

void play_ride() {
    wait_frames(50);
    set_channel_volumes(100, 100, 100, 100);
    switch (random(7)) {
        case 0: speak("6.puh", 320, 107); break;
        case 1: speak("5.puh", 300, 71); break;
        default: speak("2.puh", 280, 41); break;
    }
    wait_frames(50);
    destination_index = static_cast<int>(random(15));
    const Destination& destination = destinations[static_cast<std::size_t>(destination_index)];
    speak(destination.sample_name, destination.period, destination.wait_frames);
    expected_answer = destination.answer_code;
    set_channel_volumes(190, 190, 190, 190);

    answer_window();
    if (clicked_answer != 0) {
        ride_scene();
        verdict();
    } else if (lives > 0) {
        late_penalty();
    }
}

void game_over() {
    play_instrument(200, 4);
    wait_frames(53);
    play_instrument(200, 4);
    wait_frames(53);
    set_video_mode(video_mode_text);
    set_text_color(8);
    write_line("");
    write_line("Pisteesi suhteutettuna peliaikaasi ja rahankeruuseesi on...");
    // Despite the words above, neither money nor time enters the score.
    score = static_cast<int>(random(1000)) + 200;
    wait_frames(40);
    set_text_color(10);
    write_number(score);
    write_line("");
    write_line("");
    set_text_color(13);
    if (random(2) == 1) {
        add_high_score();
    } else {
        write_line("Valitettavasti et päässyt parhaiden pelaajien joukkoon.");
        write_line("Sinusta ei ole invakuskiksi. Sinusta tulee taas invaliidi.");
        read_key();
        show_high_scores();
    }
    mod_set_position(32, 0);
}

}  // namespace

int region_code_at(int x, int y) {
    int code = no_region;
    for (const MapRegion& region : map_regions) {
        if (region.x0 < x && x < region.x1 && region.y0 < y && y < region.y1) code = region.code;
    }
    return code;
}

void draw_lives() {
    if (lives <= 2) fill_rect(242, lives_top, 251, lives_bottom, cover_colour);
    if (lives <= 1) fill_rect(232, lives_top, 241, lives_bottom, cover_colour);
    if (lives <= 0) fill_rect(222, lives_top, 231, lives_bottom, cover_colour);
    wait_frames(10);
}

void update_money_bar() {
    for (int x = bar_left; x <= std::min(bar_left + money, screen_right); ++x) paint_bar_column(x, bar_colour);
    if (money_change > 0) {
        // One coin for every column from the bar's end on, so a gain of n
        // rings n + 1 times.
        for (int x = bar_left + money; x <= bar_left + money + money_change; ++x) {
            if (x <= screen_right) paint_bar_column(x, bar_colour);
            play_instrument(200, 12);
            wait_frames(10);
        }
    }
    money += money_change;
    money_change = 0;
}

void play_game() {
    mod_set_position(1, 0);
    lives = 3;
    money = 10;
    money_change = 0;
    show_picture(map_picture);
    draw_lives();
    update_money_bar();
    mouse_reset();
    mouse_show();
    mouse_set_pos(0, 0);
    mouse_get_pos(&mouse_pos_x, &mouse_pos_y);
    do {
        play_ride();
    } while (lives > 0);
    game_over();
}

}  // namespace molverik
