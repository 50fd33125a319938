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

# has_game DIR: DIR holds MOLVERIK.EXE and SAVELMA.QRD, in any letter case.
has_game() {
  [[ -d $1 ]] || return 1
  local name
  for name in MOLVERIK.EXE SAVELMA.QRD; do
    [[ -n $(find "$1/" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null) ]] || return 1
  done
}

given_dir=0
takes_value=0
for arg in "$@"; do
  if ((takes_value)); then
    takes_value=0
  elif [[ $arg == --seed || $arg == --record || $arg == --play || $arg == --timedemo ]]; then
    takes_value=1
  elif [[ $arg != -* ]]; then
    given_dir=1
  fi
done

program_dir=$root/build/src/main
# The player's data directory, as the program finds it.
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=${HOME:-/nonexistent}/.local/share
args=("$@")
if ((given_dir == 0)) && ! has_game "$start_dir" && ! has_game "$program_dir" \
  && ! has_game "$program_dir/data" && ! has_game "$program_dir/../Resources" \
  && ! has_game "$data_home/molverik"; then
  cmake --build build --target make-standin-data
  standin=$root/build/standin
  # Made once; again only when the generator has been rebuilt since.
  if [[ ! -f $standin/README.TXT || build/tools/standin/make-standin-data -nt $standin/README.TXT ]]; then
    rm -rf "$standin.new"
    build/tools/standin/make-standin-data "$standin.new"
    rm -rf "$standin"
    mv "$standin.new" "$standin"
  fi
  cat <<MSG
molverik: no game files found, so this is the STAND-IN SET: pictures, music
and Finnish speech made by our own tools in $standin,
not the original game. To play the real game, give its directory:
  ./run.sh /path/to/the/game
or copy MOLVERIK.EXE, ZOPPA_#1.EXE, ZOPPA_#2.EXE, SAVELMA.QRD, HISCORE.QRD and
the *.PUH files into $data_home/molverik
MSG
  args+=("$standin")
fi

cd "$start_dir"
exec "$program_dir/molverik" "${args[@]}"
