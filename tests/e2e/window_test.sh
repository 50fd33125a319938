#!/usr/bin/env bash
# The display in a real X window: size and title, the first frame, the letterbox
# after a resize, fullscreen by F11 and Alt+Enter, and closing by the window manager.
# Usage: window_test.sh PROGRAM [ARGUMENTS...]
# PROGRAM opens the display titled "MOLVERIK" and reads keys: "g" shows a mode 19
# screen with a blue left half and a red right half.
set -euo pipefail

program=$1
shift
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "$0")/x_session.sh"
require_tools Xvfb openbox xdotool xprop /usr/bin/import /usr/bin/convert

window_size() {
  xdotool getwindowgeometry --shell "$wid" | awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w "x" h }'
}
size_is() {
  last_seen=$(window_size)
  [[ $last_seen == "$1" ]]
}

# shows X Y R,G,B [X Y R,G,B ...]: a fresh screenshot of the window has these pixels.
shows() {
  local format='' expected=()
  while (($#)); do
    format+="%[fx:round(255*p{$1,$2}.r)],%[fx:round(255*p{$1,$2}.g)],%[fx:round(255*p{$1,$2}.b)] "
    expected+=("$3")
    shift 3
  done
  /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null || return 1
  last_seen=$(/usr/bin/convert "$work/shot.png" -format "$format" info: 2>/dev/null) || return 1
  last_seen=${last_seen% }
  [[ $last_seen == "${expected[*]}" ]]
}

black=0,0,0 grey=170,170,170 blue=0,0,170 red=170,0,0

start_x
start_wm
launch SDL_AUDIODRIVER=dummy "$program" "$@"
[[ $(xdotool getwindowname "$wid") == MOLVERIK ]] || fail "window title"
poll 10 "a 960x720 window" size_is 960x720
echo "window $wid: MOLVERIK, 960x720"

# The blank text screen; the cursor blinks in scan lines 13 and 14 of the top-left cell.
poll 10 "the cursor at the top-left of a blank text screen" \
  shows 5 25 $grey 5 10 $black 20 25 $black 480 360 $black 955 715 $black
echo "blank text screen with the cursor at the top-left"

xdotool windowactivate --sync "$wid"
xdotool key g
poll 10 "the mode 19 screen" shows 100 360 $blue 800 360 $red

xdotool windowsize --sync "$wid" 1280 720
poll 10 "a 1280x720 window" size_is 1280x720
poll 10 "black bars beside the picture at 1280x720" \
  shows 5 360 $black 155 360 $black 165 360 $blue 1110 360 $red 1125 360 $black 1275 5 $black
echo "1280x720 with black bars"

for keys in F11 alt+Return; do
  xdotool windowactivate --sync "$wid"
  xdotool key "$keys"
  poll 10 "fullscreen after $keys" size_is 1280x1024
  # 1280x960 at 32 from the top: bars above and below now.
  poll 10 "the letterbox in fullscreen" shows 640 10 $black 300 500 $blue 1000 500 $red 640 1015 $black
  xdotool key "$keys"
  poll 10 "a window again after $keys" size_is 1280x720
  echo "$keys: fullscreen and back"
done

# The window manager's close (WM_DELETE_WINDOW) ends the program with status 0.
close_by_window_manager
echo "closed by the window manager: status 0"
