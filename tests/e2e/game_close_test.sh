#!/usr/bin/env bash
# Closing the window the way a window manager does (WM_DELETE_WINDOW, by
# openbox on Alt+F4) in the middle of a ride ends the program at once with
# status 0, and the high-score file stays as it was.
# Usage: game_close_test.sh MOLVERIK MAKE_STANDIN_DATA GAME_E2E_CHECK SHOT_DIR
set -euo pipefail
program=$(realpath "$1") standin=$(realpath "$2") check=$(realpath "$3") shots=$(realpath -m "$4")
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$(dirname "$0")/game_e2e_lib.sh"

# A high-score file as the DOS game wrote it, in lower case on purpose.
printf 'Ensimm\x84inen\r\n900\r\nToinen\r\n800\r\nKolmas\r\n700\r\nNelj\x84s\r\n600\r\nViides\r\n500\r\nKuudes\r\n400\r\n\x1a' \
  >"$work/game/hiscore.qrd"
touch -d '2001-02-03 04:05:06' "$work/game/hiscore.qrd"
before=$(stat -c '%s %Y' "$work/game/hiscore.qrd")-$(sha256sum <"$work/game/hiscore.qrd")

start_game wm
intro_to_ride_scene

close_by_window_manager
echo "closed by the window manager during the ride: status 0"

after=$(stat -c '%s %Y' "$work/game/hiscore.qrd")-$(sha256sum <"$work/game/hiscore.qrd")
[[ $after == "$before" ]] || fail "the high-score file changed"
files=$(find "$work/game" -maxdepth 1 -iname 'hiscore*' | wc -l)
((files == 1)) || fail "$files high-score files after the close"
echo "high-score file untouched"
