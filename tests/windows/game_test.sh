#!/usr/bin/env bash
# The Windows zip unpacked into a folder named with "ä" and spaces, under
# Wine in a real X window: started with no argument it plays the stand-in
# set from data/ beside it, a game that enters the table writes hiscore.qrd
# there, and "q" ends it with status 0; without data/ it reports the missing
# game on standard error and in a message box; started with a folder named
# with "ä" and spaces it plays the set there; closed by the window manager
# during a ride it ends with status 0 and leaves the high-score file alone.
# Usage: game_test.sh ZIP GAME_E2E_CHECK SHOT_DIR   (WINEPREFIX: a booted prefix)
set -euo pipefail
zip=$(realpath "$1") check=$(realpath "$2") shots=$(realpath -m "$3") standin=''
: "${WINEPREFIX:?a Wine prefix made for this run}"
source "$(dirname "$0")/../e2e/game_e2e_lib.sh"
require_tools wine unzip xprop

end_helpers() { wineserver -k 2>/dev/null; }
unzip -q "$zip" -d "$work/Omat pelit ä"
program_dir="$work/Omat pelit ä/molverik"
program=$program_dir/molverik-sdl.exe
[[ -f $program && -f $program_dir/SDL2.dll && -f $program_dir/data/MOLVERIK.EXE ]] || fail "the zip lacks the program, SDL2.dll or data/"
# The pictures the screenshots are compared with: the set being played.
ln -s "$program_dir/data" "$work/game"

# wine takes the command line in the locale's encoding: UTF-8 for the "ä".
play() { launch env LC_ALL=C.UTF-8 WINEDEBUG=-all SDL_AUDIODRIVER=dummy wine "$program" "$@"; }

ended_with() {
  poll 20 "the program to end" eval '! app_running'
  local status=0
  wait "$app_pid" || status=$?
  app_pid=''
  [[ $status -eq $1 ]] || fail "the program ended with status $status, not $1"
}

# --- 1. No argument: the stand-in set from data/, played until a game enters the table.
play
to_title_menu
keep_shot windows_intro
# The window carries the icon from the program's resources.
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon ([0-9]* x [0-9]*)' || fail "the window shows no icon"
echo "icon on the window"
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"

# Half the games enter the table, by the game's own draw: play until one has.
table_written() { grep -aq 'testi' "$program_dir/data/hiscore.qrd" 2>/dev/null; }
games=0
until table_written; do
  ((games < 12)) || fail "no game of $games entered the table"
  games=$((games + 1))
  xdotool key 1
  ride_to_scene
  end_game_from_ride_scene
  echo "game $games over"
done
[[ $(find "$program_dir/data" -maxdepth 1 -iname 'hiscore*' | wc -l) -eq 1 ]] || fail "more than the table beside the game"
echo "hiscore.qrd written beside the game files after $games game(s)"
xdotool key q
ended_with 0
echo "q: status 0"

# --- 2. No game anywhere: the message on standard error and in a message box.
game_dir="$work/Pelit ä/Molverik peli"
mkdir -p "$(dirname "$game_dir")"
mv "$program_dir/data" "$game_dir"
ln -sfn "$game_dir" "$work/game"
play
poll 10 "the message on standard error" grep -q 'Original MOLVERIK game files not found.' "$work/app.log"
dismissed() {
  xdotool windowfocus "$wid" key Return 2>/dev/null || true
  sleep 0.2
  ! app_running
}
poll 20 "the message box to be dismissed" dismissed
ended_with 1
echo "no game: the message on standard error and in a message box, status 1"

# --- 3. The folder with "ä" and spaces given as a Windows path.
# Into a file: Wine's services, started with winepath, would hold a pipe open.
LC_ALL=C.UTF-8 WINEDEBUG=-all winepath -w "$game_dir" >"$work/windows_path"
play "$(cat "$work/windows_path")"
to_title_menu
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
xdotool key q
ended_with 0
echo "the game in a folder named with ä and spaces"

# --- 4. The window manager's close during a ride: status 0, the table untouched.
mv "$game_dir" "$program_dir/data"
ln -sfn "$program_dir/data" "$work/game"
table=$program_dir/data/hiscore.qrd
touch -d '2001-02-03 04:05:06' "$table"
before=$(stat -c '%s %Y' "$table")-$(sha256sum <"$table")
start_wm
play
intro_to_ride_scene
close_by_window_manager
after=$(stat -c '%s %Y' "$table")-$(sha256sum <"$table")
[[ $after == "$before" ]] || fail "the high-score file changed"
[[ $(find "$program_dir/data" -maxdepth 1 -iname '*hiscore*' | wc -l) -eq 1 ]] || fail "a file beside the table"
echo "closed during a ride: status 0, high-score file untouched"
