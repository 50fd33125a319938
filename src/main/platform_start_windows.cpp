// Start-up on Windows: a GUI program's standard output and error, joined to the console that started it.
#include <windows.h>

#include <cstdio>

#include "main/platform_start.h"

namespace molverik {

namespace {

bool has_handle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void connect_standard_streams() {
    // Redirected to a file or a pipe: those handles are there and stay.
    const bool has_out = has_handle(STD_OUTPUT_HANDLE);
    const bool has_err = has_handle(STD_ERROR_HANDLE);
    if (has_out && has_err) return;
    // Started from Explorer there is no console to join, and none is opened.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!has_out) std::freopen("CONOUT$", "w", stdout);
    if (!has_err && std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

}  // namespace molverik
