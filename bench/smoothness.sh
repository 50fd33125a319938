#!/usr/bin/env bash
# How smooth and how light the game runs, this tree beside an older commit, in
# one run: the browser build's frames and sound on an emulated phone slowed
# 1x, 4x and 6x in three scenes, then the desktop program's frame clock and
# CPU under Xvfb beside a bare SDL present loop. A benchmark, not a test: it
# prints what it measured and judges nothing.
# Usage: bench/smoothness.sh OLD_COMMIT
# Both trees are built in build-bench/ (the older one from `git archive`, with
# this tree's frame-pacing tool, so both clocks are measured alike); a second
# run reuses what is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
old_commit=$(git -C "$root" rev-parse --verify "${1:?usage: $0 OLD_COMMIT}^{commit}")
bench=$root/build-bench
old=$bench/old-${old_commit:0:12}
seconds=10

"$root/tools/install-packages.sh" build-essential cmake ninja-build libsdl2-dev libgtest-dev chromium \
  xvfb xauth xdotool imagemagick espeak-ng time >&2

# release_build TREE DIR TARGET...: a Release build of the tree in DIR.
release_build() {
  local tree=$1 dir=$2
  shift 2
  [[ -f $dir/CMakeCache.txt ]] || cmake -S "$tree" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOLVERIK_TESTS=ON >&2
  cmake --build "$dir" --target "$@" >&2
}

if [[ ! -f $old/tree/CMakeLists.txt ]]; then
  rm -rf "$old"
  mkdir -p "$old/tree"
  git -C "$root" archive "$old_commit" | tar -x -C "$old/tree"
fi
cp "$root/tools/frame_pacing/frame_pacing.cpp" "$old/tree/tools/frame_pacing/frame_pacing.cpp"
# Trees from before the one platform header declared the same functions in
# three; the tool then finds them through a header of that name.
if [[ ! -f $old/tree/src/pc/platform.h ]]; then
  printf '%s\n' '#pragma once' '#include "pc/display.h"' '#include "pc/events.h"' '#include "pc/frame_clock.h"' \
    >"$old/tree/src/pc/platform.h"
fi
release_build "$old/tree" "$old/native" molverik frame-pacing make-standin-data make-icon
old_site=$("$old/tree/tools/build-web.sh" "$old/native")
release_build "$root" "$bench/native" molverik frame-pacing make-standin-data make-icon game-e2e-check
new_site=$("$root/tools/build-web.sh" "$bench/native")
checker=$bench/native/tests/e2e/game-e2e-check
standin=$bench/native/tools/standin/make-standin-data

echo "== the browser: $old_commit (before) and this tree (after)"
(
  cd "$root/tests/web"
  [[ -f node_modules/.package-lock.json ]] || npm ci --no-audit --no-fund >&2
  MEASURE=phone node measure.mjs "$checker" "before=$old_site" "after=$new_site"
)

echo
echo "== the desktop under Xvfb, SDL's software renderer, $seconds s each"
work=$(mktemp -d)
xvfb_pid=''
trap '[[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
until [[ -s $work/display ]]; do sleep 0.1; done
# pacing NAME BUILD SCENE: frames and CPU of the frame clock in one scene.
pacing() {
  DISPLAY=":$(head -n1 "$work/display")" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    "$2/tools/frame_pacing/frame-pacing" "$seconds" "$3" |
    awk -v who="$1" -v scene="$3" '/^frames:/ { f = $2 } /^worst period:/ { w = $3 } /^cpu:/ { c = $2 }
      END { printf "  %-8s %-7s %4d frames, worst period %7.3f ms, CPU %s of a core\n", scene, who, f, w, c }'
}
for scene in text graphics moving bare; do
  pacing before "$old/native" "$scene"
  pacing after "$bench/native" "$scene"
done
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=''
# The program itself on the stand-in set: its CPU in the title menu, on the
# map and in the ride scene.
for who in before after; do
  build=$old/native
  [[ $who == after ]] && build=$bench/native
  echo "  the program, $who:"
  "$root/tests/e2e/game_measure.sh" "$build/src/main/molverik" "$standin" "$checker" "$seconds" |
    grep -E '^CPU' | sed 's/^/    /'
done
