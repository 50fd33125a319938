#!/usr/bin/env bash
# The first window on screens of other sizes and densities: on a 1280x720
# screen it fits, title bar and all, as the largest 4:3 window that does; on
# a screen of 192 dpi, or a desktop whose Xft.dpi says 200 %, it opens at
# twice the size; and it carries the taxi icon in _NET_WM_ICON.
# Usage: window_fit_test.sh PROGRAM   (display_demo: opens the display titled "MOLVERIK")
set -euo pipefail
program=$1
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "$0")/x_session.sh"
require_tools Xvfb openbox xdotool xprop xwininfo xrdb

# WIDTHxHEIGHT of the window's inside, and of the frame around it.
window_size() {
  xdotool getwindowgeometry --shell "$wid" | awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w "x" h }'
}
size_is() {
  last_seen=$(window_size)
  [[ $last_seen == "$1" ]]
}

# --- A 1280x720 screen with a window manager: the frame fits on the screen.
start_x 1280x720x24
start_wm
launch SDL_AUDIODRIVER=dummy "$program"
framed() {
  last_seen=$(xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null)
  [[ $last_seen == *=* ]]
}
poll 10 "the window manager's frame" framed
fits() {
  local left right top bottom x y w h
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //')"
  # The window's own place on the screen (xdotool counts a frame's offset twice).
  read -r x y w h <<<"$(xwininfo -id "$wid" | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
    /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x, y, w, h }')"
  last_seen="${w}x${h} at $x,$y, frame $left $right $top $bottom"
  ((x - left >= 0 && y - top >= 0 && x + w + right <= 1280 && y + h + bottom <= 720)) && ((w * 3 == h * 4))
}
poll 10 "a 4:3 window that fits the 1280x720 screen, frame included" fits
echo "1280x720 with a window manager: $last_seen"
icon=$(xprop -id "$wid" _NET_WM_ICON)
for size in "64 x 64" "32 x 32"; do
  grep -q "Icon ($size)" <<<"$icon" || fail "no $size icon in _NET_WM_ICON"
done
echo "_NET_WM_ICON holds the taxi at 64 and 32 pixels"
stop_x

# --- A screen of 192 dpi: twice the size.
start_x 3840x2160x24 -dpi 192
launch SDL_AUDIODRIVER=dummy "$program"
poll 10 "a 1920x1440 window at 192 dpi" size_is 1920x1440
echo "192 dpi: $last_seen"
stop_x

# --- The desktop's own setting: Xft.dpi 192 on a screen of 96 dpi.
# -noreset: the server would forget the setting when xrdb, its only client, leaves.
start_x 3840x2160x24 -dpi 96 -noreset
echo 'Xft.dpi: 192' | xrdb -nocpp -merge
launch SDL_AUDIODRIVER=dummy "$program"
poll 10 "a 1920x1440 window at Xft.dpi 192" size_is 1920x1440
echo "Xft.dpi 192: $last_seen"
stop_x

# --- And at 96 dpi with nothing said: the game's own 960x720.
start_x 3840x2160x24 -dpi 96
launch SDL_AUDIODRIVER=dummy "$program"
poll 10 "a 960x720 window at 96 dpi" size_is 960x720
echo "96 dpi: $last_seen"
