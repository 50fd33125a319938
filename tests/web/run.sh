#!/usr/bin/env bash
# The browser tests: the site built and served on 127.0.0.1, played in Debian's
# Chromium and Firefox ESR through puppeteer-core and in WebKitGTK through
# selenium-webdriver, and the repository's demos played back by the browser
# build in Node. Usage: tests/web/run.sh NATIVE_TEST_BUILD_DIR
# (a configured build with MOLVERIK_TESTS, for make-standin-data, make-icon
# and game-e2e-check). The tests run in lanes side by side, as many as the
# machine has cores for (MOLVERIK_BROWSER_LANES sets it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(realpath "${1:?usage: $0 NATIVE_TEST_BUILD_DIR}")

"$root/tools/install-packages.sh" chromium firefox-esr webkit2gtk-driver pulseaudio xvfb xauth
# Any node of 18 or later will do; Debian's only when there is none.
command -v node >/dev/null || "$root/tools/install-packages.sh" nodejs
command -v npm >/dev/null || "$root/tools/install-packages.sh" npm

cmake --build "$native" --target game-e2e-check make-standin-data make-icon molverik record-demo >/dev/null
site=$("$root/tools/build-web.sh" "$native")

# The repository's demos played back by the browser build's code in Node,
# each to the checksum the native and Windows builds give.
echo "== the demos, played back by the browser build in Node"
NODE_PATH=/usr/share/nodejs cmake --build "$root/build-web" --target molverik-timedemo -j4 >/dev/null
"$root/tests/demos/play_demos.sh" "$root/demos" "$native/tools/standin/make-standin-data" \
  node "$root/build-web/src/demo/molverik-timedemo.js" || { echo "browser tests failed: the demos"; exit 1; }

cd "$here"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
checker=$native/tests/e2e/game-e2e-check
make_icon=$native/tools/icon/make-icon

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
desktop=$logs/desktop-shots
# Every test, the longest first (seconds on an idle machine), so that the
# lanes end close together. "desktop_shots" makes the desktop's pictures
# that the test after it compares with, so the two are one entry.
tests=(
  "touch_test phone firefox"             # 87
  "touch_test phone"                     # 83
  "quota_test"                           # 71
  "ratio_test chromium"                  # 68
  "ratio_test firefox"                   # 66
  "touch_test tablet"                    # 61
  "play_test chromium"                   # 44
  "play_test firefox"                    # 44
  "play_test webkit"                     # 37
  "gamepad_test firefox"                 # 36
  "offline_test $make_icon"              # 33
  "tabs_test"                            # 32
  "gamepad_test chromium"                # 31
  "pick_test"                            # 25
  "ratio_test webkit"                    # 25
  "desktop_shots; desktop_compare_test $desktop" # 24
  "zip_test"                             # 24
  "comforts_test firefox"                # 19
  "silent_test"                          # 16
  "comforts_test chromium"               # 14
  "demo_test $native/tests/demos/record-demo" # 14
  "fallback_test"                        # 13
  "load_order_test"                      # 1
  "sound_worklet_test"                   # 1
)
# Lanes at once: most of a test's time is the game's own waits, so a machine
# with cores to spare runs more of them side by side.
lanes=${MOLVERIK_BROWSER_LANES:-$(($(nproc) >= 8 ? 4 : 2))}

# run_test "TEST [ARG]": a node test on the site, or the desktop's pictures.
run_test() {
  local words
  read -r -a words <<<"$1"
  if [[ ${words[0]} == desktop_shots ]]; then
    ./desktop_shots.sh "$native/src/main/molverik" "$native/tools/standin/make-standin-data" "$checker" "$desktop"
  else
    node "${words[0]}.mjs" "$site" "$checker" "${words[@]:1}"
  fi
}
# lane: takes the next test no lane has taken yet, until none are left or
# one has failed; each test's output goes to a log of its own.
echo 0 >"$logs/next"
next_test() {
  (
    flock 9
    local n
    n=$(<"$logs/next")
    echo $((n + 1)) >"$logs/next"
    echo "$n"
  ) 9>"$logs/next.lock"
}
lane() {
  local i step start steps
  while [[ ! -e $logs/failed ]]; do
    i=$(next_test)
    ((i < ${#tests[@]})) || return 0
    IFS=';' read -r -a steps <<<"${tests[$i]}"
    for step in "${steps[@]}"; do
      step=${step# }
      echo "== $step"
      start=$SECONDS
      if ! run_test "$step"; then
        touch "$logs/failed"
        return 1
      fi
      echo "-- $step: $((SECONDS - start)) s"
    done >>"$logs/test.$i" 2>&1
  done
}
pids=()
for ((n = 0; n < lanes; n++)); do
  lane &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
for i in "${!tests[@]}"; do
  [[ -f $logs/test.$i ]] && cat "$logs/test.$i"
done
if [[ $status -ne 0 ]]; then
  echo "browser tests failed"
  exit 1
fi
echo "browser tests passed"
