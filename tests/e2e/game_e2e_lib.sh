# Shared part of the game's end-to-end tests: the stand-in game in a real window,
# its sound recorded, screenshots and what they must show. Sourced.
# The test sets: program standin check shots (its four arguments); with
# standin empty, the test puts a game set into $work/game itself.
# shellcheck shell=bash
# Those four come from the test that sources this, and the colours are for
# its checks: neither is known when this file is read alone.
# shellcheck disable=SC2154,SC2034

# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
require_tools Xvfb xdotool /usr/bin/import

# A fresh screenshot of the window in $work/shot.png.
snap() {
  app_running || fail "the program ended early"
  # Bounded: a window that stopped answering must not hang the test.
  timeout 20 /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null
}

# shows_picture NAME.EXE SHARE: the window shows that executable's picture.
shows_picture() {
  snap || return 1
  last_seen=$("$check" picture "$work/shot.png" "$work/game/$1" "$2") || return 1
}

# shows_colours RRGGBB:MIN ... [RRGGBB:-MAX ...]: at least MIN pixels of a
# colour, or at most MAX.
shows_colours() {
  snap || return 1
  local spec colour count
  for spec in "$@"; do
    colour=${spec%%:*} count=${spec#*:}
    if [[ $count == -* ]]; then
      last_seen=$("$check" nocolour "$work/shot.png" "$colour" "${count#-}") || return 1
    else
      last_seen=$("$check" colour "$work/shot.png" "$colour" "$count") || return 1
    fi
  done
}

# keep_shot NAME: the last screenshot, into the build tree.
keep_shot() { cp "$work/shot.png" "$shots/$1.png"; }

# The text-mode colours of the screens: the title menu's box (13) and its
# title (14), the story's and the high scores' text (9), the score (10), the
# farewell (7).
magenta=FF55FF yellow=FFFF55 light_blue=5555FF light_green=55FF55 light_grey=AAAAAA
title_menu=("$magenta:1500" "$yellow:200")
# Window coordinates of the middle of a picture column or row, in a window
# of 960x720 times window_scale (2 on a desktop scaled to 200 %).
window_scale=1
window_x() { echo $((($1 * 3 + 1) * window_scale)); }
window_y() { echo $((($1 * 36 + 18) * window_scale / 10)); }

mkdir -p "$shots"
if [[ -n $standin ]]; then
  "$standin" "$work/game" >"$work/standin.log" 2>&1 || { cat "$work/standin.log"; fail "make-standin-data"; }
fi

start_x

# start_game [wm] [ARGUMENT...]: the program on the stand-in set, recording
# its sound.
start_game() {
  [[ ${1:-} == wm ]] && { start_wm; shift; }
  launch SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$program" "$work/game" "$@"
}

# The intro, its key, the title menu; then "1": the map with the pointer
# held down over the hotel, which the answer window takes as a click on it,
# and the ride scene.
to_title_menu() {
  poll 30 "the intro picture" shows_picture ZOPPA_#1.EXE 0.97
  echo "intro: $last_seen"
}

ride_to_scene() {
  poll 30 "the map" shows_picture MOLVERIK.EXE 0.95
  echo "map: $last_seen"
  # The hotel's region: mouse x 506..622, y 8..62; its middle is pixel (282, 35).
  # The game puts the pointer at (0, 0) when its first ride starts, so the
  # pointer is moved by a pixel to and fro until it shows over the hotel: the
  # white inside of the arrow at (284, 40).
  local x y jiggle=0
  x=$(window_x 282) y=$(window_y 35)
  # shellcheck disable=SC2317 # run by poll, which shellcheck does not follow
  pointer_over_hotel() {
    jiggle=$((1 - jiggle))
    xdotool mousemove --window "$wid" $((x + jiggle * window_scale)) "$y"
    snap || return 1
    last_seen=$("$check" pixel "$work/shot.png" "$(window_x 284)" "$(window_y 40)" FFFFFF)
  }
  poll 20 "the pointer over the hotel" pointer_over_hotel
  cp "$work/shot.png" "$work/map_pointer.png"
  xdotool mousedown 1
  poll 40 "the ride scene" shows_picture ZOPPA_#2.EXE 0.85
  echo "ride scene: $last_seen"
  xdotool mouseup 1
}

# From the intro to the ride scene of the first ride: a key, the title menu, "1".
intro_to_ride_scene() {
  to_title_menu
  xdotool key space
  poll 30 "the title menu" shows_colours "${title_menu[@]}"
  xdotool key 1
  ride_to_scene
}

# seed_for GAME...: the seed under which one run plays its games as planned
# (see game-e2e-check seed: "he+" clicks the hotel, then Esc, and enters the
# table); a test passes it with --seed, so that no test waits for the draws.
seed_for() { "$check" seed "$@" || fail "no seed for the games $*"; }

# From the ride scene to the score: a key for the verdict, Esc in the next
# answer window.
ride_scene_to_score() {
  xdotool key space
  poll 40 "the map after the verdict" shows_picture MOLVERIK.EXE 0.95
  xdotool key Escape
  poll 40 "the score screen" shows_colours "$light_green:100"
}

# From the score of a game seeded to enter the table: NAME (or "testi") and
# Enter, the table, a key, the title menu.
enter_name() {
  xdotool type --delay 40 "${1:-testi}"
  xdotool key Return
  poll 40 "the table after the entry" shows_colours "$light_blue:1000" "$magenta:-50" "$yellow:-50"
  xdotool key space
  poll 40 "the title menu after the game" shows_colours "${title_menu[@]}"
}

# in_table TABLES NAME: NAME is in a file that TABLES (a path, or a pattern
# without blanks) names.
in_table() {
  local file
  for file in $1; do grep -aq "$2" "$file" 2>/dev/null && return 0; done
  return 1
}

# escape_into_table TABLES NAME: from the title menu a game of one ride
# ended by Esc in its answer window, seeded to enter the table ("e+"), and
# NAME written into a file that TABLES names.
escape_into_table() {
  xdotool key 1
  poll 40 "the map" shows_picture MOLVERIK.EXE 0.95
  xdotool key Escape
  poll 40 "the score screen" shows_colours "$light_green:100"
  enter_name "$2"
  in_table "$1" "$2" || fail "$2 is not in $1"
  echo "$2 in the table"
}
