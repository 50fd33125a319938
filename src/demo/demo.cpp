// Recording a game into a demo and playing one back, at the seam between the emulated PC and its platform.
#include "demo/demo.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "demo/demo_file.h"
#include "files/data_files.h"
#include "files/native_files.h"
#include "files/report.h"
#include "files/saved_files.h"
#include "game/game_flow.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/render.h"
#include "pc/screen_change.h"
#include "pc/video.h"
#include "sound/mixer.h"

namespace molverik {

// Each pump, clock reading and frame passes through a hook that appends one record while recording
// and consumes the next one during playback. The hooks therefore have to be called in the same
// order as when the demo was made, and a record of another kind ends the process. Before playback
// the whole file is loaded and checked, the game's saves are moved to a temporary folder, and the
// seed and menu flag are taken from the header. A timedemo also renders and mixes its frames here
// and chains the results into two checksums. demo_mode picks the branch in each hook, and once it
// is off they pass everything through.
DemoMode demo_mode = DemoMode::off;

namespace {

constexpr const char* table_name = "hiscore.qrd";
// The game's frame rate in thousandths, for whole numbers of samples a frame.
constexpr std::uint64_t frame_rate_milli = 70086;

std::string demo_path;

// Recording.
std::FILE* out = nullptr;
// The tail of the key ring and the mouse state as demo_pump_begin found them; demo_pump_end
// records what differs from them.
std::int32_t tail_before = 0;
std::int32_t mouse_x_before = 0;
std::int32_t mouse_y_before = 0;
bool left_down_before = false;
bool pending_before = false;
std::uint32_t press_frame_before = 0;

// Playback.
std::vector<std::uint8_t> demo_bytes;
DemoCheck demo;
// Runs from demo.body to demo.playable_end, so the records of an unfinished last frame are not
// reached.
DemoReader reader;
std::uint32_t frames_played = 0;
// Tells demo_close that finish_playback has already chosen the status and message, so that it does
// not put its own verdict in their place.
bool finishing = false;
int finish_status = 0;
std::string finish_message;
std::filesystem::path saves_apart;
std::chrono::steady_clock::time_point started;

// The timedemo's checksums and its share of sound.
std::uint64_t picture_sum = fnv_offset;
std::uint64_t sound_sum = fnv_offset;
// The hash of the last picture rendered, used again for frames in which the screen did not change.
std::uint64_t frame_hash = 0;
// The fraction of a sample left over from the last frame, counted in parts of 1/70086.
std::uint64_t sample_remainder = 0;
std::vector<std::int16_t> mixed(1024);
bool figures_shown = false;

// --- recording

void write_record(const std::vector<std::uint8_t>& bytes) {
    if (out == nullptr) return;
    // A short write ends the recording but not the game. It leaves out null and the mode off, so
    // callers must test out again before they use it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        report_problem("the demo " + demo_path + " could not be written further; the game goes on unrecorded");
        std::fclose(out);
        out = nullptr;
        demo_mode = DemoMode::off;
    }
}

// has_table tells a missing table from an empty one, which the returned bytes alone cannot.
std::vector<std::uint8_t> table_now(bool& has_table) {
    std::vector<std::uint8_t> table;
    std::FILE* file = open_saved_file(table_name);
    has_table = file != nullptr;
    if (file == nullptr) return table;
    std::uint8_t chunk[4096];
    std::size_t n = 0;
    // The limit is tested before each read, so the last chunk can overshoot it. The resize below
    // cuts the excess, since check_demo refuses a larger table.
    while (table.size() < demo_table_limit && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        table.insert(table.end(), chunk, chunk + n);
    }
    std::fclose(file);
    if (table.size() > demo_table_limit) table.resize(demo_table_limit);
    return table;
}

// --- playback

[[noreturn]] void finish_playback(int status, const std::string& message) {
    // All three must be set before display_close, because demo_close reads them from inside that
    // call.
    finishing = true;
    finish_status = status;
    finish_message = message;
    display_close();  // which calls demo_close
    // demo_close exits by itself on a non-zero status, so this exit serves the playback that ended
    // well.
    std::exit(status);
}

std::string frame_text() { return std::to_string(frames_played); }

// The demo has no more of what the game asks for: it ended there, or it was cut.
[[noreturn]] void out_of_demo() {
    // An end record was found when the file was checked, so running out of records is the normal
    // finish.
    if (demo.ended) finish_playback(0, "");
    finish_playback(1, "the demo " + demo_path + " is cut short: it ends after frame " + frame_text());
}

[[noreturn]] void does_not_fit() {
    finish_playback(1, "the demo " + demo_path + " does not fit this game at frame " + frame_text() +
                           " (recorded by another version of the program?)");
}

// The next record must be of this kind.
void expect(bool fits) {
    // The end is tested first: there the peeked tag is the end tag, which fits no request and
    // would otherwise be reported as a mismatch.
    if (demo_at_end(reader)) out_of_demo();
    if (!fits) does_not_fit();
}

bool is_pump(std::uint8_t tag) { return tag == demo_tag_pump || tag == demo_tag_quiet_pump; }

void remove_saves_apart() {
    // The overload with an error code does not report a failed removal by throwing, which would be
    // fatal in an exit handler.
    std::error_code ignored;
    if (!saves_apart.empty()) std::filesystem::remove_all(saves_apart, ignored);
}

// A new folder of the system's temporary files for the game's saves during
// playback, holding the table the demo began with.
bool keep_saves_apart(const DemoHeader& header) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return false;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (std::uint64_t attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        // The constant is odd, so the hundred attempts give a hundred different names.
        std::snprintf(name, sizeof name, "molverik-demo-%016" PRIx64, now + attempt * 0x9E3779B97F4A7C15u);
        const std::filesystem::path dir = temp / name;
        // create_directory returns false without an error when the folder already exists, so a
        // folder made by someone else is passed over and the next name tried.
        if (!std::filesystem::create_directory(dir, error) || error) continue;
        saves_apart = dir;
        // Registered as soon as the folder exists, so it is also removed when a later step of the
        // start fails.
        std::atexit(remove_saves_apart);
        const std::u8string utf8 = dir.u8string();
        set_save_dir(std::string(utf8.begin(), utf8.end()).c_str());
        // Without a table in the header the folder stays empty, just as the recorded game began
        // with none.
        return !header.has_table || save_data_file(table_name, header.table);
    }
    return false;
}

