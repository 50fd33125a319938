// Replacing the whole content of one file in the browser: the in-memory file system, then the page's lasting storage.
#include "files/replace_file.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

namespace molverik {

namespace {

// The page puts the file into IndexedDB, and the game waits until the
// browser has said whether it is stored. Where it is not, the page says so
// to the player and keeps it for this visit; the program has it all the same.
// Formatting off: the block is JavaScript, which the C++ formatter mangles.
// clang-format off
EM_ASYNC_JS(void, page_keep_saved_file, (const char* path), {
    if (Module["keepSaved"]) await Module["keepSaved"](UTF8ToString(path));
});
// clang-format on

}  // namespace

bool replace_file(const char* path, std::span<const std::uint8_t> bytes) {
    // A new file renamed over the old one, so that a failed write leaves the
    // old table as it was. The in-memory files have no owners or links to keep.
    const std::string fresh = std::string(path) + ".new";
    std::FILE* out = std::fopen(fresh.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(fresh.c_str(), path) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    page_keep_saved_file(path);
    return true;
}

}  // namespace molverik
