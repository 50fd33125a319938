// The game as the player meets it: sound set-up, intro, title menu, story, cheat page, farewell.
#include "game/game_flow.h"

#include <cstdint>
#include <ctime>

#include "dosdata/pictures.h"
#include "files/report.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "game/ride.h"
#include "game/stage.h"
#include "game/story.h"
#include "pc/input.h"
#include "pc/platform.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "sound/voice.h"

namespace molverik {

// Runs the whole session in a fixed order: seed, sound set-up, intro, title menu loop, farewell.
// run_game drives it, and the page functions return to it, so the menu is drawn afresh after each
// page. The menu hands its result over as a number, and quit_requested ends the loop. The sound
// state is settled before the intro, which already speaks and sets volumes.
int sound_menu_flag = 0;
int fixed_seed_given = 0;
std::uint32_t fixed_seed = 0;
int sound_device = 0;
int sample_rate = 0;
int menu_choice = 0;
int quit_requested = 0;

namespace {

constexpr int no_sound = 255;
// Marks "nothing chosen yet". It can't be 0, because 0 is the device that key 5 selects.
constexpr int sound_menu_waiting = 1000;
constexpr const char* module_name = "savelma.qrd";

// A scratch line for the pages that wait for Enter; what is typed is dropped.
std::uint8_t scratch_line[128];

// Polls until a key is there, then takes it, so that the same key press does not also answer the
// next page.
void wait_for_any_key() {
    while (!key_pressed()) {
    }
    read_key();
}

// Takes the same device and rate as keys 1 and 6 of the two menus, but asks nothing and reports
// failures on standard error. A failed open leaves sound_device at 7, not 255, which is what keeps
// the waits after speech.
void sound_setup_default() {
    sound_device = 7;
    sample_rate = 22000;
    set_channel_volumes(255, 255, 255, 255);
    if (!audio_open(sample_rate)) {
        // Without a device the game keeps every wait, so it plays at the
        // same pace, silently.
        report_problem("could not open audio, playing without sound");
        return;
    }
    // Any result but 0 is a failure; the game goes on without the music.
    if (mod_load(module_name) != 0) report_problem("could not load savelma.qrd");
}

void no_sound_page() {
    write_line("");
    write_line("Ääliö ekkö sää nyt tajua, että et voi pelata ilman ääniä?!?");
    write_line("Ja tää rupee bugittaankin sillon. Osta nyt itelles kortti!!!");
    set_cursor_visible(0);
    read_line(scratch_line, 127);
}

void rate_menu() {
    // Cleared first, since the loop below runs only while the rate is at or below 7000. The lowest
    // choice, 8000, already ends it.
    sample_rate = 0;
    clear_screen();
    write_line("");
    write_line("");
    write_line("Paljonkos pannaan?");
    write_line("1. 8000  Hz");
    write_line("2. 10000 Hz");
    write_line("3. 12000 Hz");
    write_line("4. 14000 Hz");
    write_line("5. 18000 Hz");
    write_line("6. 22000 Hz");
    constexpr int rates[] = {8000, 10000, 12000, 14000, 18000, 22000};
    while (sample_rate <= 7000) {
        const int key = read_key();
        // Other keys are ignored. Key 3 gives index 2, so 12000.
        if (key >= '1' && key <= '6') sample_rate = rates[key - '1'];
    }
}

// The DOS game's sound-card menu. Every card is opened the same way here;
// only "4" (no sound) changes anything beyond the rate.
void sound_setup_menu() {
    clear_screen();
    write_line("");
    write_line("Millä haluat hemmotella korviasi?");
    write_line("");
    write_line("1. Sound Blaster");
    write_line("2. D/A LPT 1:ssä");
    write_line("3. Testaa jos uskallat");
    write_line("4. Ilman ääniä ei voi pelata!");
    write_line("5. Fakiiritemppu: Piipperistä!");
    sound_device = sound_menu_waiting;
    while (sound_device == sound_menu_waiting) {
        switch (read_key()) {
            case '1': sound_device = 7; break;
            case '2': sound_device = 1; break;
            case '3': sound_device = 2; break;
            case '4': sound_device = no_sound; break;
            case '5': sound_device = 0; break;
            default: break;
        }
    }
    // Leaves before a rate is asked for or audio is opened; sound_device stays 255.
    if (sound_device == no_sound) {
        no_sound_page();
        return;
    }
    rate_menu();
    set_channel_volumes(255, 255, 255, 255);
    if (!audio_open(sample_rate)) {
        write_line("Jaa häh? Yritäksää sekottaa koko koneen?");
        return;
    }
    // Only results 1 and 2 have a message; anything else passes silently.
    switch (mod_load(module_name)) {
        case 1: write_line("Mitäs menit sorkkiin niitä!"); break;
        case 2: write_line("Jaa häh? Yritäksää sekottaa koko koneen?"); break;
        default: break;
    }
}

void intro() {
    // Must be 0 before run_game tests it, or the menu would never be shown.
    quit_requested = 0;
    show_picture(intro_picture);
    set_channel_volumes(90, 90, 90, 90);
    speak("1.puh", 380, 200);
    speak("3.puh", 390, 244);
    set_channel_volumes(190, 190, 190, 190);
    wait_for_any_key();
    set_video_mode(video_mode_text);
}

void draw_title_menu() {
    // Set on every return to the menu, because play_game moves the music to position 1.
    mod_set_position(32, 0);
    set_cursor_visible(0);
    clear_screen();
    set_text_color(13);
    goto_xy(27, 6);
    write_text("┌────────────────────┐");
    goto_xy(27, 16);
    write_text("└────────────────────┘");
    for (int row = 7; row <= 15; ++row) {
        goto_xy(27, row);
        write_text("│                    │");
    }
    set_text_color(14);
    goto_xy(30, 5);
    write_text("    MOLVERIK    ");
    goto_xy(50, 19);
    write_text("    QUOMBIX     ");
    set_text_color(12);
    goto_xy(30, 8);
    write_text("1   ALOITA PELI");
    goto_xy(30, 10);
    write_text("2   TAUSTATARINA");
    goto_xy(30, 12);
    write_text("3   SEE HISCORES");
    goto_xy(30, 14);
    write_text("4   QUIT");
}

// The menu reads single codes, so an extended key's scan code is a key of
// its own: Page Down (0, 81) quits, because 81 is "Q".
int read_menu_choice() {
    // 0 means no choice yet. The results don't follow the keys: key 3 gives 4 (high scores), and
    // key 4 gives 3 (quit).
    menu_choice = 0;
    while (menu_choice == 0) {
        switch (read_key()) {
            case '1': menu_choice = 1; break;
            case '2': menu_choice = 2; break;
            case '3': menu_choice = 4; break;
            case '4':
            case 'Q':
            case 'q': menu_choice = 3; break;
            // Opens the cheat page, which the menu on screen does not list.
            case '9': menu_choice = 5; break;
            default: break;
        }
    }
    return menu_choice;
}

void story_page() {
    set_text_color(9);
    clear_screen();
    write_line("");
    write_line(story_title);
    for (const char* line : story_lines) write_line(line);
    write_line(story_last_line);
    wait_for_any_key();
}

// The cheat page grants nothing; it keeps the menu's colour.
void cheat_page() {
    clear_screen();
    write_line("");
    write_line("Kiva! Jätkä löysi cheatti-nappulan. Onneks olkoon!");
    read_line(scratch_line, 127);
}

void farewell() {
    set_video_mode(video_mode_text);
    clear_screen();
    set_text_color(7);
    write_line("Quombix on maailman paras!");
    // 256 steps of 2 ms fade the sound out in about half a second, starting from 255 whatever the
    // volume was. The music stops only once it is silent.
    for (int v = 255; v >= 0; --v) {
        set_channel_volumes(v, v, v, v);
        delay_ms(2);
    }
    music_stop();
    set_cursor_visible(1);
    // Leaves the last line readable for a moment before run_game returns.
    delay_ms(1500);
}

}  // namespace

// Time in seconds alone would give two starts within one second the same seed. The multiplication
// carries small tick differences into the high bits, which random draws its results from: tick 1
// becomes 0x9E3779B1.
std::uint32_t clock_seed() { return (get_ticks() * 0x9E3779B1u) ^ static_cast<std::uint32_t>(std::time(nullptr)); }

void run_game() {
    // The separate flag lets 0 be a fixed seed too.
    rand_seed = fixed_seed_given ? fixed_seed : clock_seed();
    clear_screen();
    if (sound_menu_flag) {
        sound_setup_menu();
    } else {
        sound_setup_default();
    }
    intro();
    while (!quit_requested) {
        draw_title_menu();
        switch (read_menu_choice()) {
            case 1: play_game(); break;
            case 2: story_page(); break;
            case 4: show_high_scores(); break;
            case 5: cheat_page(); break;
            // Choice 3 arrives here.
            default: quit_requested = 1; break;
        }
    }
    farewell();
}

}  // namespace molverik
