#!/usr/bin/env bash
# The browser tests: the site built and served on 127.0.0.1, played in Debian's
# Chromium through puppeteer-core. Usage: tests/web/run.sh NATIVE_TEST_BUILD_DIR
# (a configured build with MOLVERIK_TESTS, for make-standin-data and game-e2e-check).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
native=$(realpath "${1:?usage: $0 NATIVE_TEST_BUILD_DIR}")

"$root/tools/install-packages.sh" chromium
# Any node of 18 or later will do; Debian's only when there is none.
command -v node >/dev/null || "$root/tools/install-packages.sh" nodejs
command -v npm >/dev/null || "$root/tools/install-packages.sh" npm

cmake --build "$native" --target game-e2e-check make-standin-data >/dev/null
site=$("$root/tools/build-web.sh" "$native")

cd "$here"
if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund
fi
checker=$native/tests/e2e/game-e2e-check
for test in play_test pick_test; do
  echo "== $test"
  node "$test.mjs" "$site" "$checker"
done
echo "browser tests passed"