void show_figures() {
    if (figures_shown || demo_mode != DemoMode::timedemo) return;
    figures_shown = true;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // An interval of zero gives a rate of 0 instead of a division by zero. As an example, 21026
    // frames in 3 seconds print as 7008.7 a second and 100.00 times the game's rate.
    const double rate = seconds > 0 ? frames_played / seconds : 0;
    std::printf("timedemo: %" PRIu32 " frames in %.3f s, %.1f frames a second (%.2f x 70.086)\n", frames_played,
                seconds, rate, rate / frame_rate);
    std::printf("checksum frames=%" PRIu32 " picture=%016" PRIx64 " sound=%016" PRIx64 "\n", frames_played, picture_sum,
                sound_sum);
    std::fflush(stdout);
}

// Takes a whole 32-bit pixel per step instead of a byte, working on its value, so byte order in
// memory plays no part.
std::uint64_t hash_words(std::uint64_t hash, const std::uint32_t* words, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ words[i]) * fnv_prime;
    return hash;
}

// The sum goes over the value of each 64-bit hash byte by byte, so that it
// comes out the same on any machine.
std::uint64_t chain(std::uint64_t sum, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) sum = (sum ^ ((value >> (8 * i)) & 0xFFu)) * fnv_prime;
    return sum;
}

// Renders only when the screen changed, yet adds a hash to the sum for every frame, so the
// checksum also depends on how long a picture stood.
void take_picture() {
    if (screen_changed()) {
        mark_screen_shown();
        // The mode goes in first, so equal pixels in different modes still hash differently.
        std::uint64_t hash = (fnv_offset ^ static_cast<std::uint32_t>(video_mode)) * fnv_prime;
        if (video_mode == video_mode_graphics) {
            render_graphics_frame();
            hash = hash_words(hash, graphics_frame.data(), graphics_frame.size());
        } else {
            render_text_frame();
            hash = hash_words(hash, text_frame.data(), text_frame.size());
        }
        frame_hash = hash;
    }
    picture_sum = chain(picture_sum, frame_hash);
}

// The samples a device would have played in one frame at the rate opened.
void take_sound() {
    if (audio_device_rate <= 0) return;
    // Scaled by 1000 to match the frame rate in thousandths. At 22050 Hz the first frame gets
    // 22050000 / 70086 = 314 samples and leaves 42996; the second has 22092996 to divide and gets
    // 315. Dropping the remainder would lose sound steadily.
    sample_remainder += static_cast<std::uint64_t>(audio_device_rate) * 1000;
    std::size_t count = static_cast<std::size_t>(sample_remainder / frame_rate_milli);
    sample_remainder %= frame_rate_milli;
    while (count > 0) {
        const std::size_t n = count < mixed.size() ? count : mixed.size();
        mix_audio(mixed.data(), static_cast<int>(n), nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            // Made unsigned before it is split, so a negative sample gives the same two bytes
            // everywhere: -2 is hashed as 0xFE, then 0xFF.
            const auto sample = static_cast<std::uint16_t>(mixed[i]);
            sound_sum = (sound_sum ^ (sample & 0xFFu)) * fnv_prime;
            sound_sum = (sound_sum ^ (sample >> 8)) * fnv_prime;
        }
        count -= n;
    }
}

}  // namespace

