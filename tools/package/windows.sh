#!/usr/bin/env bash
# The Windows package: packages/molverik-VERSION-windows-x64.zip, one folder molverik/
# with molverik-sdl.exe, README.txt and the licences of what is linked in.
# The program is one file: SDL and the C++ runtime are linked in statically
# and the stand-in set is built into it, so that it plays wherever it is
# copied, even started from inside the zip. Cross-built with MinGW-w64 in
# build-windows/; the stand-in set and the icon are made by our tools built
# for this machine in build/.
# Usage: tools/package/windows.sh [--stage-only]   (--stage-only: the folder
# build-windows/stage/molverik, no zip; prints the folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# shellcheck source=tools/package/common.sh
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
# replace_if_changed NEW OLD: so that the program is not relinked for nothing.
replace_if_changed() {
  if cmp -s "$1" "$2"; then rm "$1"; else mv "$1" "$2"; fi
}
build/tools/icon/make-icon ico build-windows/molverik.ico.new 16 32 48 256
replace_if_changed build-windows/molverik.ico.new build-windows/molverik.ico
# The stand-in set, as files (for the tests that compare what is shown with
# it) and as the one bundle the program carries.
rm -rf build-windows/standin
build/tools/standin/make-standin-data --bundle build-windows/standin.bundle.new build-windows/standin >&2
replace_if_changed build-windows/standin.bundle.new build-windows/standin.bundle

# SDL2_DIR named each time: a build folder configured before the SDL build
# changed keeps the old one in its cache, and links an SDL2.dll the zip
# does not carry.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$sdl" -DSDL2_DIR="$sdl/lib/cmake/SDL2" \
  -DMOLVERIK_ICON="$root/build-windows/molverik.ico" \
  -DMOLVERIK_STANDIN_BUNDLE="$root/build-windows/standin.bundle" >/dev/null
cmake --build build-windows --target molverik >&2

stage=$root/build-windows/stage/molverik
rm -rf "$stage"
mkdir -p "$stage/licenses"
cp build-windows/src/main/molverik-sdl.exe "$stage/"
x86_64-w64-mingw32-strip "$stage/molverik-sdl.exe"
# Windows' own editors want CR LF.
crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
# With a byte-order mark, so that older Notepads read its Finnish as UTF-8.
{
  printf '\xEF\xBB\xBF'
  crlf dist/windows/README.txt
} >"$stage/README.txt"
crlf LICENSE >"$stage/licenses/molverik.txt"
crlf "$sdl/share/licenses/SDL2/LICENSE.txt" >"$stage/licenses/SDL2.txt"
# What SDL carries from others, linked in with it.
for part in hidapi yuv2rgb libm; do
  crlf "$sdl/share/licenses/SDL2/$part.txt" >"$stage/licenses/SDL2-$part.txt"
done
crlf /usr/share/doc/mingw-w64-common/copyright >"$stage/licenses/mingw-w64-runtime.txt"

if ((stage_only)); then
  echo "$stage"
  exit 0
fi
mkdir -p packages
zip_file=$root/packages/molverik-$(package_version)-windows-x64.zip
reproducible_zip "$zip_file" "$stage/.." molverik
echo "$zip_file"
