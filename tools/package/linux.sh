#!/usr/bin/env bash
# The Debian package: packages/molverik_VERSION_ARCH.deb, from a Release
# build in build-deb/ installed under /usr with the program in /usr/games.
# Depends is worked out by dpkg-shlibdeps from what the program links.
# Usage: tools/package/linux.sh   (prints the package's path)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# shellcheck source=tools/package/common.sh
source tools/package/common.sh
# Built as Debian builds it, whatever compiler the caller chose for its own builds.
export CC=gcc CXX=g++

tools/install-packages.sh build-essential cmake ninja-build pkg-config libsdl2-dev espeak-ng dpkg-dev >&2

# Debian's hardening flags, all of them, as a Debian build could have them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
build=$root/build-deb
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j2 >&2

version=$(package_version)
arch=$(dpkg --print-architecture)
stage=$build/stage
rm -rf "$stage"
DESTDIR=$stage cmake --install "$build" >/dev/null
# As Debian's own packages are stripped: no symbols, no compiler notes.
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$stage/usr/games/molverik"

# Debian's own places: compressed manual page, copyright, and the changelog
# that the build wrote from CHANGELOG.md.
gzip -9n "$stage/usr/share/man/man6/molverik.6"
doc=$stage/usr/share/doc/molverik
mkdir -p "$doc"
cp dist/debian/copyright "$doc/copyright"
gzip -9n <"$build/dist/debian/changelog" >"$doc/changelog.gz"

# dpkg-shlibdeps reads the package names from a debian/control of its own.
shlibs=$(mktemp -d)
trap 'rm -rf "$shlibs"' EXIT
mkdir "$shlibs/debian"
printf 'Source: molverik\n\nPackage: molverik\nArchitecture: any\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O -e"$stage/usr/games/molverik" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n $depends ]] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

mkdir -p "$stage/DEBIAN"
# Installed-Size as dpkg-gencontrol counts it: a KiB for each started KiB
# of a file and one for each folder or link, whatever file system this is.
installed_kib=$(cd "$stage" && find usr \( -type f -printf '%s\n' \) -o \( ! -type f -printf '1024\n' \) |
  awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
{
  sed "s/@VERSION@/$version/; s/@ARCH@/$arch/; s/@DEPENDS@/$depends/" dist/debian/control
  echo "Installed-Size: $installed_kib"
} >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
normalize_tree "$stage"

mkdir -p packages
deb=$root/packages/molverik_${version}_${arch}.deb
# dpkg-deb takes SOURCE_DATE_EPOCH for the archive's own times and sorts the members.
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >&2
echo "$deb"
