// Measures the frame clock: presents frames for a while (a still text or graphics screen, a moving picture, or a bare SDL present loop to compare with), then reports the frame periods and the CPU used.
// The tool's own main stays main: SDL's header would rename it for SDL2main,
// which only the game links.
#define SDL_MAIN_HANDLED

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/sdl_display.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "tool_options.h"

using namespace molverik;

namespace {

using Clock = std::chrono::steady_clock;

#ifdef _WIN32
double cpu_seconds() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const auto hundred_ns = [](FILETIME t) {
        return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(hundred_ns(kernel) + hundred_ns(user)) / 1e7;
}
#else
double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
#endif

enum class Scene { text, graphics, moving, bare };

// Something on the screen, so that rendering costs what it costs in the game.
void fill_screen(bool graphics) {
    if (graphics) {
        set_video_mode(video_mode_graphics);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) put_pixel(x, y, static_cast<std::uint8_t>((x ^ y) & 15));
        }
        return;
    }
    set_video_mode(video_mode_text);
    for (int row = 0; row < 24; ++row)
        write_line("MOLVERIK \xe2\x94\x80\xe2\x94\x80 taksi \xc3\xa4\xc3\xb6 0123456789");
}

// A strip of the picture moved two pixels left every frame, as the ride
// scene moves its car: a new picture at every frame.
void move_strip() {
    static int strip_x = 300;
    for (int y = 178; y < 187; ++y) {
        for (int x = 0; x < 24; ++x) put_pixel((strip_x + x) % 320, y, static_cast<std::uint8_t>(x < 22 ? 14 : 1));
    }
    strip_x = (strip_x + 318) % 320;
}

// The floor for a window of this size: clear and present at 70.086 Hz,
// sleeping to each deadline, and nothing else.
void present_bare(std::chrono::steady_clock::time_point deadline) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::this_thread::sleep_until(deadline);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char usage[] = "usage: frame-pacing [SECONDS] [text|graphics|moving|bare]\n";
    if (molverik::tools::answer_help(argc, argv, usage)) return 0;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const char* scene_name = argc > 2 ? argv[2] : "text";
    constexpr std::array<const char*, 4> scene_names = {"text", "graphics", "moving", "bare"};
    const auto named = std::find_if(scene_names.begin(), scene_names.end(),
                                    [&](const char* name) { return std::strcmp(name, scene_name) == 0; });
    if (seconds <= 0 || named == scene_names.end()) return molverik::tools::usage_error(usage);
    const auto scene = static_cast<Scene>(named - scene_names.begin());
    if (!display_open("MOLVERIK")) return 1;
    fill_screen(scene != Scene::text);
    present_frame();  // starts the schedule
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frame_rate));
    Clock::time_point bare_deadline = Clock::now();

    std::vector<double> periods_ms;
    periods_ms.reserve(static_cast<std::size_t>(seconds * 80));
    const double cpu_start = cpu_seconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (;;) {
        if (scene == Scene::bare) {
            bare_deadline += period;
            present_bare(bare_deadline);
        } else {
            if (scene == Scene::moving) move_strip();
            present_frame();
        }
        const Clock::time_point now = Clock::now();
        periods_ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        if (std::chrono::duration<double>(now - start).count() >= seconds) break;
    }
    const double cpu_used = cpu_seconds() - cpu_start;
    const double wall = std::chrono::duration<double>(last - start).count();
    display_close();

    const double target_ms = 1000.0 / frame_rate;
    const double mean_ms = wall * 1000.0 / static_cast<double>(periods_ms.size());
    double square_sum = 0;
    for (const double p : periods_ms) square_sum += (p - mean_ms) * (p - mean_ms);
    const auto [shortest, longest] = std::minmax_element(periods_ms.begin(), periods_ms.end());
    const double worst_ms = std::abs(*longest - target_ms) > std::abs(*shortest - target_ms) ? *longest : *shortest;

    constexpr std::array<const char*, 4> scene_texts = {"text", "mode 19", "mode 19, moving",
                                                        "none: a bare SDL present loop"};
    std::printf("screen:       %s\n", scene_texts[static_cast<std::size_t>(scene)]);
    std::printf("frames:       %zu in %.3f s\n", periods_ms.size(), wall);
    std::printf("mean period:  %.4f ms (target %.4f ms, off by %+.4f%%)\n", mean_ms, target_ms,
                (mean_ms - target_ms) / target_ms * 100.0);
    std::printf("worst period: %.3f ms (shortest %.3f ms, longest %.3f ms, sd %.3f ms)\n", worst_ms, *shortest,
                *longest, std::sqrt(square_sum / static_cast<double>(periods_ms.size())));
    std::printf("cpu:          %.1f%% of one core (%.2f s)\n", cpu_used / wall * 100.0, cpu_used);
    return 0;
}
