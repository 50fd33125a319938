#!/usr/bin/env bash
# Figures of the Windows package under Wine in Xvfb: the zip's size, the
# program's size, the time from starting the unpacked program to its first
# picture on screen (the intro), and the frames a Windows build of
# frame-pacing presents in 10 s on a text screen like the title menu. Not a
# test: run it by hand on an idle machine after tests/windows/run.sh has
# built everything. ZIP: another package to measure (an older one, say).
# Usage: tests/windows/measure.sh [GAME_E2E_CHECK [ZIP]]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
zip=$(realpath "${2:-$root/packages/molverik-$(tools/version.sh)-windows-x64.zip}") pacing=$root/build-windows/tools/frame_pacing/frame-pacing.exe
check=$(realpath -m "${1:-build-test/tests/e2e/game-e2e-check}") shots=$(mktemp -d) standin=''
[[ -f $zip && -x $check ]] || { echo "build first: ./package.sh windows, and $check" >&2; exit 2; }
cmake --build build-windows --target frame-pacing >/dev/null
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
end_helpers() { wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX" "$shots"; }
# shellcheck source=tests/e2e/game_e2e_lib.sh
source tests/e2e/game_e2e_lib.sh
env -u DISPLAY wineboot -i >/dev/null 2>&1
wineserver -w

echo "zip: $(stat -c %s "$zip") bytes"
unzip -q "$zip" -d "$work"
echo "molverik-sdl.exe: $(stat -c %s "$work/molverik/molverik-sdl.exe") bytes"
# The set it plays: data/ in an older package, else the one built into it.
if [[ -d $work/molverik/data ]]; then
  ln -s "$work/molverik/data" "$work/game"
else
  ln -s "$root/build-windows/standin" "$work/game"
fi
intro_shown() { "$check" picture <(/usr/bin/import -window "$wid" png:- 2>/dev/null) "$work/game/ZOPPA_#1.EXE" 0.97 >/dev/null 2>&1; }
for start in "without a Wine server running" "with the Wine server up"; do
  start_ns=$(date +%s%N)
  launch env SDL_AUDIODRIVER=dummy wine "$work/molverik/molverik-sdl.exe"
  until intro_shown; do app_running || fail "the program ended early"; done
  awk -v ns=$(($(date +%s%N) - start_ns)) -v how="$start" 'BEGIN { printf "start to the intro on screen, %s: %.2f s\n", how, ns / 1e9 }'
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=''
  [[ $start == with* ]] || wineserver -w
done

cp "$pacing" "$work/molverik/"
(cd "$work/molverik" && env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy wine ./frame-pacing.exe 10 text) 2>/dev/null
