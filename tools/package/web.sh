#!/usr/bin/env bash
# Writes packages/molverik-VERSION-web.zip: one folder, molverik-web/, that any
# static web server can serve as it is (the page, the program, the stand-in
# set), with the licences of what it holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tools/package/common.sh
source "$root/tools/package/common.sh"
site=$("$root/tools/build-web.sh")
"$root/tools/install-packages.sh" zip >&2
sdl=$("$root/tools/build-sdl2.sh" web)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$site" "$stage/molverik-web"
cat >"$stage/molverik-web/README.TXT" <<'TXT'
molverik in a browser

Put this folder on any web server that serves static files (the .wasm file
should be served as application/wasm) and open index.html through it; a page
opened straight from the disk cannot load the program. Everything runs in
the browser: the stand-in set is in standin/, the player's own game files are
read from their disk and never leave the browser, and the high scores are
kept in the browser's storage for this site.
TXT
licenses=$stage/molverik-web/licenses
mkdir -p "$licenses"
cp "$root/LICENSE" "$licenses/molverik.txt"
cp "$sdl/share/licenses/SDL2/LICENSE.txt" "$licenses/SDL2.txt"
cp /usr/share/doc/emscripten/copyright "$licenses/emscripten.txt"
mkdir -p "$root/packages"
zip_file=$root/packages/molverik-$(package_version)-web.zip
reproducible_zip "$zip_file" "$stage" molverik-web
echo "$zip_file"
