#!/usr/bin/env bash
# A demo recorded in a real window from real keys, typed text and a mouse
# click plays back to the game's end; one whose program was killed plays up
# to its last whole frame and says it was cut; and --play stops at Esc.
# Usage: record_test.sh MOLVERIK MAKE_STANDIN_DATA GAME_E2E_CHECK SHOT_DIR
set -euo pipefail
program=$(realpath "$1") standin=$(realpath "$2") check=$(realpath "$3") shots=$(realpath -m "$4")
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$(dirname "$0")/../e2e/game_e2e_lib.sh"

# A ride answered by a click, the game ended with Esc and a name, then "4".
launch SDL_AUDIODRIVER=dummy "$program" --record "$work/whole.dem" --seed "$(seed_for he+)" "$work/game"
intro_to_ride_scene
ride_scene_to_score
enter_name demo
xdotool key 4
ended_with 0

"$program" --timedemo "$work/whole.dem" "$work/game" >"$work/whole.out" 2>"$work/whole.err" \
  || fail "the demo did not play back to its end: $(cat "$work/whole.err")"
frames=$(sed -n 's/^checksum frames=\([0-9]*\) .*/\1/p' "$work/whole.out")
((frames > 300)) || fail "the demo played $frames frames"
echo "recorded and played back: $(head -n1 "$work/whole.out")"

# Killed at the title menu: what was flushed plays, and the cut is named.
launch SDL_AUDIODRIVER=dummy "$program" --record "$work/killed.dem" "$work/game"
to_title_menu
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=''
status=0
"$program" --timedemo "$work/killed.dem" "$work/game" >"$work/killed.out" 2>"$work/killed.err" || status=$?
((status == 1)) || fail "the killed demo ended with status $status"
grep -q '^molverik: the demo .* is cut short: it ends after frame [1-9]' "$work/killed.err" \
  || fail "the killed demo said '$(cat "$work/killed.err")'"
echo "killed: $(cat "$work/killed.err")"

# --play at the game's pace, stopped by Esc long before its end.
launch SDL_AUDIODRIVER=dummy "$program" --play "$work/whole.dem" "$work/game"
poll 30 "the intro picture" shows_picture ZOPPA_#1.EXE 0.97
xdotool key Escape
ended_with 0 10
echo "--play stopped at Esc"
