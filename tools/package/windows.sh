#!/usr/bin/env bash
# The Windows package: packages/molverik-VERSION-windows-x64.zip, one folder molverik/
# with molverik-sdl.exe, SDL2.dll, the stand-in set in data/, README.txt and
# the licences of what is shipped. Cross-built with MinGW-w64 in
# build-windows/; the stand-in set and the icon are made by our tools built
# for this machine in build/.
# Usage: tools/package/windows.sh [--stage-only]   (--stage-only: the folder
# build-windows/stage/molverik, no zip; prints the folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source tools/package/common.sh
stage_only=0
[[ ${1:-} == --stage-only ]] && stage_only=1

tools/install-packages.sh build-essential cmake ninja-build pkg-config libsdl2-dev espeak-ng \
  g++-mingw-w64-x86-64-posix zip >&2

sdl=$(tools/build-sdl2.sh windows)

# Our tools for this machine: the stand-in set and the icon.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target make-standin-data make-icon >&2
mkdir -p build-windows
build/tools/icon/make-icon ico build-windows/molverik.ico.new 16 32 48 256
# Rewritten only when it changed, so that the program is not relinked for nothing.
if cmp -s build-windows/molverik.ico.new build-windows/molverik.ico; then
  rm build-windows/molverik.ico.new
else
  mv build-windows/molverik.ico.new build-windows/molverik.ico
fi

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$sdl" \
  -DMOLVERIK_ICON="$root/build-windows/molverik.ico" >/dev/null
cmake --build build-windows --target molverik >&2

stage=$root/build-windows/stage/molverik
rm -rf "$stage"
mkdir -p "$stage/licenses"
cp build-windows/src/main/molverik-sdl.exe "$sdl/bin/SDL2.dll" "$stage/"
x86_64-w64-mingw32-strip "$stage/molverik-sdl.exe" "$stage/SDL2.dll"
build/tools/standin/make-standin-data "$stage/data" >&2
# Windows' own editors want CR LF.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
crlf dist/windows/README.txt "$stage/README.txt"
crlf LICENSE "$stage/licenses/molverik.txt"
crlf "$sdl/share/licenses/SDL2/LICENSE.txt" "$stage/licenses/SDL2.txt"
crlf /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/mingw-w64-runtime.txt"

if ((stage_only)); then
  echo "$stage"
  exit 0
fi
mkdir -p packages
zip_file=$root/packages/molverik-$(package_version)-windows-x64.zip
reproducible_zip "$zip_file" "$stage/.." molverik
echo "$zip_file"
