// The browser's entry point: the desktop start-up as it is, then the page takes over again.
#include <emscripten.h>

#include "files/saved_files.h"

// main.cpp, compiled under this name for the browser (see CMakeLists.txt).
int run_molverik(int argc, char** argv);

namespace {

// The folder the page keeps in IndexedDB for the set being played, so that
// each set has a high-score table of its own.
// Formatting off: the block is JavaScript, which the C++ formatter mangles.
// clang-format off
EM_JS(void, page_save_dir, (char* out, int size), {
    stringToUTF8(Module["saveDir"] || "", out, size);
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    char dir[sizeof molverik::save_dir] = "";
    page_save_dir(dir, sizeof dir);
    molverik::set_save_dir(dir);
    const int status = run_molverik(argc, argv);
    // After the waits of the game have unwound the stack, a plain return from
    // main ends nothing: end the runtime so that the page's onExit runs and
    // it can show its start screen again.
    emscripten_force_exit(status);
    return status;
}
