// The browser's entry point: the desktop start-up as it is, then the page takes over again.
#include <emscripten.h>

// main.cpp, compiled under this name for the browser (see CMakeLists.txt).
int run_molverik(int argc, char** argv);

int main(int argc, char** argv) {
    const int status = run_molverik(argc, argv);
    // After the waits of the game have unwound the stack, a plain return from
    // main ends nothing: end the runtime so that the page's onExit runs and
    // it can show its start screen again.
    emscripten_force_exit(status);
    return status;
}
