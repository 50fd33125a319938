// The settings in the site's storage (localStorage), where the start screen's controls read and change them too.
#include <emscripten.h>

#include "files/report.h"
#include "pc/settings_store.h"

namespace molverik {

namespace {

// Formatting off: the blocks are JavaScript, which the C++ formatter mangles.
// clang-format off
EM_JS(int, page_settings_text, (char* out, int size), {
    let text = null;
    try { text = window.localStorage.getItem('molverik-settings'); } catch (error) { text = null; }
    if (text === null) return -1;
    return stringToUTF8(text, out, size);
});
EM_JS(int, page_keep_settings_text, (const char* text), {
    try {
        window.localStorage.setItem('molverik-settings', UTF8ToString(text));
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

}  // namespace

bool read_settings_text(std::string& text) {
    // One byte more than the limit, so that a text too long reads as damaged.
    static char kept[settings_limit + 2];
    const int n = page_settings_text(kept, sizeof kept);
    if (n < 0) return false;
    text.assign(kept, static_cast<std::size_t>(n));
    return true;
}

bool write_settings_text(const std::string& text) {
    if (page_keep_settings_text(text.c_str()) != 0) return true;
    report_problem("the browser would not keep the settings");
    return false;
}

std::string settings_place() { return "this browser's storage"; }

}  // namespace molverik
