#!/usr/bin/env bash
# Builds the browser site and serves it on this machine only:
# ./run.sh --web [PORT]   (default 8086; Ctrl+C stops the server)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-8086}
site=$("$root/tools/build-web.sh")
"$root/tools/install-packages.sh" python3
echo "molverik: play at http://127.0.0.1:$port/ (serving $site)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
