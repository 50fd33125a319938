// The one window of the program: opened once at start, closed at the end.
#pragma once

namespace molverik {

int display_open(const char* title);  // 1 on success
void display_close();
// The emulated screen as it is now, shown in the window (one frame).
void show_frame();

}  // namespace molverik
