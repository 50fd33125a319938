#!/usr/bin/env bash
# Records the demos of demos/ again, and their checksums, after the game's
# output has changed on purpose: tools/demos/remake.sh [TEST_BUILD_DIR]
# (default build-test, configured as ./test.sh does). Each demo is the game
# on the stand-in set with tones (the same bytes on any machine, whatever
# espeak-ng says), played by tests/demos/record_demo.cpp; the seed is the
# first from 1 on whose draws the scenario ends as it should. Then each is
# played back with --timedemo, and what it prints is its checksum. Commit
# demos/ with the change that made it necessary, and say why.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-test}")
cmake --build "$build" --target record-demo molverik make-standin-data -j4 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/standin/make-standin-data" --tones "$work/game" >/dev/null 2>&1

for scenario in whole-game story high-scores cheat timeout taps; do
  seed=1
  until "$build/tests/demos/record-demo" "$work/game" "$scenario" "$seed" "$work/$scenario.dem" 2>/dev/null; do
    status=$?
    [[ $status -eq 3 && $seed -lt 200 ]] || { echo "remake.sh: $scenario could not be recorded" >&2; exit 1; }
    seed=$((seed + 1))
  done
  "$build/src/main/molverik" --timedemo "$work/$scenario.dem" "$work/game" >"$work/$scenario.out"
  cp "$work/$scenario.dem" "$root/demos/$scenario.dem"
  grep '^checksum ' "$work/$scenario.out" >"$root/demos/$scenario.sum"
  echo "$scenario: seed $seed, $(cat "$root/demos/$scenario.sum")"
done
