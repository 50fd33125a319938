#!/usr/bin/env bash
# Plays every demo of DEMO_DIR back with --timedemo and compares what the
# program prints with the checksum beside the demo: the same game, frame for
# frame and sample for sample, on any build.
# Usage: play_demos.sh DEMO_DIR MAKE_STANDIN_DATA PROGRAM [ARGS...]
# PROGRAM [ARGS...] is how the build runs: the native molverik, "wine
# molverik-sdl.exe", or "node molverik-timedemo.js".
set -euo pipefail
demos=$1
generator=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The set the demos were recorded on (tools/demos/remake.sh).
"$generator" --tones "$work/game" >/dev/null 2>&1

status=0
for demo in "$demos"/*.dem; do
  name=$(basename "$demo" .dem)
  # Into a file: under Wine a pipe would be held open by its services.
  if ! timeout 300 "$@" --timedemo "$demo" "$work/game" >"$work/$name.out" 2>"$work/$name.err"; then
    echo "FAIL: $name: the timedemo stopped: $(cat "$work/$name.err")" >&2
    status=1
    continue
  fi
  got=$(grep '^checksum ' "$work/$name.out" | tr -d '\r' || true)
  want=$(cat "$demos/$name.sum")
  if [[ $got != "$want" ]]; then
    echo "FAIL: $name: '$got', expected '$want'" >&2
    status=1
    continue
  fi
  echo "$name: $(grep '^timedemo: ' "$work/$name.out" | tr -d '\r')"
done
exit $status
