#!/usr/bin/env bash
# Figures of the real program on the stand-in set under Xvfb: the time from the
# start to the first frame on screen (the intro picture), the CPU share in the
# title menu, on the map during a ride and in the ride scene, and the peak
# resident memory. Not a test: run it by hand on a Release build.
# Usage: game_measure.sh MOLVERIK MAKE_STANDIN_DATA GAME_E2E_CHECK [SECONDS]
set -euo pipefail
program=$(realpath "$1") standin=$(realpath "$2") check=$(realpath "$3") shots=$(mktemp -d)
seconds=${4:-10}
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$(dirname "$0")/game_e2e_lib.sh"
command -v /usr/bin/time >/dev/null || { echo "SKIP: /usr/bin/time is not installed"; exit 77; }
# The sanitizers' own bookkeeping would be counted too.
[[ $(nm -C "$program" 2>/dev/null | grep -c __asan_init) -eq 0 ]] || echo "note: $program has sanitizers built in"

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
# cpu_share WHAT: the process's CPU time over $seconds of wall time, in percent.
cpu_share() {
  local t0 c0 t1 c1
  t0=$(date +%s%N) c0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(date +%s%N) c1=$(cpu_ticks)
  awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) -v what="$1" \
    'BEGIN { printf "CPU %s: %.1f%% of one core\n", what, 100 * c / hz / (ns / 1e9) }'
}

start_ns=$(date +%s%N)
launch SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  /usr/bin/time -v -o "$work/time.txt" "$program" "$work/game" --seed "$(seed_for he+)"
until "$check" picture <(/usr/bin/import -window "$wid" png:- 2>/dev/null) "$work/game/ZOPPA_#1.EXE" 0.97 \
  >/dev/null 2>&1; do
  app_running || fail "the program ended early"
done
first_ns=$(date +%s%N)
awk -v ns=$((first_ns - start_ns)) 'BEGIN { printf "start to the intro on screen: %.2f s\n", ns / 1e9 }'
game_pid=$(pgrep -P "$app_pid" -f "$program" | head -n1)
game_pid=${game_pid:-$(pgrep -P "$(pgrep -P "$app_pid" | head -n1)" | head -n1)}
[[ -n $game_pid ]] || fail "no game process under /usr/bin/time"

xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
cpu_share "in the title menu"

xdotool key 1
poll 30 "the map" shows_picture MOLVERIK.EXE 0.95
cpu_share "on the map during a ride (voices, answer window)"
x=$(window_x 282) y=$(window_y 35)
xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
poll 40 "the ride scene" shows_picture ZOPPA_#2.EXE 0.85
xdotool mouseup 1
cpu_share "in the ride scene"

ride_scene_to_score
enter_name
xdotool key q
poll 20 "the program to end" eval '! app_running'
wait "$app_pid" || true
app_pid=''
grep -E 'Maximum resident set size' "$work/time.txt"
rm -rf "$shots"
