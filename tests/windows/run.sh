#!/usr/bin/env bash
# The Windows checks, run by ./test.sh after the native tests: the package
# built, the program's imports and resources, the file access, saving and
# message tests and the demo reader's as Windows programs under Wine, two
# programs saving into one table at once, --version and --help, what a
# player is told at start, the repository's demos played back, then the
# unpacked zip played under Wine in Xvfb.
# Usage: tests/windows/run.sh [GAME_E2E_CHECK]   (default: the test build's)
set -euo pipefail
cd "$(dirname "$0")/../.."
check=$(realpath -m "${1:-build-test/tests/e2e/game-e2e-check}")

tools/install-packages.sh g++-mingw-w64-x86-64-posix wine wine64 zip unzip \
  xvfb xauth xdotool x11-utils imagemagick openbox >/dev/null
[[ -x $check ]] || { echo "tests/windows/run.sh: build $check first (./test.sh does)" >&2; exit 2; }

zip_file=$(./package.sh windows)
sdl=$(tools/build-sdl2.sh windows)
cmake -S . -B build-windows -DMOLVERIK_TESTS=ON -DCMAKE_PREFIX_PATH="$sdl" -DSDL2_DIR="$sdl/lib/cmake/SDL2" >/dev/null
cmake --build build-windows --target test_files test_save_data_file test_messages test_demo_file high-score-race >/dev/null

status=0
step() { echo "== $*"; }
failed() { echo "FAIL: $*" >&2; status=1; }

step "what the program needs: Windows' own DLLs, and its resources"
tests/windows/check_exe.sh build-windows/stage/molverik || failed "the program's imports or resources"

prefix=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all
# No Mono or Gecko: their installers would ask on a display.
export WINEDLLOVERRIDES='mscoree,mshtml='
# shellcheck disable=SC2317 # run by the trap below
end_wine() {
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap end_wine EXIT
step "a fresh Wine prefix"
timeout 300 env -u DISPLAY wineboot -i >/dev/null 2>&1
timeout 120 wineserver -w

for test in files/test_files files/test_save_data_file main/test_messages demos/test_demo_file; do
  step "$test.exe under Wine"
  timeout 300 env -u DISPLAY wine "build-windows/tests/$test.exe" --gtest_brief=1 || failed "$test.exe"
done

step "two programs entering one table at the same moments, 300 times, under Wine"
timeout 600 env -u DISPLAY tests/game/high_score_race_test.sh build-windows/tests/game/high-score-race.exe 300 wine \
  || failed "entries lost between two programs"
timeout 120 wineserver -w

step "a GUI program that still answers --version on its standard output"
# Into a file: Wine's services, started with the program, would hold a pipe open.
timeout 120 env -u DISPLAY wine build-windows/stage/molverik/molverik-sdl.exe --version >"$prefix/version.txt" 2>/dev/null \
  || failed "--version"
grep -q '^molverik [0-9]' "$prefix/version.txt" || failed "--version printed '$(cat "$prefix/version.txt")'"
cat "$prefix/version.txt"
timeout 120 wineserver -w

step "--help in Windows' words"
timeout 120 env -u DISPLAY wine build-windows/stage/molverik/molverik-sdl.exe -h >"$prefix/help.txt" 2>/dev/null \
  || failed "-h"
for part in 'molverik-sdl.exe' '%APPDATA%\molverik' 'Käyttö'; do
  grep -qF "$part" "$prefix/help.txt" || failed "-h does not say $part"
done
! grep -q XDG "$prefix/help.txt" || failed "-h names Linux places"
timeout 120 wineserver -w

step "the repository's demos played back as fast as it can under Wine, each to its checksum"
generator=$(dirname "$check")/../../tools/standin/make-standin-data
timeout 900 env -u DISPLAY tests/demos/play_demos.sh demos "$generator" wine build-windows/stage/molverik/molverik-sdl.exe \
  || failed "the demos under Wine"
timeout 120 wineserver -w

step "what a player is told at start: --help and a refused option without a console, a window that cannot open, a named folder"
timeout 600 tests/windows/start_messages_test.sh build-windows/stage/molverik/molverik-sdl.exe \
  || failed "the start's messages"
timeout 120 wineserver -w

step "the unpacked zip under Wine in Xvfb"
# In a mount namespace of its own where one can be made, so that it can
# mount game folders read-only as a CD would be; its polls have deadlines of
# their own, and this bounds a Wine that hangs.
namespace=()
unshare -m --propagation private true 2>/dev/null && namespace=(unshare -m --propagation private)
timeout 1800 "${namespace[@]}" tests/windows/game_test.sh "$zip_file" "$check" build-windows/screenshots \
  build-windows/standin || failed "the game under Wine"
exit $status
