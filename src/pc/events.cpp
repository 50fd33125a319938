// The event pump: SDL input to the key ring and the mouse, and the window commands.
#include "pc/platform.h"

#include <array>
#include <cstdlib>

#include "demo/demo.h"
#include "pc/key_ring.h"
#include "pc/letterbox.h"
#include "pc/pacing.h"
#include "pc/player_keys.h"
#include "pc/screen_change.h"
#include "pc/sdl_display.h"
#include "pc/settings_store.h"

namespace molverik {

namespace {

// What a key pushes when no Alt+Enter, F11 or Ctrl+letter rule took it: a
// code, or a 0 and the PC scan code as the DOS console library reports the
// cursor and function keys.
struct KeyCodes {
    SDL_Keycode key;
    std::uint8_t code;
    std::uint8_t scan = 0;  // used when code is 0
};

// Formatting off: a table, one key to a row.
// clang-format off
constexpr std::array key_table{
    KeyCodes{SDLK_ESCAPE, 27},
    KeyCodes{SDLK_TAB, 9},
    KeyCodes{SDLK_BACKSPACE, 8},
    KeyCodes{SDLK_KP_ENTER, 13},
    KeyCodes{SDLK_F1, 0, 59},
    KeyCodes{SDLK_F2, 0, 60},
    KeyCodes{SDLK_F3, 0, 61},
    KeyCodes{SDLK_F4, 0, 62},
    KeyCodes{SDLK_F5, 0, 63},
    KeyCodes{SDLK_HOME, 0, 71},
    KeyCodes{SDLK_UP, 0, 72},
    KeyCodes{SDLK_PAGEUP, 0, 73},
    KeyCodes{SDLK_LEFT, 0, 75},
    KeyCodes{SDLK_RIGHT, 0, 77},
    KeyCodes{SDLK_END, 0, 79},
    KeyCodes{SDLK_DOWN, 0, 80},
    KeyCodes{SDLK_PAGEDOWN, 0, 81},
    KeyCodes{SDLK_INSERT, 0, 82},
    KeyCodes{SDLK_DELETE, 0, 83},
};
// clang-format on

// The player's own keys, which the game never reads: F6 to F10 were only
// ever "any key" to it, and F12 was no key at all.
struct PlayerKeyOf {
    SDL_Keycode key;
    PlayerKey use;
};
constexpr std::array player_key_table{
    PlayerKeyOf{SDLK_F6, PlayerKey::mute},       PlayerKeyOf{SDLK_F7, PlayerKey::effects_down},
    PlayerKeyOf{SDLK_F8, PlayerKey::effects_up}, PlayerKeyOf{SDLK_F9, PlayerKey::music_down},
    PlayerKeyOf{SDLK_F10, PlayerKey::music_up},  PlayerKeyOf{SDLK_F12, PlayerKey::picture},
};

// Modifiers come from the event itself: the keyboard state may lag behind
// the queue, and events pushed by a test never change it.
void key_down(const SDL_Keysym& keysym) {
    const SDL_Keycode key = keysym.sym;
    if (key == SDLK_RETURN) {
        if ((keysym.mod & KMOD_ALT) != 0) {
            toggle_fullscreen();
        } else {
            push_key(13);
        }
        return;
    }
    if (key == SDLK_F11) {
        toggle_fullscreen();
        return;
    }
    for (const PlayerKeyOf& entry : player_key_table) {
        if (entry.key != key) continue;
        use_player_key(entry.use);
        return;
    }
    if ((keysym.mod & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
        push_key(static_cast<std::uint8_t>(key - SDLK_a + 1));
        return;
    }
    for (const KeyCodes& entry : key_table) {
        if (entry.key != key) continue;
        if (entry.code == 0) {
            push_extended_key(entry.scan);
        } else {
            push_key(entry.code);
        }
        return;
    }
}

// The window's picture may be gone or out of place after these: the frame
// is drawn again even where the emulated screen is still.
void window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: forget_shown_screen(); break;
        default: break;
    }
    // A move or a new size may be the player's, to be remembered.
    if (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) note_window_place();
}

}  // namespace

namespace {

// During playback the player's input stops the demo and does nothing else:
// the game takes the recorded input in its place. The window is still the
// player's, and drawn again where it lost its picture.
void pump_playback_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) stop_demo_playback();
        if (event.type == SDL_WINDOWEVENT) window_event(event.window);
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) forget_shown_screen();
        if (event.type != SDL_KEYDOWN) continue;
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE) stop_demo_playback();
        if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0)) toggle_fullscreen();
    }
}

}  // namespace

void pump_events() {
    demo_pump_begin();
    if (demo_mode == DemoMode::play) pump_playback_events();
    SDL_Event event;
    while (!demo_playing() && SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                // Closing the window ends the game in whatever wait it is in.
                display_close();
                std::exit(0);
            case SDL_KEYDOWN:
                key_down(event.key.keysym);  // auto-repeat too: a held key repeats
                break;
            case SDL_TEXTINPUT: push_text_input(event.text.text); break;
            case SDL_MOUSEMOTION: map_window_to_mouse(event.motion.x, event.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mouse_press_frame = frame_counter;
                    mouse_press_pending = true;
                    mouse_left_down = true;
                }
                map_window_to_mouse(event.button.x, event.button.y);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED: gamepad_event(event); break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) mouse_left_down = false;
                break;
            case SDL_WINDOWEVENT: window_event(event.window); break;
            // The renderer lost its textures or its device (Direct3D).
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: forget_shown_screen(); break;
            default: break;
        }
    }
    if (!demo_playing()) poll_gamepad();  // a demo played back brings its own input
    demo_pump_end();
}

void map_window_to_mouse(int window_x, int window_y) {
    // Mouse events come in window units; on a scaled desktop the picture is
    // laid out in the renderer's pixels, which are more. The point goes to
    // those pixels first, so that it meets the picture exactly as drawn.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    int out_w = w;
    int out_h = h;
    if (renderer != nullptr && SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0) {
        out_w = w;
        out_h = h;
    }
    set_mouse_from_window(window_to_output(window_x, w, out_w), window_to_output(window_y, h, out_h), out_w, out_h);
}

void toggle_fullscreen() {
    const Uint32 flags = SDL_GetWindowFlags(window);
    const Uint32 fullscreen = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool to_fullscreen = (flags & fullscreen) == 0;
    SDL_SetWindowFullscreen(window, to_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    forget_shown_screen();
    // The player's choice is what the next start shows, whatever this one
    // was told on its command line.
    settings.fullscreen = to_fullscreen;
}

}  // namespace molverik
