#!/usr/bin/env bash
# The project's benchmark of the emulated PC and its renderer: the whole-game
# demo played with --timedemo, natively, as the Windows program under Wine,
# and as the browser build's program in Node (the page's own wasm, run by
# V8 as in Chromium). Each is played RUNS times; the median's frames a second
# is printed, also as a multiple of the game's 70.086. A benchmark, not a
# test: it prints what it measured and judges nothing.
# Usage: bench/timedemo.sh [RUNS]   (default 9)
# Release builds in build-bench/native and build-bench/windows, the browser
# build in build-web/; a second run reuses what is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}
bench=$root/build-bench
demo=$root/demos/whole-game.dem

"$root/tools/install-packages.sh" build-essential cmake ninja-build libsdl2-dev espeak-ng emscripten \
  g++-mingw-w64-x86-64-posix wine wine64 >&2

[[ -f $bench/native/CMakeCache.txt ]] || cmake -S "$root" -B "$bench/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$bench/native" --target molverik make-standin-data -j4 >&2

sdl=$("$root/tools/build-sdl2.sh" windows)
[[ -f $bench/windows/CMakeCache.txt ]] || cmake -S "$root" -B "$bench/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$sdl" \
  -DSDL2_DIR="$sdl/lib/cmake/SDL2" >&2
cmake --build "$bench/windows" --target molverik -j4 >&2

sdl=$("$root/tools/build-sdl2.sh" web)
export NODE_PATH=/usr/share/nodejs
# Configured each time, as tools/build-web.sh does: the folder may hold an
# SDL build from before.
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL2_DIR="$sdl/lib/cmake/SDL2" >&2
cmake --build "$root/build-web" --target molverik-timedemo -j4 >&2

work=$(mktemp -d)
prefix=$work/wine
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$bench/native/tools/standin/make-standin-data" --tones "$work/game" >/dev/null 2>&1
timeout 300 env -u DISPLAY wineboot -i >/dev/null 2>&1 || true

# measure NAME PROGRAM [ARGS...]: the median frames a second of RUNS timedemos.
measure() {
  local name=$1 i
  shift
  for ((i = 0; i < runs; i++)); do
    "$@" --timedemo "$demo" "$work/game" >"$work/out" 2>/dev/null </dev/null
    sed -n 's/^timedemo: .*, \([0-9.]*\) frames a second.*/\1/p' "$work/out" | tr -d '\r'
  done | sort -g | awk -v name="$name" -v runs="$runs" '{ v[NR] = $1 } END {
      if (NR != runs) { printf "%s: %d of %d runs measured\n", name, NR, runs > "/dev/stderr"; exit 1 }
      m = v[int((NR + 1) / 2)]
      printf "%-8s %10.1f frames a second = %6.1f x 70.086 (median of %d)\n", name, m, m / 70.086, NR }'
}
echo "whole-game demo: $(grep -o 'frames=[0-9]*' "$root/demos/whole-game.sum")"
measure native "$bench/native/src/main/molverik"
measure wine env -u DISPLAY wine "$bench/windows/src/main/molverik-sdl.exe"
measure node node "$root/build-web/src/demo/molverik-timedemo.js"
