// Start-up on Windows: a GUI program's standard output and error, the player's folder in AppData, the stand-in set in the .exe.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "files/data_files.h"
#include "main/platform_start.h"

namespace molverik {

namespace {

bool output_seen = false;  // set once by connect_standard_streams

bool has_handle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

const char* const installed_standin_path = nullptr;

void connect_standard_streams() {
    // Redirected to a file or a pipe: those handles are there and stay.
    const bool has_out = has_handle(STD_OUTPUT_HANDLE);
    const bool has_err = has_handle(STD_ERROR_HANDLE);
    output_seen = has_out;
    if (has_out && has_err) return;
    // Started from Explorer there is no console to join, and none is opened.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    output_seen = true;
    // For what other parts write with stdio; write_standard needs no code page.
    SetConsoleOutputCP(CP_UTF8);
    if (!has_out) std::freopen("CONOUT$", "w", stdout);
    if (!has_err && std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

bool standard_output_seen() { return output_seen; }

bool find_player_dir(char* out) {
    out[0] = '\0';
    wchar_t* roaming = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) != S_OK) {
        CoTaskMemFree(roaming);
        return false;
    }
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, roaming, -1, out, static_cast<int>(path_capacity) - 10, nullptr, nullptr);
    CoTaskMemFree(roaming);
    if (n <= 1) {
        out[0] = '\0';
        return false;
    }
    std::strcat(out, "\\molverik");
    return true;
}

bool find_settings_file(char* out) {
    // Beside the player's game files: the one folder of the program's own.
    if (!find_player_dir(out) || std::strlen(out) + 14 > path_capacity) return false;
    std::strcat(out, "\\settings.txt");
    return true;
}

std::span<const std::uint8_t> builtin_standin_set() {
    // Put there by the build from the set our own tools make (molverik.rc).
    const HRSRC found = FindResourceW(nullptr, L"MOLVERIK_STANDIN", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace molverik
