#!/usr/bin/env bash
# Builds the Windows program and plays it under Wine, for developers on Linux:
# ./run.sh --windows [GAME_DIR] [--sound-menu]
# Runs from the caller's directory; without GAME_DIR the program plays the
# stand-in set built into it, as a player's unpacked zip would. The Wine
# prefix is kept in ~/.cache/molverik/wine (WINEPREFIX moves it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh" wine wine64
folder=$("$root/tools/package/windows.sh" --stage-only)

export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/molverik/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$WINEPREFIX"

# The game folder as Windows names it; options pass as they are.
args=()
for arg in "$@"; do
  if [[ $arg == --* ]]; then
    args+=("$arg")
  else
    args+=("$(winepath -w "$(realpath "$arg")")")
  fi
done
exec wine "$folder/molverik-sdl.exe" "${args[@]}"
