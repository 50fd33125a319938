#!/usr/bin/env bash
# Build molverik (release) and start it: ./run.sh [GAME_DIR] [--sound-menu] [--seed N]
#   [--record DEMO | --play DEMO | --timedemo DEMO]
# With no game directory and no game where the program looks, it plays on the
# stand-in data that our own tools make.
set -euo pipefail
# The other platforms' builds, from the caller's directory:
#   ./run.sh --web                  serve the browser build on 127.0.0.1
#   ./run.sh --windows [GAME_DIR]   the Windows program under Wine
here=$(cd "$(dirname "$0")" && pwd)
case ${1:-} in
  --web) shift; exec "$here/tools/run-web.sh" "$@" ;;
  --windows) shift; exec "$here/tools/run-windows.sh" "$@" ;;
esac
start_dir=$PWD
cd "$(dirname "$0")"
root=$PWD

tools/install-packages.sh build-essential cmake ninja-build pkg-config libsdl2-dev espeak-ng

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target molverik

program=$root/build/src/main/molverik
args=("$@")
# The program itself says whether it finds a game with these arguments, and
# what a folder named in them lacks; with none found, it plays the stand-in
# set made here, and says so itself.
found=0
(cd "$start_dir" && "$program" --find-game "$@" >/dev/null) || found=$?
# 2: the command line was refused, with the reason on standard error.
((found <= 1)) || exit "$found"
if ((found == 1)); then
  cmake --build build --target make-standin-data
  standin=$root/build/standin
  # Made once; again only when the generator has been rebuilt since.
  if [[ ! -f $standin/README.TXT || build/tools/standin/make-standin-data -nt $standin/README.TXT ]]; then
    rm -rf "$standin.new"
    build/tools/standin/make-standin-data "$standin.new"
    rm -rf "$standin"
    mv "$standin.new" "$standin"
  fi
  args+=("$standin")
fi

cd "$start_dir"
exec "$program" "${args[@]}"
