#!/usr/bin/env bash
# The whole game in a real window on the stand-in set: intro with speech, title
# menu, story, high scores, one ride, Esc to the score, a name into the table,
# back to the menu, quit.
# Usage: game_play_test.sh MOLVERIK MAKE_STANDIN_DATA GAME_E2E_CHECK SHOT_DIR
set -euo pipefail
program=$(realpath "$1") standin=$(realpath "$2") check=$(realpath "$3") shots=$(realpath -m "$4")
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$(dirname "$0")/game_e2e_lib.sh"

# Seeded so that the game, the hotel clicked and then Esc, enters the table.
start_game --seed "$(seed_for he+)"
to_title_menu
keep_shot intro
# The taxi on the window, for the title bar, the task bar and Alt+Tab.
# Read whole before grep: grep stops at its match, and xprop, cut off in a
# long icon, would fail the pipe.
icon=$(xprop -id "$wid" _NET_WM_ICON)
grep -q 'Icon (64 x 64)' <<<"$icon" || fail "no taxi icon on the window"

# The intro's two lines of speech are in the recording, as the mixer plays 1.PUH.
audio_long_enough() { (($(stat -c %s "$work/audio.raw") > 4 * 22095 * 2)); }
poll 30 "four seconds of recorded audio" audio_long_enough
"$check" speech "$work/audio.raw" "$work/game/1.PUH" 380 || fail "no speech of 1.PUH in the recording"

xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
keep_shot title_menu
echo "title menu"

xdotool key 2
poll 20 "the story page" shows_colours "$light_blue:5000" "$magenta:-50"
xdotool key space
poll 20 "the title menu after the story" shows_colours "${title_menu[@]}"
echo "story, and back"

xdotool key 3
poll 20 "the high-score table" shows_colours "$light_blue:1000" "$magenta:-50" "$yellow:-50"
xdotool key space
poll 20 "the title menu after the high scores" shows_colours "${title_menu[@]}"
echo "high scores, and back"

xdotool key 1
ride_to_scene
keep_shot ride_scene
# The map as it was before the click, with the pointer over the hotel.
cp "$work/map_pointer.png" "$shots/map_ride.png"

# A key ends the scene; the verdict, then the map again for the next ride.
# Esc in its answer window ends the game: the score in light green.
ride_scene_to_score
echo "verdict, the map again, Esc: the score screen"
# The name and Enter: the table, written into the game's folder, and a key.
enter_name testi
in_table "$work/game/[Hh][Ii][Ss][Cc][Oo][Rr][Ee].[Qq][Rr][Dd]" testi || fail "testi is not in the game folder's table"
echo "testi in the table, and the title menu after the game"

# "q": the farewell line in light grey on an otherwise empty screen for two
# seconds, then the end.
xdotool key q
poll 10 "the farewell" shows_colours "$light_grey:300" "$magenta:-50" "$yellow:-50" "$light_blue:-50"
echo "farewell"
poll 20 "the program to end after the farewell" eval '! app_running'
status=0
wait "$app_pid" || status=$?
app_pid=''
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "ended with status 0"
