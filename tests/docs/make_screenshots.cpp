// make-screenshots GAME_DIR OUT_DIR: the README's pictures, made by the game itself playing a set on the scripted platform.
//
// The whole game runs as in the game tests: scripted keys and clicks, a
// virtual clock, and each frame rendered by the program's own renderers.
// It writes intro.png, title-menu.png, ride-map.png, high-scores.png (the
// window as it opens, 960x720) and ride.gif (one ride, 640x480). With
// --compare DIR it then checks that DIR holds the same pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docs/gif_animation.h"
#include "dosdata/pictures.h"
#include "files/data_files.h"
#include "game/game_flow.h"
#include "game/random.h"
#include "game/ride.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "png/png_file.h"
#include "support/scripted_platform.h"

namespace {

using namespace molverik;
using namespace molverik::testing;

constexpr int shot_width = 960;  // the window's size when it opens
constexpr int shot_height = 720;
constexpr int gif_width = 640;
constexpr int gif_height = 480;
// A game whose one ride is answered right, whose money bar grows by a few
// coins and whose score enters the table.
constexpr std::uint32_t game_seed = 4;
constexpr const char* player_name = "Taksi-Tiina";

const char* const png_names[] = {"intro.png", "title-menu.png", "ride-map.png", "high-scores.png"};
constexpr const char* gif_name = "ride.gif";

struct Frame {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

// What the window shows now: the program's own frame of either mode.
Frame render_now() {
    if (video_mode == video_mode_graphics) {
        render_graphics_frame();
        return {graphics_width, graphics_height, graphics_frame.data()};
    }
    render_text_frame();
    return {text_frame_width, text_frame_height, text_frame.data()};
}

// Each output pixel the average of the source area it covers: whole source
// pixels where the scale allows, their seams blended, as the window's
// enlarge-then-shrink shows them.
std::vector<std::uint32_t> scale_by_area(const Frame& frame, int width, int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    // Coordinates in units of 1/(out size) of a source pixel on each axis.
    for (int y = 0; y < height; ++y) {
        const long top = static_cast<long>(y) * frame.height;
        const long bottom = top + frame.height;
        for (int x = 0; x < width; ++x) {
            const long left = static_cast<long>(x) * frame.width;
            const long right = left + frame.width;
            long sum[3] = {0, 0, 0};
            for (long sy = top / height; sy * height < bottom; ++sy) {
                const long wy = std::min(bottom, (sy + 1) * height) - std::max(top, sy * height);
                for (long sx = left / width; sx * width < right; ++sx) {
                    const long wx = std::min(right, (sx + 1) * width) - std::max(left, sx * width);
                    const std::uint32_t c = frame.pixels[sy * frame.width + sx];
                    sum[0] += wx * wy * ((c >> 16) & 0xFF);
                    sum[1] += wx * wy * ((c >> 8) & 0xFF);
                    sum[2] += wx * wy * (c & 0xFF);
                }
            }
            const long area = static_cast<long>(frame.width) * frame.height;
            std::uint32_t c = 0;
            for (long channel : sum) c = c << 8 | static_cast<std::uint32_t>((channel + area / 2) / area);
            out[static_cast<std::size_t>(y) * width + x] = c;
        }
    }
    return out;
}

// Nearest source pixel: the colours stay the palette's, for the GIF.
std::vector<std::uint32_t> scale_nearest(const Frame& frame, int width, int height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out[static_cast<std::size_t>(y) * width + x] =
                frame.pixels[(y * frame.height / height) * frame.width + x * frame.width / width];
        }
    }
    return out;
}

std::string out_dir;
bool all_written = true;

void shoot(const char* name) {
    const std::vector<std::uint32_t> pixels = scale_by_area(render_now(), shot_width, shot_height);
    if (!tools::write_png(out_dir + "/" + name, shot_width, shot_height, pixels.data())) {
        std::fprintf(stderr, "make-screenshots: cannot write %s/%s\n", out_dir.c_str(), name);
        all_written = false;
    }
}

// The text screen holds `ascii` (in either mode: text mode keeps its cells).
bool text_shows(const char* ascii) {
    std::string screen;
    for (std::uint16_t cell : text_screen) screen += static_cast<char>(cell & 0xFF);
    return screen.find(ascii) != std::string::npos;
}

// The middle of the first region of the map that answers `code`.
void region_middle(int code, int* x, int* y) {
    for (const MapRegion& region : map_regions) {
        if (region.code == code) {
            *x = (region.x0 + region.x1) / 2;
            *y = (region.y0 + region.y1) / 2;
            return;
        }
    }
}

std::uint64_t frame_cs(std::uint32_t frame) { return static_cast<std::uint64_t>(frame * 100.0 / frame_rate + 0.5); }

// The player, as a series of steps each waiting for the screen it needs.
enum class Step { intro, title_menu, destination, glide, answer, ride_scene, money, escape, table, quit, done };
Step step = Step::intro;
std::uint32_t step_frame = 0;  // when the step began
GifAnimation gif;
int from_x = 0, from_y = 0, to_x = 0, to_y = 0;
bool coins_seen = false;
constexpr std::uint32_t glide_frames = 60;

void next(Step s) {
    step = s;
    step_frame = frame_counter;
}

