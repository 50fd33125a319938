#!/usr/bin/env bash
# Makes a built site installable and playable offline: its icons, and the
# service worker that names every file of the site and a hash of them all.
# Usage: tools/web-offline.sh SITE_DIR MAKE_ICON
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${1:?usage: $0 SITE_DIR MAKE_ICON}
make_icon=${2:?usage: $0 SITE_DIR MAKE_ICON}

mkdir -p "$site/icons"
for size in 32 180 192 512; do
  "$make_icon" png "$size" "$site/icons/taxi-$size.png"
done
"$make_icon" maskable 512 "$site/icons/taxi-maskable-512.png"

# Every file but the worker itself, in a fixed order; the site's folder
# stands for its index.html.
mapfile -t files < <(cd "$site" && find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)
version=$(cd "$site" && sha256sum -- "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '%s\n' ./ "${files[@]}" | python3 -c '
import json, sys, urllib.parse
print(json.dumps([urllib.parse.quote(l.strip()) for l in sys.stdin if l.strip()]))')
python3 - "$root/web/sw.js" "$site/sw.js" "$version" "$list" <<'PY'
import sys
source, target, version, files = sys.argv[1:]
text = open(source, encoding='utf-8').read()
open(target, 'w', encoding='utf-8').write(text.replace('@VERSION@', version).replace('@FILES@', files))
PY
