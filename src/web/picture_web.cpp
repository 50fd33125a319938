// F12 in a browser: the picture of the screen offered as a download.
#include <emscripten.h>

#include <ctime>

#include "files/report.h"
#include "pc/overlay.h"
#include "pc/screen_picture.h"

namespace molverik {

namespace {

// Formatting off: the block is JavaScript, which the C++ formatter mangles.
// clang-format off
EM_JS(void, page_offer_picture, (const std::uint8_t* bytes, int size, const char* name), {
    if (Module["offerPicture"]) Module["offerPicture"](HEAPU8.slice(bytes, bytes + size), UTF8ToString(name));
});
// clang-format on

}  // namespace

void save_screen_picture() {
    // The page's box may be any size; the picture is the window's first.
    const std::vector<std::uint8_t> png = screen_png(picture_size(720));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The browser keeps downloads apart itself, adding its own number.
    const std::string name = picture_name(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                          local.tm_min, local.tm_sec, 1);
    page_offer_picture(png.data(), static_cast<int>(png.size()), name.c_str());
    report_problem(std::string("the picture of the screen is offered as ") + name);
    show_overlay(("Picture: " + name).c_str());
}

}  // namespace molverik
