#!/usr/bin/env bash
# The desktop program's window at 1280x720 and 1920x1080 on the stand-in set:
# the intro, the title menu and the map, for the browser's pictures to be
# compared with. Usage: desktop_shots.sh MOLVERIK MAKE_STANDIN_DATA GAME_E2E_CHECK OUT_DIR
# Writes OUT_DIR/{intro,menu,map}-WxH.png.
set -euo pipefail
program=$(realpath "$1") standin=$(realpath "$2") check=$(realpath "$3") shots=$(realpath -m "$4")
xvfb_screen=1920x1200x24
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$(dirname "$0")/../e2e/game_e2e_lib.sh"

sizes=(1280x720 1920x1080)
# size W H: the window resized, and the screen drawn again at that size.
size() {
  xdotool windowmove "$wid" 0 0 windowsize "$wid" "$1" "$2"
  window_is() {
    snap || return 1
    local got
    got=$(/usr/bin/identify -format '%wx%h' "$work/shot.png")
    last_seen="a window of $got"
    [[ $got == "$1x$2" ]]
  }
  poll 10 "a window of $1x$2" window_is "$1" "$2"
}
# shoot NAME CHECK...: at each size, the screen once CHECK holds.
shoot() {
  local name=$1
  shift
  for s in "${sizes[@]}"; do
    size "${s%x*}" "${s#*x}"
    poll 20 "the $name at $s" "$@"
    keep_shot "$name-$s"
  done
}

start_game
to_title_menu
shoot intro shows_picture ZOPPA_#1.EXE 0.97
size 960 720
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
shoot menu shows_colours "${title_menu[@]}"
size 960 720
xdotool key 1
poll 30 "the map" shows_picture MOLVERIK.EXE 0.95
shoot map shows_picture MOLVERIK.EXE 0.95
echo "desktop shots in $shots"
