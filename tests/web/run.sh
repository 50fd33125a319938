#!/usr/bin/env bash
# The browser tests: the site built and served on 127.0.0.1, played in Debian's
# Chromium and Firefox ESR through puppeteer-core and in WebKitGTK through
# selenium-webdriver. Usage: tests/web/run.sh NATIVE_TEST_BUILD_DIR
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

cmake --build "$native" --target game-e2e-check make-standin-data make-icon molverik >/dev/null
site=$("$root/tools/build-web.sh" "$native")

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
  local name=$1 start
  shift
  for entry in "$@"; do
    echo "== $entry"
    start=$SECONDS
    if [[ $entry == desktop_shots ]]; then
      ./desktop_shots.sh "$native/src/main/molverik" "$native/tools/standin/make-standin-data" "$checker" "$desktop" || return 1
    else
      read -r test args <<<"$entry"
      node "$test.mjs" "$site" "$checker" $args || return 1
    fi
    echo "-- $entry: $((SECONDS - start)) s"
  done >"$logs/$name" 2>&1
}
lane chromium "play_test chromium" "ratio_test chromium" "fallback_test" "pick_test" "zip_test" "load_order_test" "offline_test $make_icon" \
  desktop_shots "desktop_compare_test $desktop" "touch_test phone" "quota_test" &
chromium_lane=$!
lane others "sound_worklet_test" "play_test firefox" "ratio_test firefox" "silent_test" "touch_test phone firefox" "touch_test tablet" \
  "play_test webkit" "ratio_test webkit" "tabs_test" &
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
