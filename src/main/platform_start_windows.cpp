// Start-up on Windows: a GUI program's standard error, joined to the console that started it.
#include "main/platform_start.h"

#include <windows.h>

#include <cstdio>

namespace molverik {

void connect_standard_error() {
    // Redirected to a file or a pipe: the handle is there and stays.
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err != nullptr && err != INVALID_HANDLE_VALUE) return;
    // Started from Explorer there is no console to join, and none is opened.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

}  // namespace molverik
