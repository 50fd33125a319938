#!/usr/bin/env bash
# Builds the browser site (the page, the program, the stand-in set) and prints
# its folder: tools/build-web.sh [NATIVE_BUILD_DIR]
# The stand-in set is made by the native make-standin-data of NATIVE_BUILD_DIR
# (default build/, the release build that run.sh uses); the program is built
# with Emscripten in build-web/ against SDL2 built for the web.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
native=$(realpath -m "${1:-build}")

tools/install-packages.sh build-essential cmake ninja-build pkg-config libsdl2-dev espeak-ng emscripten >&2

if [[ ! -f $native/CMakeCache.txt ]]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$native" --target make-standin-data make-icon >&2

sdl=$(tools/build-sdl2.sh web)
# Debian's emcc finds Debian's JavaScript modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
# Configured each time with SDL2_DIR named: a build folder configured before
# the SDL build changed would keep the old one in its cache.
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL2_DIR="$sdl/lib/cmake/SDL2" >&2
cmake --build build-web --target molverik-web >&2

site=$root/build-web/site
mkdir -p "$site"
# Every module of the page (web/*.js) but the service worker, which
# web-offline.sh writes with the list of the site's files.
rm -f "$site"/*.js
cp web/index.html web/style.css web/manifest.webmanifest build-web/src/web/molverik.js build-web/src/web/molverik.wasm \
  build-web/src/web/numbers.js "$site/"
for module in web/*.js; do
  [[ $module == web/sw.js ]] || cp "$module" "$site/"
done
# The start screen names the version, from the top CMakeLists.txt; before
# the offline list below hashes the site.
sed -i "s/@MOLVERIK_VERSION@/$(tools/version.sh)/g" "$site/index.html"

# The stand-in set: made once, again only when the generator has been rebuilt
# since; files.json tells the page what to fetch.
generator=$native/tools/standin/make-standin-data
if [[ ! -f $site/standin/files.json || $generator -nt $site/standin/files.json ]]; then
  rm -rf "$site/standin.new"
  "$generator" "$site/standin.new" >&2
  # shellcheck disable=SC2094 # find leaves files.json, the one written, out
  (cd "$site/standin.new" && find . -maxdepth 1 -type f ! -name files.json -printf '%f\n' | LC_ALL=C sort \
    | python3 -c 'import json, sys; print(json.dumps([l.strip() for l in sys.stdin]))' >files.json)
  rm -rf "$site/standin"
  mv "$site/standin.new" "$site/standin"
fi
tools/web-offline.sh "$site" "$native/tools/icon/make-icon"
echo "$site"
