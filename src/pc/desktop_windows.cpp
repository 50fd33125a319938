// The desktop on Windows: the system scales the window itself, knows its frame and takes the icon from the program's file.
#include "pc/desktop.h"

#include <windows.h>
#include <shlobj.h>

namespace molverik {

// The scale the player chose for the display. It matters only where SDL does
// not measure the window in the desktop's units (display_open's software
// renderer): elsewhere the window has more pixels than units already.
int desktop_dpi_setting(SDL_Window* window) {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    return display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 ? static_cast<int>(dpi + 0.5f) : 0;
}

float desktop_screen_dpi(SDL_Window*, int) { return 0.0f; }

// SDL_GetWindowBordersSize knows the frame of a window not yet shown.
void request_window_frame(SDL_Window*) {}

// The .exe's icon resource is the window's icon.
void set_window_icon(SDL_Window*) {}

std::string pictures_folder() {
    wchar_t* folder = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &folder) != S_OK) {
        CoTaskMemFree(folder);
        return {};
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, folder, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(n > 1 ? static_cast<std::size_t>(n) : 1, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, folder, -1, utf8.data(), n, nullptr, nullptr);
    CoTaskMemFree(folder);
    utf8.resize(std::char_traits<char>::length(utf8.c_str()));
    return utf8;
}

}  // namespace molverik
