// A fixture for game tests: the scripted platform, test pictures, speech files and a module, and logs of what a run did.
#include "game/game_fixture.h"

#include "dosdata/pictures.h"
#include "files/data_files.h"
#include "game/game_flow.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "game/ride.h"
#include "mod_writer/mod_writer.h"
#include "pc/cp437.h"
#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "sound/audio_device.h"
#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "sound/voice.h"
#include "support/input_state.h"

namespace molverik::testing {

// Gives a game test a known world and reads back what the game did with it. The pictures, speech
// files and module built here carry recognisable bytes, so a shown picture or a started sound can
// be named from video memory or the voice's data alone. SetUp resets the shared globals, loads
// this content and then installs frame_observer, which logs a started sound, runs the test's
// observers and fires at most one screen trigger per call. The game's picture pointers borrow the
// fixture's vectors, so TearDown clears them.
std::uint8_t test_strip_pixel(int row, int column) {
    // 23 x 63 = 1449 cells cannot all differ in a byte; rows differ from
    // their neighbours and the columns of a row from each other.
    return static_cast<std::uint8_t>(64 + (row * 5 + column) % 180);
}

std::vector<std::uint8_t> make_picture(const std::function<std::uint8_t(int x, int y)>& pixel) {
    std::vector<std::uint8_t> block(rix_block_size, 0);
    // Width and height are stored low byte first: 0x40 0x01 is 320 and 0xC8 0x00 is 200. The casts
    // are needed because a braced list rejects values that do not fit a signed char.
    const char header[] = {'R', 'I', 'X', '3', 0x40, 0x01, static_cast<char>(0xC8), 0x00, static_cast<char>(0xAF),
                           0x00};
    std::copy(std::begin(header), std::end(header), block.begin());
    for (int i = 0; i < 256; ++i) {
        // Masking with 63 keeps each component within six bits, so the ramp repeats every 64
        // entries: colour 70 looks like colour 6.
        for (int c = 0; c < 3; ++c) block[rix_palette_offset + 3 * i + c] = static_cast<std::uint8_t>(i & 63);
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) block[rix_pixels_offset + 320 * y + x] = pixel(x, y);
    }
    return block;
}

std::vector<std::uint8_t> make_effects_module() {
    tools::ModSong song;
    song.title = "effects";
    for (int n : {4, 12, 14}) {
        tools::ModInstrument& instrument = song.instruments[static_cast<std::size_t>(n - 1)];
        instrument.name = "effect " + std::to_string(n);
        instrument.data.assign(16, static_cast<std::int8_t>(n));
    }
    song.patterns.resize(1);
    song.order = {0};
    return tools::write_mod(song);
}

