# Shared part of the game's end-to-end tests: an X server of its own, the stand-in
# game, the program with its audio recorded, screenshots and polling. Sourced.
# The test sets: program standin check shots (its four arguments).

for tool in Xvfb xdotool /usr/bin/import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid='' wm_pid='' app_pid='' wid=''
cleanup() {
  local pid
  [[ -n $wid ]] && xdotool mouseup 1 2>/dev/null || true
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [[ -n $pid ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/app.log ]] && { echo "--- program output:" >&2; cat "$work/app.log" >&2; }
  exit 1
}

# poll SECONDS WHAT COMMAND...: retry COMMAND until it succeeds.
poll() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what (last seen: ${last_seen:-nothing})"
    sleep 0.1
  done
}

app_running() { kill -0 "$app_pid" 2>/dev/null; }

# A fresh screenshot of the window in $work/shot.png.
snap() {
  app_running || fail "the program ended early"
  /usr/bin/import -window "$wid" "$work/shot.png" 2>/dev/null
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
# Window coordinates of the middle of a picture column or row, at 960x720.
window_x() { echo $(($1 * 3 + 1)); }
window_y() { echo $((($1 * 36 + 18) / 10)); }

mkdir -p "$shots"
"$standin" "$work/game" >"$work/standin.log" 2>&1 || { cat "$work/standin.log"; fail "make-standin-data"; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
poll 10 "Xvfb" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

# start_game [WM]: the program on the stand-in set, recording its sound.
start_game() {
  if [[ ${1:-} == wm ]]; then
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    poll 10 "openbox" wm_ready
  fi
  # In a sanitizer build, the session bus connection that SDL opens through
  # libdbus stays allocated at exit: that library's, not ours.
  printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
  (cd "$work" && exec env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$program" "$work/game") >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^MOLVERIK$' | head -n1) || true
  [[ -n $wid ]] || { app_running && fail "no window titled MOLVERIK"; } || fail "the program ended before its window showed"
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
  pointer_over_hotel() {
    jiggle=$((1 - jiggle))
    xdotool mousemove --window "$wid" $((x + jiggle)) "$y"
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