void play_frame() {
    const std::uint32_t now = frame_counter;
    const bool text = video_mode == video_mode_text;
    if (step == Step::glide || step == Step::answer || step == Step::ride_scene || step == Step::money) {
        gif_add_frame(gif, scale_nearest(render_now(), gif_width, gif_height), frame_cs(now));
    }
    switch (step) {
        case Step::intro:
            // The intro's picture, once its first words are under way.
            if (!text && now - step_frame >= 70) {
                shoot("intro.png");
                script_key(now, ' ');
                next(Step::title_menu);
            }
            break;
        case Step::title_menu:
            if (text && text_shows("ALOITA PELI")) {
                shoot("title-menu.png");
                rand_seed = game_seed;  // run_game seeded it from the clock
                destination_index = -1;
                expected_answer = 0;
                script_key(now, '1');
                next(Step::destination);
            }
            break;
        case Step::destination:
            // The voice begins to name the destination: the pointer sets off.
            if (destination_index >= 0) {
                region_middle(destinations[static_cast<std::size_t>(destination_index)].answer_code, &to_x, &to_y);
                from_x = mouse_x;
                from_y = mouse_y;
                gif = gif_begin(gif_width, gif_height);
                gif_add_frame(gif, scale_nearest(render_now(), gif_width, gif_height), frame_cs(now));
                next(Step::glide);
            }
            break;
        case Step::glide: {
            const std::uint32_t t = std::min(now - step_frame + 1, glide_frames);
            // Eased in and out, as a hand moves a mouse.
            const double s = 0.5 - 0.5 * std::cos(3.141592653589793 * t / glide_frames);
            script_mouse_move(now, from_x + static_cast<int>((to_x - from_x) * s),
                              from_y + static_cast<int>((to_y - from_y) * s));
            if (t == glide_frames) next(Step::answer);
            break;
        }
        case Step::answer:
            // The answer window is open once the destination has been named.
            if (expected_answer != 0 && now - step_frame >= 20) {
                shoot("ride-map.png");
                script_click(now, to_x, to_y);
                next(Step::ride_scene);
            }
            break;
        case Step::ride_scene:
            if (now - step_frame == 150) script_key(now, ' ');
            if (now - step_frame > 150 && !text && money_change > 0) {
                coins_seen = true;
                next(Step::money);
            }
            break;
        case Step::money:
            if (money_change > 0) step_frame = now;
            if (money_change == 0 && now - step_frame >= 40) {
                if (!gif_finish(gif, frame_cs(now), out_dir + "/" + gif_name)) {
                    std::fprintf(stderr, "make-screenshots: cannot write %s/%s\n", out_dir.c_str(), gif_name);
                    all_written = false;
                }
                // Esc in the next ride's answer window ends the game.
                script_key(now, 27);
                next(Step::escape);
            }
            break;
        case Step::escape:
            if (text && text_shows("Annapa nimesi!")) {
                script_text(now, player_name);
                script_key(now, 13);
                next(Step::table);
            } else if (text && text_shows("Valitettavasti")) {
                std::fprintf(stderr, "make-screenshots: this seed's score does not enter the table\n");
                all_written = false;
                script_key(now, ' ');
                next(Step::table);
            }
            break;
        case Step::table:
            if (text && text_shows("Maailman parhaat invakuskit:")) {
                shoot("high-scores.png");
                script_key(now, ' ');
                next(Step::quit);
            }
            break;
        case Step::quit:
            if (text && text_shows("ALOITA PELI")) {
                script_key(now, 'q');
                next(Step::done);
            }
            break;
        case Step::done: break;
    }
}

bool read_file(const std::string& path, std::vector<char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The pictures in `dir` are those just made: the same pixels, the same GIF.
bool same_as(const std::string& dir) {
    bool same = true;
    for (const char* name : png_names) {
        tools::PngImage made;
        tools::PngImage kept;
        if (!tools::read_png(out_dir + "/" + name, &made) || !tools::read_png(dir + "/" + name, &kept) ||
            made.width != kept.width || made.height != kept.height || made.pixels != kept.pixels) {
            std::fprintf(stderr, "make-screenshots: %s/%s is not what the game shows now\n", dir.c_str(), name);
            same = false;
        }
    }
    std::vector<char> made;
    std::vector<char> kept;
    if (!read_file(out_dir + "/" + gif_name, &made) || !read_file(dir + "/" + gif_name, &kept) || made != kept) {
        std::fprintf(stderr, "make-screenshots: %s/%s is not what the game shows now\n", dir.c_str(), gif_name);
        same = false;
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    std::string compare_dir;
    if (argc == 5 && std::strcmp(argv[3], "--compare") == 0) {
        compare_dir = argv[4];
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: make-screenshots GAME_DIR OUT_DIR [--compare DIR]\n");
        return 2;
    }
    out_dir = argv[2];
    set_data_dir(argv[1]);
    if (!load_pictures()) return 1;

    reset_platform();
    frame_limit = 20'000;
    frame_observer = play_frame;
    try {
        run_game();
    } catch (const ScriptStalled& stalled) {
        std::fprintf(stderr, "make-screenshots: %s (at step %d)\n", stalled.what(), static_cast<int>(step));
        return 1;
    }
    if (step != Step::done || !coins_seen || !all_written) {
        std::fprintf(stderr, "make-screenshots: the game did not go as scripted (ended at step %d)\n",
                     static_cast<int>(step));
        return 1;
    }
    std::printf("pictures written to %s (the ride: %zu bytes)\n", out_dir.c_str(), gif.bytes.size());
    if (!compare_dir.empty() && !same_as(compare_dir)) {
        std::fprintf(stderr,
                     "make-screenshots: the pictures in %s are not the program's output any more; remake them with\n"
                     "  cmake --build build-test --target update-screenshots\n",
                     compare_dir.c_str());
        return 1;
    }
    return 0;
}
