#!/usr/bin/env bash
# Build molverik (release) and start it: ./run.sh [GAME_DIR] [--sound-menu]
set -euo pipefail
cd "$(dirname "$0")"

tools/install-packages.sh build-essential cmake ninja-build pkg-config libsdl2-dev

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target molverik
exec build/src/main/molverik "$@"
