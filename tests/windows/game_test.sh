#!/usr/bin/env bash
# The Windows zip as a player meets it, under Wine in a real X window:
# 1. molverik-sdl.exe alone in an empty folder named with "ä" (no data/, no
#    DLL beside it) plays the stand-in set built into it, with its icon, a
#    whole game by mouse and keys, and keeps that set's table in
#    %APPDATA%\molverik\standin; demos played back at the game's pace, and
#    one recorded there and played back under Wine and on Linux;
# 2. started with a folder named with "ä" and spaces, it plays the set there;
# 3. a read-only game folder (a read-only mount, as a CD): the entries go to
#    a folder named after it in %APPDATA%\molverik, a second game's table
#    holds the first game's entry, and a second read-only folder of the same
#    name keeps a table of its own (needs a mount namespace: run.sh);
# 4. closed by the window manager during a ride it ends with status 0 and
#    leaves the table alone;
# 5. on a desktop at 200 % (LogPixels 192) the window is 1920x1440 pixels,
#    its title menu sharp, and a click on the map lands on its spot.
# Usage: game_test.sh ZIP GAME_E2E_CHECK SHOT_DIR STANDIN_DIR
#   (WINEPREFIX: a booted prefix; STANDIN_DIR: the set the program carries)
set -euo pipefail
zip=$(realpath "$1") check=$(realpath "$2") shots=$(realpath -m "$3") set_files=$(realpath "$4") standin=''
: "${WINEPREFIX:?a Wine prefix made for this run}"
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$(dirname "$0")/../e2e/game_e2e_lib.sh"
require_tools wine winepath unzip xprop

