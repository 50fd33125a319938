// The gamepad through SDL's game controller support (in a browser, its Gamepad API), once a frame.
#include <SDL.h>

#include "pc/gamepad.h"
#include "pc/pacing.h"
#include "pc/sdl_display.h"

namespace molverik {

namespace {

// Null while no controller is open. SDL calls on it go through a null check first, and one
// controller at a time is held.
SDL_GameController* pad = nullptr;
// Means something only while `polled` is true, so that a poll in frame 0 isn't mistaken for a
// repeat.
std::uint32_t polled_frame = 0;
bool polled = false;

// A controller that fails to open leaves `pad` null, so the loop goes on to the next device.
void open_first_pad() {
    for (int i = 0; i < SDL_NumJoysticks() && pad == nullptr; ++i) {
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    }
}

bool button(SDL_GameControllerButton which) { return SDL_GameControllerGetButton(pad, which) != 0; }

}  // namespace

void gamepad_event(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event `which` is a device index, as SDL_GameControllerOpen wants; in a
        // removed event it is an instance id, hence the different comparison below.
        if (pad == nullptr) pad = SDL_GameControllerOpen(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == event.cdevice.which) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            // A second controller plugged in earlier was passed over while `pad` was taken, so
            // look for it now.
            open_first_pad();
        }
    }
}

void poll_gamepad() {
    // The pad moves the pointer by frames, whatever number of times the
    // game looks at its input in one.
    if (polled && polled_frame == frame_counter) return;
    polled = true;
    polled_frame = frame_counter;
    PadState state;
    if (pad != nullptr && SDL_GameControllerGetAttached(pad) == SDL_TRUE) {
        state.connected = true;
        state.left_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        state.left_y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        state.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        state.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        state.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        state.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        state.a = button(SDL_CONTROLLER_BUTTON_A);
        state.b = button(SDL_CONTROLLER_BUTTON_B);
        state.x = button(SDL_CONTROLLER_BUTTON_X);
        state.start = button(SDL_CONTROLLER_BUTTON_START);
    }
    // Called without a pad too: the default state, with nothing held, is how a lost pad's buttons
    // are let go.
    gamepad_frame(state, SDL_HasScreenKeyboardSupport() == SDL_TRUE);
}

void close_gamepad() {
    if (pad != nullptr) SDL_GameControllerClose(pad);
    pad = nullptr;
    polled = false;
}

}  // namespace molverik
