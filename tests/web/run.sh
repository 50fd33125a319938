#!/usr/bin/env bash
# The browser tests: the site built and served on 127.0.0.1, played in Debian's
# Chromium and Firefox ESR through puppeteer-core and in WebKitGTK through
# selenium-webdriver, and the repository's demos played back by the browser
# build in Node. Usage: tests/web/run.sh NATIVE_TEST_BUILD_DIR
# (a configured build with MOLVERIK_TESTS, for make-standin-data, make-icon
# and game-e2e-check). The tests run in two lanes at once: most of their time
# is the game's own waits.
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
# lane NAME "TEST [ARG]"...: one test after another, each a node test on the
# site, or a command of its own, with the seconds it took; the lane stops at
# the first that fails.
lane() {
  local name=$1 words start
  shift
  for entry in "$@"; do
    echo "== $entry"
    start=$SECONDS
    if [[ $entry == desktop_shots ]]; then
      ./desktop_shots.sh "$native/src/main/molverik" "$native/tools/standin/make-standin-data" "$checker" "$desktop" || return 1
    else
      read -r -a words <<<"$entry"
      node "${words[0]}.mjs" "$site" "$checker" "${words[@]:1}" || return 1
    fi
    echo "-- $entry: $((SECONDS - start)) s"
  done >"$logs/$name" 2>&1
}
lane chromium "play_test chromium" "ratio_test chromium" "fallback_test" "pick_test" "zip_test" "load_order_test" "offline_test $make_icon" \
  desktop_shots "desktop_compare_test $desktop" "touch_test phone" "quota_test" "gamepad_test chromium" "comforts_test chromium" \
  "demo_test $native/tests/demos/record-demo" &
chromium_lane=$!
lane others "sound_worklet_test" "play_test firefox" "ratio_test firefox" "silent_test" "touch_test phone firefox" "touch_test tablet" \
  "play_test webkit" "ratio_test webkit" "tabs_test" "gamepad_test firefox" "comforts_test firefox" &
others_lane=$!
status=0
wait "$chromium_lane" || status=1
wait "$others_lane" || status=1
cat "$logs/chromium" "$logs/others"
if [[ $status -ne 0 ]]; then
  echo "browser tests failed"
  exit 1
fi
echo "browser tests passed"
