// A stand-in for the window, the event pump and the frame clock: scripted input, a virtual clock.
#include "support/scripted_platform.h"

#include <deque>

#include "demo/demo.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/platform.h"
#include "pc/touch.h"
#include "pc/video.h"
#include "sound/audio_device.h"

namespace molverik::testing {

std::function<void()> frame_observer;
std::uint32_t frame_limit = 2'000'000;

namespace {

// The virtual performance counter runs in nanoseconds.
constexpr std::uint64_t counter_frequency = 1'000'000'000;
// The cast drops the fraction, so a period is a whole number of nanoseconds (about 14.27 ms at
// 70.086 Hz) and adding periods up brings in no further rounding.
constexpr std::uint64_t frame_period = static_cast<std::uint64_t>(counter_frequency / frame_rate);
constexpr std::uint64_t counter_per_ms = counter_frequency / 1000;

enum class Action { key, extended_key, text, move, press, release, tap };

// What a and b hold depends on the action: a key or scan code in a alone, or a mouse position as x
// and y. Only Action::text uses the string.
struct ScriptEvent {
    std::uint32_t frame = 0;
    Action action = Action::key;
    int a = 0;
    int b = 0;
    std::string text;
};

std::deque<ScriptEvent> script;
std::uint64_t counter = 0;
std::uint32_t frames_since_reset = 0;

void add(ScriptEvent event) {
    // Keep the script sorted by frame, stable within a frame.
    auto it = script.end();
    while (it != script.begin() && std::prev(it)->frame > event.frame) --it;
    // The walk from the back stops behind the last event that is not later: with frames 5, 5, 9
    // queued, a new 5 lands between the second 5 and the 9.
    script.insert(it, std::move(event));
}

void deliver(const ScriptEvent& event) {
    switch (event.action) {
        case Action::key: push_key(static_cast<std::uint8_t>(event.a)); break;
        case Action::extended_key: push_extended_key(static_cast<std::uint8_t>(event.a)); break;
        case Action::text: push_text_input(event.text.c_str()); break;
        case Action::move:
            mouse_x = event.a;
            mouse_y = event.b;
            break;
        case Action::press:
            // As the event pump handles a left-button press.
            mouse_press_frame = frame_counter;
            mouse_press_pending = true;
            mouse_left_down = true;
            mouse_x = event.a;
            mouse_y = event.b;
            break;
        // mouse_press_pending stays set, so a press released within the same pump can still be
        // noticed after the button is up.
        case Action::release: mouse_left_down = false; break;
        case Action::tap:
            tap_down(event.a, event.b);
            tap_up();
            break;
    }
}

}  // namespace

// frame_limit is not restored here, so a test that lowers it must put it back. A frame_deadline of
// 0 means no schedule yet: the next present_frame counts its period from start_ms.
void reset_platform(std::uint32_t start_ms) {
    script.clear();
    frame_observer = nullptr;
    counter = static_cast<std::uint64_t>(start_ms) * counter_per_ms;
    frame_deadline = 0;
    frame_counter = 0;
    frames_since_reset = 0;
}

std::uint32_t virtual_ms() { return static_cast<std::uint32_t>(counter / counter_per_ms); }
double virtual_ms_exact() { return static_cast<double>(counter) / static_cast<double>(counter_per_ms); }

void script_key(std::uint32_t frame, std::uint8_t code) { add({frame, Action::key, code, 0, {}}); }
void script_extended_key(std::uint32_t frame, std::uint8_t scan) { add({frame, Action::extended_key, scan, 0, {}}); }
void script_text(std::uint32_t frame, const std::string& utf8) { add({frame, Action::text, 0, 0, utf8}); }
void script_mouse_move(std::uint32_t frame, int x, int y) { add({frame, Action::move, x, y, {}}); }
void script_mouse_press(std::uint32_t frame, int x, int y) { add({frame, Action::press, x, y, {}}); }
void script_mouse_release(std::uint32_t frame) { add({frame, Action::release, 0, 0, {}}); }
// Both events carry the same frame, so the press comes first only because add keeps the order of
// insertion.
void script_click(std::uint32_t frame, int x, int y) {
    script_mouse_press(frame, x, y);
    script_mouse_release(frame);
}

void script_tap(std::uint32_t frame, int x, int y) { add({frame, Action::tap, x, y, {}}); }

std::size_t script_pending() { return script.size(); }

}  // namespace molverik::testing

namespace molverik {

using namespace molverik::testing;

int display_open(const char*) {
    set_video_mode(video_mode_text);
    return 1;
}

void display_close() {
    close_audio_device();
    demo_close();
}

// A demo is recorded through these as through the real platform's.
void pump_events() {
    demo_pump_begin();
    // The comparison is <=, not ==, so an event whose frame went by without a pump is delivered
    // late rather than lost.
    while (!script.empty() && script.front().frame <= frame_counter) {
        const ScriptEvent event = script.front();
        script.pop_front();
        deliver(event);
    }
    demo_pump_end();
}

void map_window_to_mouse(int window_x, int window_y) { set_mouse_from_window(window_x, window_y, 960, 720); }

void toggle_fullscreen() {}

// Events go first so that the observer sees their effect. The limit is checked before the clock
// moves: with frame_limit 3 the fourth call still runs the observer, then throws with counter and
// frame_counter unchanged.
void present_frame() {
    pump_events();
    if (frame_observer) frame_observer();
    if (++frames_since_reset > frame_limit) {
        throw ScriptStalled("the game waited for more than " + std::to_string(frame_limit) + " frames");
    }
    // The real schedule, with no time spent between frames: each frame
    // ends exactly at its deadline.
    if (frame_deadline != 0 && frame_deadline + 8 * frame_period >= counter) {
        frame_deadline += frame_period;
    } else {
        frame_deadline = counter + frame_period;
    }
    counter = frame_deadline;
    ++frame_counter;
    demo_frame_end();
}

void wait_frame() { present_frame(); }

// The signed difference keeps the comparison right when the 32-bit tick count wraps. A delay of
// zero or less returns without presenting a frame.
void delay_ms(int ms) {
    const std::uint32_t end = get_ticks() + static_cast<std::uint32_t>(ms);
    for (;;) {
        if (static_cast<std::int32_t>(get_ticks() - end) >= 0) return;
        if (counter < frame_deadline) {
            counter += counter_per_ms;  // SDL_Delay(1)
        } else {
            // present_frame leaves counter equal to frame_deadline, so a delay proceeds in whole
            // frames, with input delivered and the observer called in each. If demo_ticks passes
            // the time through unchanged, delay_ms(20) after a reset to 0 presents two frames and
            // ends at 28 ms.
            present_frame();
        }
    }
}

std::uint32_t get_ticks() { return demo_ticks(virtual_ms()); }

}  // namespace molverik
