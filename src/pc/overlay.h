// A short note over the picture (a sound level, a saved picture), drawn beside the emulated screen, never into it.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

// One line of 8x16 glyphs of the VGA font on a dark, half-seen band.
inline constexpr int overlay_columns = 48;
inline constexpr int overlay_padding = 4;
inline constexpr int overlay_width = overlay_columns * 8 + 2 * overlay_padding;
inline constexpr int overlay_height = 16 + 2 * overlay_padding;
// Frames a note stays: two seconds of the 70.086 Hz clock.
inline constexpr std::uint32_t overlay_frames = 140;

// The note's pixels, 0xAARRGGBB; rendered when the note changes.
extern std::array<std::uint32_t, overlay_width * overlay_height> overlay_frame;
// Counts up at every new note, so that a presenter knows when to upload.
extern std::uint32_t overlay_serial;

// Shows `text` (code page 437 bytes, cut at overlay_columns) from this
// frame on for overlay_frames frames.
void show_overlay(const char* text);

// Takes the note away at once.
void hide_overlay();

// A level as a note: the label, a bar of ten cells and the percent.
void show_level_overlay(const char* label, int percent);

// The whole factor a note is drawn at over a picture `picture_h` pixels
// high: 1 up to 959, then one more for every 480.
int overlay_scale(int picture_h);

// Whether a note is to be drawn in the frame being presented.
bool overlay_shown();

}  // namespace molverik
