#!/usr/bin/env bash
# Build the sanitizer test build and run every test: ./test.sh
set -euo pipefail
cd "$(dirname "$0")"

# part NAME COMMAND...: run one part of the run and say how long it took, so
# that a slow part shows itself in any run's log.
part() {
  local name=$1 start=$SECONDS
  shift
  local status=0
  "$@" || status=$?
  echo "-- test.sh part '$name': $((SECONDS - start)) s" >&2
  return "$status"
}

part packages tools/install-packages.sh build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev \
  libsdl2-dev libgtest-dev libbenchmark-dev libstb-dev \
  xvfb xauth xdotool x11-utils imagemagick openbox espeak-ng sox \
  dpkg-dev lintian desktop-file-utils appstream unzip diffoscope-minimal x11-xserver-utils strace

# Layout and lint first: a slip fails here, before minutes of building.
part format tools/check-format.sh
part lint tools/lint.sh

export CC=clang CXX=clang++
part configure cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMOLVERIK_TESTS=ON -DMOLVERIK_BENCH=ON -DMOLVERIK_SANITIZE=ON -DMOLVERIK_FUZZ=ON >/dev/null
part build cmake --build build-test

# The three checks of what was built. Most of their time is the game's own
# waits, in real windows and browsers, so where there are cores to spare
# they run at once, each into a log of its own that is shown when it ends.
check_ctest() { ctest --test-dir build-test --output-on-failure -j2 --timeout 600; }
# The Windows program: cross-built, its tests under Wine, the zip played.
check_windows() { tests/windows/run.sh "$PWD/build-test/tests/e2e/game-e2e-check"; }
# The browser build, played in Debian's Chromium and Firefox ESR and in WebKitGTK.
check_browser() { tests/web/run.sh build-test; }
checks=(ctest windows browser)
if (($(nproc) >= 4)); then
  logs=$(mktemp -d)
  trap 'rm -rf "$logs"' EXIT
  pids=()
  for name in "${checks[@]}"; do
    part "$name" "check_$name" >"$logs/$name" 2>&1 &
    pids+=($!)
  done
  failed=()
  for i in "${!checks[@]}"; do
    wait "${pids[$i]}" || failed+=("${checks[$i]}")
    cat "$logs/${checks[$i]}"
  done
  if ((${#failed[@]})); then
    echo "test.sh: failed: ${failed[*]}" >&2
    exit 1
  fi
else
  for name in "${checks[@]}"; do part "$name" "check_$name"; done
fi

# Each package made again from the same objects, byte for byte; the version
# and licences each one carries; SHA256SUMS. The Linux package is the one
# that ctest made and played.
part release tests/package/release_check.sh --made linux
