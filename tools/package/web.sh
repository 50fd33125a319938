#!/usr/bin/env bash
# Writes packages/molverik-web.zip: one folder, molverik-web/, that any static
# web server can serve as it is (the page, the program, the stand-in set).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$("$root/tools/build-web.sh")
"$root/tools/install-packages.sh" zip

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
mkdir -p "$root/packages"
rm -f "$root/packages/molverik-web.zip"
(cd "$stage" && zip -qr -X "$root/packages/molverik-web.zip" molverik-web)
echo "$root/packages/molverik-web.zip"