std::string start_demo_recording(const char* path, std::uint32_t seed) {
    demo_path = path;
    DemoHeader header;
    header.program_version = MOLVERIK_VERSION;
    header.seed = seed;
    header.sound_menu = sound_menu_flag != 0;
    header.files_hash = hash_game_files();
    // The table is read now, before the game can change it, because playback has to begin with the
    // same scores.
    header.table = table_now(header.has_table);
    out = open_file(path, "wb");
    if (out == nullptr) return "cannot write the demo " + demo_path;
    // Set before the first write, since write_record turns it off again when that write fails.
    demo_mode = DemoMode::record;
    write_record(encode_demo_header(header));
    if (out != nullptr) std::fflush(out);
    // The recorded game must run on the very seed its header names.
    fixed_seed_given = 1;
    fixed_seed = seed;
    return out != nullptr ? "" : "cannot write the demo " + demo_path;
}

// Until every check has passed demo_mode stays off, so a refused demo leaves the hooks passing
// input and clock through.
std::string start_demo_playback(const char* path, DemoMode mode) {
    demo_path = path;
    std::error_code error;
    const std::size_t path_size = std::strlen(path);
    // Building the path from char8_t makes the library read the bytes as UTF-8 and not in the
    // system's narrow encoding.
    const std::filesystem::path demo_file(std::u8string(path, path + path_size));
    const std::uintmax_t size = std::filesystem::file_size(demo_file, error);
    if (error) return "cannot read the demo " + demo_path;
    if (size > demo_size_limit) return "the demo " + demo_path + " is too large to be a demo (over 64 MiB)";
    std::FILE* file = open_file(path, "rb");
    if (file == nullptr) return "cannot read the demo " + demo_path;
    demo_bytes.resize(static_cast<std::size_t>(size));
    const std::size_t n = std::fread(demo_bytes.data(), 1, demo_bytes.size(), file);
    // It may have grown since it was measured: what goes past the limit still counts.
    const bool more = std::fgetc(file) != EOF;
    std::fclose(file);
    // A file that shrank gives too few bytes and one that grew leaves a byte for fgetc; both are
    // refused.
    if (n != demo_bytes.size() || more) return "cannot read the demo " + demo_path + " whole";
    demo = check_demo(demo_bytes);
    if (!demo.error.empty()) return "the demo " + demo_path + " " + demo.error;
    if (demo.header.files_hash != hash_game_files())
        return "the demo " + demo_path + " was recorded with other game files than these";
    if (!keep_saves_apart(demo.header))
        return "no folder for the demo's high-score table in the system's temporary files";
    reader = DemoReader{demo_bytes, demo.body, demo.playable_end};
    demo_mode = mode;
    audio_offline = mode == DemoMode::timedemo;
    fixed_seed_given = 1;
    fixed_seed = demo.header.seed;
    sound_menu_flag = demo.header.sound_menu ? 1 : 0;
    // Taken after loading, checking and hashing, so the timedemo's figures leave that time out.
    started = std::chrono::steady_clock::now();
    return "";
}

void demo_pump_begin() {
    if (demo_mode != DemoMode::record) return;
    tail_before = key_tail;
    mouse_x_before = mouse_x;
    mouse_y_before = mouse_y;
    left_down_before = mouse_left_down;
    pending_before = mouse_press_pending;
    press_frame_before = mouse_press_frame;
}

