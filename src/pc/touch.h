// Taps on the emulated PC's screen, each turned into what its keyboard or mouse gives for what the program waits for now.
#pragma once

#include <cstdint>

namespace molverik {

// What a tap did: nothing (the program waits for nothing a tap can give);
// the left button held at the tap; a key put into the ring; or nothing yet,
// as the program reads a line (a keyboard has to be opened for it).
enum class TapResult { nothing, click, key, line };

// A finger down at a position in the mouse driver's space (x 0..639,
// y 0..199; outside values are clamped). While the program asks for the
// mouse, the pointer moves there and the left button goes down, as a press
// comes from the mouse driver. While it waits for a key, a graphics screen
// gets a space, and a text screen the menu key of the line tapped (a digit
// or letter that begins the line, after blanks and a menu's frame, followed
// by two blanks or ". "), the nearer neighbouring line's when the line
// tapped has none, or a space.
//
// While it waits for nothing, a tap gives what a key pressed now would
// give at the program's next look at the keys, where the key ring would
// keep that key for it: a space on the graphics screens that end at any
// key (the intro, the ride scene before its first look), one at a time.
// Elsewhere the next look drops a space (the answer window takes only Esc)
// or would take it for something the player did not mean (a text page
// still being written), so the tap is lost and the hint says why.
TapResult tap_down(int x, int y);
void tap_up();  // the held button is released

// The menu key of a text screen row (0..24), or 0.
int menu_key_of_row(int row);

// What a tap does now, for a hint beside the picture: nothing; a click;
// a key to go on; a menu's key; a line to type; lost while the program
// speaks or plays on a graphics screen (listen); lost while it is busy, or
// kept already until its next look (wait).
enum class TapHint { nothing, click, key, menu, line, listen, wait };
TapHint tap_hint();

}  // namespace molverik