namespace {

// Sixteen bits never need more than three bytes: 0x2588 becomes E2 96 88.
void append_utf8(std::string& out, std::uint16_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

// Names a sound by the buffer its data pointer lies in. Speech must start exactly at the sample
// buffer, while an instrument may start anywhere inside the module.
std::string identify_effect() {
    const auto* data = reinterpret_cast<const std::uint8_t*>(effect_voice.data);
    if (sample_file_buffer && effect_voice.data == sample_file_buffer.get()) {
        return effect_voice.length > 0 ? "S" + std::to_string(data[0]) : "S?";
    }
    // The module's effect instruments hold their own number in every byte.
    if (module_loaded() && effect_voice.length > 0 && data >= module_data.data() &&
        data < module_data.data() + module_data.size()) {
        return "I" + std::to_string(data[0]);
    }
    return "?";
}

}  // namespace

// Only the low byte of a cell is the character; the attribute byte is dropped, so colours never
// affect a match. The row is not range-checked.
std::string screen_row(int row) {
    std::string out;
    for (int column = 0; column < text_columns; ++column) {
        const std::uint16_t cell = text_screen[static_cast<std::size_t>(row * text_columns + column)];
        append_utf8(out, cp437_to_unicode[cell & 0xFF]);
    }
    return out;
}

std::string screen_text() {
    std::string out;
    for (int row = 0; row < text_rows; ++row) out += screen_row(row) + "\n";
    return out;
}

// Rows are joined with newlines, so text that wraps from one row to the next is not found.
bool screen_shows(const std::string& utf8) { return screen_text().find(utf8) != std::string::npos; }

// Lends the caller's state to the shared generator for one call. The state moves on, so repeated
// calls give successive draws.
std::uint32_t draw(std::uint32_t& state, std::uint32_t n) {
    const std::uint32_t saved = rand_seed;
    rand_seed = state;
    const std::uint32_t value = random(n);
    state = rand_seed;
    rand_seed = saved;
    return value;
}

void GameTest::SetUp() {
    reset_platform();
    reset_keyboard_and_mouse();
    text_attr = 7;
    set_video_mode(video_mode_text);

    music_stop();
    effect_voice = Voice{};
    set_audio_timing(22000);
    set_channel_volumes(0, 0, 0, 0);
    // A failed assertion returns from SetUp here, leaving the pictures and frame_observer below
    // unset.
    ASSERT_EQ(mod_load_bytes(make_effects_module()), 0);
    order_pos = 0;

    sound_menu_flag = 0;
    fixed_seed_given = 0;
    fixed_seed = 0;
    sound_device = 7;
    sample_rate = 22000;
    menu_choice = 0;
    quit_requested = 0;
    rand_seed = 0;
    score = 0;

    set_data_dir(dir_.prefix().c_str());
    // Four bytes of the file's own number let identify_effect turn the first byte into a name:
    // 12.puh logs as "S12".
    for (int n = 1; n <= 24; ++n) {
        dir_.write(std::to_string(n) + ".puh", std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(n)));
    }
    map_picture_block_ = make_picture([](int x, int y) -> std::uint8_t {
        if (x >= 222 && x <= 251 && y >= 177 && y <= 186) return map_life_colour;
        return map_background;
    });
    ride_picture_block_ = make_picture([](int x, int y) -> std::uint8_t {
        // Strip values start at 64, clear of the background 2. Pixel (249, 178) is row 1, column
        // 2: 64 + 5 + 2 = 71.
        if (x >= 247 && x <= 309 && y >= 177) return test_strip_pixel(y - 177, x - 247);
        return ride_background;
    });
    intro_picture_block_ = make_picture([](int, int) -> std::uint8_t { return intro_background; });
    map_picture = map_picture_block_.data();
    ride_picture = ride_picture_block_.data();
    intro_picture = intro_picture_block_.data();

    frame_observer = [this] {
        // Without a device no mixer runs, so a voice stays as it was started;
        // clearing it makes the next start show. The lock matters only for
        // the tests that open a device.
        audio_lock();
        if (effect_voice.active) {
            sounds_.push_back({identify_effect(), frame_counter});
            effect_voice.active = 0;
        }
        audio_unlock();
        for (auto& observer : observers_) observer();
        if (next_trigger_ < triggers_.size() && screen_shows(triggers_[next_trigger_].text)) {
            // The action is copied and the index advanced before the call, because an action may
            // add a trigger and so reallocate the vector. Later triggers wait their turn, even if
            // their text shows first.
            auto action = triggers_[next_trigger_++].action;
            action();
        }
    };
}

void GameTest::TearDown() {
    // The observer captures this fixture, so it must be gone before the fixture is destroyed.
    frame_observer = nullptr;
    map_picture = nullptr;
    ride_picture = nullptr;
    intro_picture = nullptr;
    set_data_dir("");
}

void GameTest::every_frame(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

void GameTest::when_screen_shows(const std::string& utf8, std::function<void()> action) {
    triggers_.push_back({utf8, std::move(action)});
}

void GameTest::type_key(std::uint8_t code) { script_key(frame_counter, code); }
void GameTest::type_text(const std::string& utf8) { script_text(frame_counter, utf8); }

// Judges by the top-left pixel alone, so a test picture must keep its background colour there.
char GameTest::picture_shown() {
    if (video_mode != video_mode_graphics) return 0;
    switch (video_memory[0]) {
        case map_background: return 'M';
        case ride_background: return 'R';
        case intro_background: return 'I';
        default: return 0;
    }
}

std::vector<std::string> GameTest::sound_names() const {
    std::vector<std::string> names;
    for (const SoundEvent& event : sounds_) names.push_back(event.name);
    return names;
}

std::vector<std::string> GameTest::sounds_after(std::uint32_t frame) const {
    std::vector<std::string> names;
    for (const SoundEvent& event : sounds_) {
        // Sounds first seen in the given frame itself are included.
        if (event.frame >= frame) names.push_back(event.name);
    }
    return names;
}

int GameTest::count_sounds(const std::string& name) const {
    int count = 0;
    for (const SoundEvent& event : sounds_) count += event.name == name ? 1 : 0;
    return count;
}

}  // namespace molverik::testing