void demo_pump_end() {
    if (demo_mode == DemoMode::record) {
        DemoInput input;
        const std::int32_t ring = static_cast<std::int32_t>(key_ring.size());
        // Adding the ring's size keeps the difference from going negative when the tail has
        // wrapped: in a ring of 64, a tail that went from 62 to 2 gives (2 - 62 + 64) % 64 = 4
        // keys.
        input.key_count = static_cast<std::uint8_t>((key_tail - tail_before + ring) % ring);
        for (int i = 0; i < input.key_count; ++i) {
            input.keys[i] = key_ring[static_cast<std::size_t>((tail_before + i) % ring)];
        }
        // One changed field is enough to record them all. They are stored as absolute values, so
        // playback assigns them and needs no earlier state.
        input.mouse = mouse_x != mouse_x_before || mouse_y != mouse_y_before || mouse_left_down != left_down_before ||
                      mouse_press_pending != pending_before || mouse_press_frame != press_frame_before;
        input.mouse_x = mouse_x;
        input.mouse_y = mouse_y;
        input.buttons = static_cast<std::uint8_t>((mouse_left_down ? demo_mouse_left_down : 0) |
                                                  (mouse_press_pending ? demo_mouse_press_pending : 0));
        input.press_frame = mouse_press_frame;
        write_record(encode_demo_pump(input));
        return;
    }
    if (!demo_playing()) return;
    const std::uint8_t tag = peek_demo_tag(reader);
    expect(is_pump(tag));
    skip_demo_tag(reader);
    // A quiet pump is a tag alone, with no body to read.
    if (tag == demo_tag_quiet_pump) return;
    DemoInput input;
    read_demo_pump(reader, input);
    for (int i = 0; i < input.key_count; ++i) push_key(input.keys[i]);
    // Without mouse data the state is left alone, since nothing in it changed during the recorded
    // pump.
    if (input.mouse) {
        mouse_x = input.mouse_x;
        mouse_y = input.mouse_y;
        mouse_left_down = (input.buttons & demo_mouse_left_down) != 0;
        mouse_press_pending = (input.buttons & demo_mouse_press_pending) != 0;
        mouse_press_frame = input.press_frame;
    }
}

std::uint32_t demo_ticks(std::uint32_t clock_ms) {
    // Recording stores the reading and still returns it through the next line; playback ignores
    // clock_ms altogether.
    if (demo_mode == DemoMode::record) write_record(encode_demo_ticks(clock_ms));
    if (!demo_playing()) return clock_ms;
    expect(peek_demo_tag(reader) == demo_tag_ticks);
    skip_demo_tag(reader);
    return read_demo_ticks(reader);
}

void demo_frame_end() {
    if (demo_mode == DemoMode::record) {
        write_record({demo_tag_frame});
        // A frame at a time on the disk: a demo cut short by a crash still
        // plays up to its last whole frame.
        if (out != nullptr) std::fflush(out);
        return;
    }
    if (!demo_playing()) return;
    expect(peek_demo_tag(reader) == demo_tag_frame);
    skip_demo_tag(reader);
    // Counted only once the frame's record has matched, so messages name the last frame that was
    // played whole.
    ++frames_played;
}

void demo_delay_ms(int ms) {
    // The first reading consumes a record too, as it did in the recorded wait. The sum may wrap,
    // which the signed difference below allows for: from 0xFFFFFFF0 a wait of 32 ends at 0x10, and
    // a reading of 0xFFFFFFF8 gives -24, still waiting.
    const std::uint32_t end = get_ticks() + static_cast<std::uint32_t>(ms);
    while (static_cast<std::int32_t>(get_ticks() - end) < 0) {
        // Another reading next: the recorded wait slept a millisecond here.
        if (peek_demo_tag(reader) != demo_tag_ticks) present_frame();
    }
}

// The pump comes first and demo_frame_end last because their records lie in that order in the
// demo.
void demo_timedemo_frame() {
    pump_events();
    take_picture();
    take_sound();
    ++frame_counter;
    demo_frame_end();
}

void stop_demo_playback() { finish_playback(0, ""); }

void demo_close() {
    if (demo_mode == DemoMode::record) {
        write_record({demo_tag_end});
        // Writing the end record may itself have failed and closed the file, hence the test.
        if (out != nullptr) std::fclose(out);
        out = nullptr;
        demo_mode = DemoMode::off;
        return;
    }
    // A second call finds the mode off and does nothing.
    if (!demo_playing()) return;
    // Reached without finish_playback, so the game ended by itself: records left over mean it
    // ended too early, and no end record means the demo was cut.
    if (!finishing && !demo_at_end(reader)) {
        finish_status = 1;
        finish_message = "the game ended before its demo " + demo_path + " did, at frame " + frame_text() +
                         " (recorded by another version of the program?)";
    } else if (!finishing && !demo.ended) {
        finish_status = 1;
        finish_message = "the demo " + demo_path + " is cut short: it ends after frame " + frame_text();
    }
    show_figures();
    if (!finish_message.empty()) report_problem(finish_message);
    finish_message.clear();
    const int status = finish_status;
    // Turned off before the exit, so a further call during shutdown does not report again. With
    // status 0 control returns to the caller.
    demo_mode = DemoMode::off;
    if (status != 0) std::exit(status);
}

}  // namespace molverik
