// The frame clock's sleep on Windows: a high-resolution waitable timer where the system has one.
#include <windows.h>

#include "pc/sdl_display.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace molverik {

namespace {

// Made at the first sleep and kept for the life of the process; null where
// no timer could be made, and Sleep serves.
HANDLE timer = nullptr;
bool timer_made = false;
bool high_resolution = false;

void make_timer() {
    timer_made = true;
    // Windows 10 1803 and later; older systems refuse the flag.
    timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    high_resolution = timer != nullptr;
    if (timer == nullptr) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

}  // namespace

// A high-resolution timer keeps well within a millisecond. A plain one, and
// Sleep, end on the system's tick, which SDL sets to 1 ms: up to a tick late.
std::uint64_t frame_sleep_late_ns() {
    if (!timer_made) make_timer();
    return high_resolution ? 1000000 : 2000000;
}

void frame_sleep_ns(std::uint64_t ns) {
    if (!timer_made) make_timer();
    // Negative: a time from now, in units of 100 ns.
    LARGE_INTEGER due{};
    due.QuadPart = -static_cast<LONGLONG>(ns / 100);
    if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0) {
        WaitForSingleObject(timer, INFINITE);
        return;
    }
    Sleep(static_cast<DWORD>(ns / 1000000));
}

}  // namespace molverik
