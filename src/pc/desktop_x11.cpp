// The desktop on Linux: Xft.dpi and the window icon, through the X library SDL has already loaded.
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/desktop.h"
#include "pc/window_icon.h"

namespace molverik {

namespace {

// SDL loads libX11 itself when it drives an X display; it is asked for, not
// linked, so that the program needs nothing more than SDL does, and outside
// X (Wayland, no display) these calls find nothing and do nothing.
void* x_library_symbol(const char* name) {
    // The lookup runs once and its result is kept, a null too, so the first call has to come after
    // SDL has loaded the library. RTLD_NOLOAD only finds a library already in the process. The
    // handle is never closed, which keeps the function pointers valid.
    static void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

// Fetches SDL's own X connection and the window's X id. Both outputs are written only when it
// returns true, and the connection stays SDL's: callers must not close it.
bool x11_window(SDL_Window* window, Display** display, Window* x_window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to learn which layout the caller was built with, and
    // refuses the query if it is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x_window = info.info.x11.window;
    return true;
}

}  // namespace

int desktop_dpi_setting(SDL_Window* window) {
    Display* display = nullptr;
    Window x_window = 0;
    using GetDefault = char* (*)(Display*, const char*, const char*);
    const auto get_default = reinterpret_cast<GetDefault>(x_library_symbol("XGetDefault"));
    if (get_default == nullptr || !x11_window(window, &display, &x_window)) return 0;
    // The string belongs to Xlib and must not be freed or changed.
    const char* value = get_default(display, "Xft", "dpi");
    if (value == nullptr) return 0;
    // strtol stops at the first character that is no digit, so "120.5" gives 120 and text without
    // a leading number gives 0, which counts as no setting. The upper bound keeps the cast to int
    // in range.
    const long dpi = std::strtol(value, nullptr, 10);
    return dpi > 0 && dpi < 10000 ? static_cast<int>(dpi) : 0;
}

float desktop_screen_dpi(SDL_Window* window, int display) {
    float dpi = 0.0f;
    // Asks for the horizontal density alone, to match the width measured below. A successful
    // answer of 0 falls through to the X screen as well.
    if (SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi > 0.0f) return dpi;
    Display* x_display = nullptr;
    Window x_window = 0;
    using ScreenMeasure = int (*)(Display*, int);
    using DefaultScreen = int (*)(Display*);
    const auto width = reinterpret_cast<ScreenMeasure>(x_library_symbol("XDisplayWidth"));
    const auto width_mm = reinterpret_cast<ScreenMeasure>(x_library_symbol("XDisplayWidthMM"));
    const auto default_screen = reinterpret_cast<DefaultScreen>(x_library_symbol("XDefaultScreen"));
    if (width == nullptr || width_mm == nullptr || default_screen == nullptr ||
        !x11_window(window, &x_display, &x_window)) {
        return 0.0f;
    }
    // The fallback measures the connection's default screen; the display index plays no part in
    // it.
    const int screen = default_screen(x_display);
    const int millimetres = width_mm(x_display, screen);
    // A width of 0 mm means unknown and must not become the divisor. 1920 pixels over 508 mm give
    // 1920 * 25.4 / 508 = 96 dots per inch; the float factor comes before the division, so nothing
    // is cut to a whole number.
    return millimetres > 0 ? width(x_display, screen) * 25.4f / millimetres : 0.0f;
}

void request_window_frame(SDL_Window* window) {
    Display* display = nullptr;
    Window x_window = 0;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
    using RootWindow = Window (*)(Display*);
    using Flush = int (*)(Display*);
    const auto intern_atom = reinterpret_cast<InternAtom>(x_library_symbol("XInternAtom"));
    const auto send_event = reinterpret_cast<SendEvent>(x_library_symbol("XSendEvent"));
    const auto root_window = reinterpret_cast<RootWindow>(x_library_symbol("XDefaultRootWindow"));
    const auto flush = reinterpret_cast<Flush>(x_library_symbol("XFlush"));
    if (intern_atom == nullptr || send_event == nullptr || root_window == nullptr || flush == nullptr ||
        !x11_window(window, &display, &x_window)) {
        return;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x_window;
    request.xclient.message_type = intern_atom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // The event goes to the root window, where the window manager listens with these two masks;
    // the window it concerns is named inside the event.
    send_event(display, root_window(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // XSendEvent only queues the request in Xlib's buffer; the flush sends it out now.
    flush(display);
}

void set_window_icon(SDL_Window* window) {
    const WindowIcon& large = window_icons[0];
    // The surface borrows the icon's pixels without copying them, so freeing it leaves the table
    // alone. The cast is there because SDL takes a non-const pointer; the pitch is 4 bytes a
    // pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(large.pixels), large.size,
                                                              large.size, 32, large.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    // SDL hands X one size; the smaller ones are drawn pixel by pixel for
    // the task bar and title bar, so they go into _NET_WM_ICON beside it.
    Display* display = nullptr;
    Window x_window = 0;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    const auto intern_atom = reinterpret_cast<InternAtom>(x_library_symbol("XInternAtom"));
    const auto change_property = reinterpret_cast<ChangeProperty>(x_library_symbol("XChangeProperty"));
    // Outside X the icon already given to SDL is the only one set.
    if (intern_atom == nullptr || change_property == nullptr || !x11_window(window, &display, &x_window)) return;
    const Atom net_wm_icon = intern_atom(display, "_NET_WM_ICON", False);
    const Atom cardinal = intern_atom(display, "CARDINAL", False);
    // Starts at 1 because icon 0 went through SDL above.
    for (std::size_t i = 1; i < window_icons.size(); ++i) {
        const WindowIcon& icon = window_icons[i];
        // Format 32 travels as longs, whatever their width.
        std::vector<long> data{icon.size, icon.size};
        // Each entry is width, height, then the pixels row by row: a 16x16 icon would make 2 + 256
        // = 258 longs.
        for (int p = 0; p < icon.size * icon.size; ++p) data.push_back(static_cast<long>(icon.pixels[p]));
        // Appending keeps the icons already in the property, so this has to come after
        // SDL_SetWindowIcon. The length counts longs, not bytes.
        change_property(display, x_window, net_wm_icon, cardinal, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    }
}

std::string pictures_folder() {
    // xdg-user-dir names the folder in the player's own language; where the
    // player has none set it answers with the home folder itself.
    const char* home = std::getenv("HOME");
    std::string folder;
    if (std::FILE* answer = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char line[4096];
        if (std::fgets(line, sizeof line, answer) != nullptr) folder = line;
        pclose(answer);
    }
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '/')) folder.pop_back();
    if (!folder.empty() && folder[0] == '/' && (home == nullptr || folder != home)) return folder;
    if (home == nullptr || home[0] != '/') return {};
    return std::string(home) + "/Pictures";
}

}  // namespace molverik
