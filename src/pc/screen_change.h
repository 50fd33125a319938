// Whether the emulated screen would show anything new: its state now against the state of the frame last shown.
#pragma once

namespace molverik {

// True when rendering the screen now could give another picture than the
// frame last marked shown: the video mode, the memory and palette shown, the
// mouse pointer, the text cells, the cursor and the phases of the blink and
// the cursor that the frame counter sets. Also true until the first frame is
// marked, and after forget_shown_screen.
bool screen_changed();

// The state now is that of the frame just shown.
void mark_screen_shown();

// The frame shown is gone (a window exposed or resized, a page back in
// sight): the next screen_changed is true.
void forget_shown_screen();

}  // namespace molverik
