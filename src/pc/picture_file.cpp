// F12 on the desktop: the picture of the screen into the player's pictures folder.
#include <SDL.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "files/replace_file.h"
#include "files/report.h"
#include "pc/desktop.h"
#include "pc/letterbox.h"
#include "pc/overlay.h"
#include "pc/screen_picture.h"
#include "pc/sdl_display.h"

namespace molverik {

namespace {

// Going through u8string makes the path read the bytes as UTF-8; a plain std::string would be
// taken in the platform's own narrow encoding, which on Windows may differ.
std::filesystem::path utf8_path(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Two pictures in one second: the second is "-2", and so on.
constexpr int most_of_one_name = 1000;

bool write_picture(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    return replace_file(utf8_of(file).c_str(), bytes);
}

}  // namespace

void save_screen_picture() {
    int out_w = 0;
    int out_h = 0;
    // The renderer's output is measured in pixels, not window units, so the picture's size follows
    // the letterbox height as it is on the screen.
    SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
    const std::vector<std::uint8_t> png = screen_png(picture_size(letterbox_rect(out_w, out_h).h));
    const std::string folder = pictures_folder();
    if (folder.empty()) {
        report_problem("no pictures folder to save the picture of the screen in");
        show_overlay("No pictures folder");
        return;
    }
    const std::filesystem::path dir = utf8_path(folder) / "molverik";
    std::error_code error;
    // With an error_code this doesn't throw, also when the folder exists already. The outcome is
    // decided by the write further down.
    std::filesystem::create_directories(dir, error);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The Windows function takes the result first, the POSIX one the time first.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    for (int n = 1; n <= most_of_one_name; ++n) {
        // The tm fields count years from 1900 and months from 0, so both are shifted for the name.
        const std::string name = picture_name(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                              local.tm_min, local.tm_sec, n);
        const std::filesystem::path file = dir / name;
        // A name already taken is passed over, so an earlier picture isn't overwritten.
        if (std::filesystem::exists(file, error)) continue;
        // A failed write isn't retried under another number; it leaves the loop for the same
        // failure note as running out of names.
        if (!write_picture(file, png)) break;
        report_problem("the picture of the screen is in " + utf8_of(file));
        // The note is rendered before show_overlay returns, so the temporary string lives long
        // enough. The prefix takes 15 of the 48 columns, leaving 33 for the name.
        show_overlay(("Picture saved: " + name).c_str());
        return;
    }
    report_problem("the picture of the screen could not be saved in " + utf8_of(dir));
    show_overlay("The picture could not be saved");
}

}  // namespace molverik
