#!/usr/bin/env bash
# Builds SDL2 for another target from Debian's source package of the system's
# own SDL2 and prints the install prefix: tools/build-sdl2.sh windows|web
# The result is kept outside the checkout, keyed by target and SDL version, so
# only the first run on a machine pays the 5-9 minutes. MOLVERIK_CACHE moves
# the cache (default: ~/.cache/molverik).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-}
case $target in
  windows | web) ;;
  *) echo "usage: $0 windows|web" >&2; exit 2 ;;
esac

cache=${MOLVERIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/molverik}
deb_version=$(dpkg-query -W -f='${Version}' libsdl2-dev)  # e.g. 2.26.5+dfsg-1
version=${deb_version%%+*}
version=${version%%-*}
# SDL for Windows is a static library, linked into the program: a player
# can copy the one .exe anywhere and it runs.
flavour=$target
[[ $target == windows ]] && flavour=windows-static
# Raised whenever the way SDL is built changes, so that every machine builds
# it again rather than keep a library made the old way.
recipe=2
prefix=$cache/sdl2-$version-$flavour-r$recipe
[[ -f $prefix/.built ]] && { echo "$prefix"; exit 0; }

mkdir -p "$cache"
# Two builds that want the same SDL at once wait for each other.
exec 9>"$cache/sdl2-$flavour.lock"
flock 9
[[ -f $prefix/.built ]] && { echo "$prefix"; exit 0; }

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
source_dir=$cache/sdl2-$version-source
# The source is shared by every target: fetched under a lock of its own, so
# that a build for another target started at the same moment waits for it
# rather than unpack it twice into one folder.
exec 8>"$cache/sdl2-source.lock"
flock 8
if [[ ! -f $source_dir/CMakeLists.txt ]]; then
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "Adding Debian's source package lists" >&2
    # Under tools/install-packages.sh's lock: a part of the test run that
    # installs packages at the same moment would fight over apt's lists.
    (
      flock 7
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
      "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >&2
    ) 7>"${MOLVERIK_INSTALL_LOCK:-${TMPDIR:-/tmp}/molverik-install-packages.lock}"
  fi
  download=$(mktemp -d)
  (cd "$download" && apt-get source --download-only -q "libsdl2=$deb_version" >&2)
  rm -rf "$source_dir.new"
  mkdir -p "$source_dir.new"
  tar -xzf "$download"/libsdl2_*.orig.tar.gz -C "$source_dir.new" --strip-components=1
  rm -rf "$download" "$source_dir"
  mv "$source_dir.new" "$source_dir"
fi
exec 8>&-

echo "Building SDL2 $version for $target into $prefix (once per machine)" >&2
build=$cache/sdl2-$version-$flavour-build
rm -rf "$build" "$prefix"
# The same library from any cache folder: no build path in what ships.
cflags="-ffile-prefix-map=$cache/="
case $target in
  windows)
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_C_FLAGS="$cflags" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >&2
    ;;
  web)
    # Debian's emcc finds Debian's JavaScript modules only through NODE_PATH.
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" \
      -DSDL_SHARED=OFF -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >&2
    ;;
esac
cmake --build "$build" >&2
cmake --install "$build" >&2
if [[ $target == windows ]]; then
  # Linked into the program, SDL brings the parts it carries from others:
  # their notices go into the package beside SDL's own licence.
  licenses=$prefix/share/licenses/SDL2
  cp "$source_dir/src/hidapi/LICENSE-bsd.txt" "$licenses/hidapi.txt"
  cp "$source_dir/src/video/yuv2rgb/LICENSE" "$licenses/yuv2rgb.txt"
  sed '/^ \*\/$/q' "$source_dir/src/libm/e_exp.c" >"$licenses/libm.txt"
fi
rm -rf "$build"
touch "$prefix/.built"
echo "$prefix"