mounted=()
end_helpers() {
  wineserver -k 2>/dev/null
  local dir
  for dir in "${mounted[@]}"; do umount "$dir" 2>/dev/null || true; done
}
appdata=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming
unzip -q "$zip" -d "$work/Omat pelit ä"
program="$work/Omat pelit ä/molverik/molverik-sdl.exe"
[[ -f $program ]] || fail "the zip lacks molverik-sdl.exe"
[[ $(cd "$work/Omat pelit ä/molverik" && find . -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ') == "./README.txt ./licenses ./molverik-sdl.exe " ]] \
  || fail "the zip holds more than the program, README.txt and licenses/"
# The pictures the screenshots are compared with: the set being played.
ln -s "$set_files" "$work/game"

# wine takes the command line in the locale's encoding: UTF-8 for the "ä".
play() { launch env LC_ALL=C.UTF-8 WINEDEBUG=-all SDL_AUDIODRIVER=dummy wine "$@"; }
windows_path() {
  # Into a file: Wine's services, started with winepath, would hold a pipe open.
  LC_ALL=C.UTF-8 WINEDEBUG=-all winepath -w "$1" >"$work/windows_path"
  cat "$work/windows_path"
}

quit_from_title_menu() {
  xdotool key q
  ended_with 0
}

# --- 1. The program alone in an empty folder: the set built into it.
alone="$work/Yksin ä"
mkdir "$alone"
cp "$program" "$alone/"
# Seeded so that the game, the hotel clicked and then Esc, enters the table.
play "$alone/molverik-sdl.exe" --seed "$(seed_for he+)"
to_title_menu
keep_shot windows_intro
# The window carries the icon from the program's resources.
# Read whole before grep, which would cut xprop off in a long icon.
icon=$(xprop -id "$wid" _NET_WM_ICON)
grep -q 'Icon ([0-9]* x [0-9]*)' <<<"$icon" || fail "the window shows no icon"
echo "the built-in set's intro, with the icon on the window"
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
xdotool key 1
ride_to_scene
ride_scene_to_score
enter_name testi
in_table "$appdata/molverik/standin/hiscore.qrd" testi || fail "testi is not in %APPDATA%\\molverik\\standin"
quit_from_title_menu
[[ $(ls -A "$alone") == molverik-sdl.exe ]] || fail "something was written beside the program: $(ls -A "$alone")"
echo "the built-in set's table is in %APPDATA%\\molverik\\standin; q: status 0"

# --- 1b. Demos at the game's pace, on the set they were recorded with (the
# stand-in set with tones for speech). The story demo plays to its end, no
# faster than its frames' time, and ends the program; the whole game's is
# stopped by Esc at its intro. Neither writes a table.
table_before=$(sha256sum <"$appdata/molverik/standin/hiscore.qrd")
demos=$(cd "$(dirname "$0")/../../demos" && pwd)
"$(dirname "$check")/../../tools/standin/make-standin-data" --tones "$work/tones" >/dev/null 2>&1
tones=$(windows_path "$work/tones")
started=$SECONDS
play "$alone/molverik-sdl.exe" --play "$(windows_path "$demos/story.dem")" "$tones"
poll 30 "the demo's intro" shows_picture ZOPPA_#1.EXE 0.97
ended_with 0 60
# No faster than its frames at 70.086 a second.
story_frames=$(sed -n 's/^checksum frames=\([0-9]*\) .*/\1/p' "$demos/story.sum")
((SECONDS - started >= story_frames * 1000 / 70086)) \
  || fail "the story demo's $story_frames frames played in $((SECONDS - started)) s, faster than the game"
play "$alone/molverik-sdl.exe" --play "$(windows_path "$demos/whole-game.dem")" "$tones"
poll 30 "the demo's intro" shows_picture ZOPPA_#1.EXE 0.97
xdotool key Escape
ended_with 0
[[ $(sha256sum <"$appdata/molverik/standin/hiscore.qrd") == "$table_before" ]] || fail "a demo played back changed the table"
[[ $(ls -A "$alone") == molverik-sdl.exe ]] || fail "a demo played back wrote beside the program: $(ls -A "$alone")"
! find "$work/tones" "$appdata/molverik" -iname 'hiscore*' ! -path "$appdata/molverik/standin/hiscore.qrd" | grep -q . \
  || fail "a demo played back wrote a table: $(find "$work/tones" "$appdata/molverik" -iname 'hiscore*')"
echo "--play: the story demo at the game's pace to its end, the whole game's stopped by Esc; the table untouched"

# Recorded under Wine from the window's own input, and played back as fast
# as it can under Wine and by the Linux build: the same frames and sound.
play "$alone/molverik-sdl.exe" --record "$(windows_path "$work/wine.dem")" --seed 7 "$tones"
to_title_menu
xdotool mousemove --window "$wid" 40 40
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
quit_from_title_menu
timeout 120 env -u DISPLAY LC_ALL=C.UTF-8 WINEDEBUG=-all wine "$alone/molverik-sdl.exe" --timedemo "$(windows_path "$work/wine.dem")" \
  "$tones" >"$work/wine_play.out" 2>"$work/wine_play.err" || fail "the demo recorded under Wine: $(cat "$work/wine_play.err")"
"$(dirname "$check")/../../src/main/molverik" --timedemo "$work/wine.dem" "$work/tones" >"$work/linux_play.out" 2>&1 \
  || fail "the Linux build refused the demo recorded under Wine: $(cat "$work/linux_play.out")"
under_wine=$(grep '^checksum ' "$work/wine_play.out" | tr -d '\r' || true)
on_linux=$(grep '^checksum ' "$work/linux_play.out" || true)
[[ $under_wine == "$on_linux" && $under_wine =~ frames=([0-9]+) ]] \
  || fail "the demo recorded under Wine played back as '$under_wine' under Wine and '$on_linux' on Linux"
# The intro alone waits 444 frames for its voices.
((BASH_REMATCH[1] > 444)) || fail "the demo recorded under Wine holds ${BASH_REMATCH[1]} frames"
echo "--record under Wine: $under_wine, the same under Wine and on Linux"

# --- 2. A folder named with "ä" and spaces, given as a Windows path.
game_dir="$work/Pelit ä/Molverik peli"
mkdir -p "$(dirname "$game_dir")"
cp -r "$set_files" "$game_dir"
play "$program" "$(windows_path "$game_dir")"
to_title_menu
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
quit_from_title_menu
echo "the game in a folder named with ä and spaces"

# --- 3. Read-only game folders.
# read_only_copy DIR: the set in DIR, mounted read-only where it lies.
read_only_copy() {
  mkdir -p "$(dirname "$1")"
  cp -r "$set_files" "$1"
  printf 'Levyn %s\r\n%s00\r\n' 1 9 2 8 3 7 4 6 5 5 6 4 >"$1/HISCORE.QRD"
  mount --bind "$1" "$1" 2>/dev/null || return 1
  mounted+=("$1")
  mount -o remount,bind,ro "$1" 2>/dev/null
}
fallbacks() { find "$appdata/molverik" -mindepth 1 -maxdepth 1 -name 'peli-*' | sort; }
first="$work/Levy ä/peli"
if ! read_only_copy "$first"; then
  echo "SKIP: read-only game folders (no mount of our own can be made here)"
else
  touch "$first/probe" 2>/dev/null && fail "the read-only mount can be written"
  before=$(cd "$first" && sha256sum -- * | sha256sum)
  # place_in NAME TABLE: the place of NAME's entry in the table.
  place_in() { tr -d '\r' <"$2" | awk -v name="$1" 'NR % 2 == 1 && $0 == name { print (NR + 1) / 2; exit }'; }
  # Games of one ride ended by Esc, seeded to enter above the sixth place:
  # the DOS game drops the sixth entry at every new one.
  above_sixth=$(seed_for e+12345)
  for name in eka toka; do
    play "$program" "$(windows_path "$first")" --seed "$above_sixth"
    to_title_menu
    xdotool key space
    poll 30 "the title menu" shows_colours "${title_menu[@]}"
    escape_into_table "$appdata/molverik/peli-*/hiscore.qrd" "$name"
    [[ $(fallbacks | wc -l) -eq 1 ]] || fail "not one folder for the table: $(fallbacks)"
    quit_from_title_menu
    [[ $name == eka ]] && eka_place=$(place_in eka "$(fallbacks)/hiscore.qrd")
  done
  table=$(fallbacks)/hiscore.qrd
  grep -aq 'Levyn 1' "$table" || fail "the folder's own table was not the one kept up"
  ((eka_place < 6)) || fail "the first entry went to place $eka_place, not above the sixth"
  grep -aq eka "$table" || fail "the second game's table lost the first game's entry"
  [[ $(cd "$first" && sha256sum -- * | sha256sum) == "$before" ]] || fail "the read-only folder changed"
  echo "read-only folder: both entries in $(basename "$(dirname "$table")"), the folder as it was"

  second="$work/Levy ä 2/peli"
  read_only_copy "$second" || fail "the second read-only mount"
  play "$program" "$(windows_path "$second")" --seed "$(seed_for e+)"
  to_title_menu
  xdotool key space
  poll 30 "the title menu" shows_colours "${title_menu[@]}"
  escape_into_table "$appdata/molverik/peli-*/hiscore.qrd" kolmas
  quit_from_title_menu
  [[ $(fallbacks | wc -l) -eq 2 ]] || fail "not two folders for two tables: $(fallbacks)"
  second_table=$(fallbacks | grep -vx "$(dirname "$table")")/hiscore.qrd
  { grep -aq kolmas "$second_table" && ! grep -aq eka "$second_table"; } || fail "the two folders share a table"
  echo "a second read-only folder named peli: a table of its own"
fi

# --- 4. The window manager's close during a ride: status 0, the table untouched.
table=$game_dir/HISCORE.QRD
printf 'Oma\r\n100\r\n' >"$table"
touch -d '2001-02-03 04:05:06' "$table"
before=$(stat -c '%s %Y' "$table")-$(sha256sum <"$table")
start_wm
play "$program" "$(windows_path "$game_dir")"
intro_to_ride_scene
close_by_window_manager
after=$(stat -c '%s %Y' "$table")-$(sha256sum <"$table")
[[ $after == "$before" ]] || fail "the high-score file changed"
[[ $(find "$game_dir" -maxdepth 1 -iname '*hiscore*' | wc -l) -eq 1 ]] || fail "a file beside the table"
echo "closed during a ride: status 0, high-score file untouched"

# --- 5. A desktop at 200 %: LogPixels 192 on a 3840x2160 screen.
stop_x
wineserver -k 2>/dev/null || true
WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wineserver -w
start_x 3840x2160x24
size_is() {
  last_seen=$(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^WIDTH/ { w = $2 } /^HEIGHT/ { h = $2 } END { print w "x" h }')
  [[ $last_seen == "$1" ]]
}
# With Windows' own renderer (Direct3D, here through Wine), as a player has
# it: SDL measures the window in the desktop's units, 960x720, and the
# picture fills its 1920x1440 pixels. Through Wine and a software GL it
# draws a few frames a second, so only the first picture is looked at.
launch env LC_ALL=C.UTF-8 WINEDEBUG=-all SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=direct3d wine "$alone/molverik-sdl.exe"
poll 20 "a window of 1920x1440 pixels" size_is 1920x1440
to_title_menu
keep_shot windows_intro_200
# Ended with every Windows process of the prefix, so that its window is gone
# before the next one is looked for. The server itself is waited for too: a
# program started while it still shuts down (slow on a loaded machine) got
# no desktop and failed to make its window.
wineserver -k
timeout 120 wineserver -w
wait "$app_pid" 2>/dev/null || true
app_pid=''
poll 20 "the window to close" eval '! xdotool search --onlyvisible --name "^MOLVERIK$" >/dev/null'
echo "200 %, Direct3D: the intro fills 1920x1440 pixels"
# SDL's software renderer would draw in units, into a corner of the pixels:
# the program opens such a window in pixels and grows it to the scale itself.
play "$alone/molverik-sdl.exe"
poll 20 "a window of 1920x1440 pixels" size_is 1920x1440
window_scale=2
# Four times the pixels of every frame: on a busy machine the game's waits,
# counted in frames, take longer.
poll_scale=4
to_title_menu
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
keep_shot windows_title_menu_200
"$check" sharp "$work/shot.png" || fail "the title menu is not sharp at 200 %"
xdotool key 1
ride_to_scene
echo "200 %, software renderer: 1920x1440 pixels, sharp, and the click on the hotel led to its ride"
