#!/usr/bin/env bash
# The release checks of ./test.sh, on whatever each package holds:
# - the cheap half of reproducibility: each package made a second time from
#   the same compiled objects, every program and library linked and archived
#   again, must come out byte for byte the same (this catches time stamps in
#   archives and links, member order, owners and modes; the full check from
#   two clones is ./package.sh --verify-reproducible);
# - the version in each package's name, and in the page's start screen;
# - our licence and those of the bundled parts in each zip;
# - packages/SHA256SUMS verifying the packages it names.
# Usage: tests/package/release_check.sh [--made linux] [KIND...]   (linux windows web)
#   --made linux: the Debian package made earlier in the same run (./test.sh:
#   by ctest's linux_package_build) is taken as the first making instead of
#   being made again, when its build is still current and its time stamps
#   are those of this commit.
set -euo pipefail
cd "$(dirname "$0")/../.."
declare -A made=()
while [[ ${1:-} == --made ]]; do
  [[ ${2:-} == linux ]] || { echo "usage: $0 [--made linux] [KIND...]" >&2; exit 2; }
  made[$2]=1
  shift 2
done
kinds=("$@")
((${#kinds[@]})) || kinds=(linux windows web)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

version=$(tools/version.sh)

declare -A build_dir=([linux]=build-deb [windows]=build-windows [web]=build-web)
declare -A expected_name=([linux]="molverik_${version}_$(dpkg --print-architecture).deb"
  [windows]="molverik-${version}-windows-x64.zip" [web]="molverik-${version}-web.zip")

# relink DIR: removes every program and library that DIR's build links or
# archives, so that the next build makes them again from the same objects.
relink() {
  ninja -C "$1" -t targets all | sed -n 's/: \(C\|CXX\)_\(EXECUTABLE\|STATIC_LIBRARY\|SHARED_LIBRARY\|MODULE\)_LINKER_.*//p' |
    (cd "$1" && xargs -r rm -f)
}

# zip_holds ZIP NAME: the zip has a member NAME. (grep reads to the end: an
# early exit would fail the pipe.)
zip_holds() { unzip -Z1 "$1" | grep -xF "$2" >/dev/null; }

for kind in "${kinds[@]}"; do
  echo "== $kind"
  first=''
  if [[ -n ${made[$kind]:-} ]]; then
    # Taken when nothing was built since, and its files carry the time of
    # this commit; made again otherwise.
    made_first=$PWD/packages/${expected_name[$kind]}
    epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
    if [[ -f $made_first && $(ninja -C "${build_dir[$kind]}" -n) == *"no work to do"* &&
      $(dpkg-deb --fsys-tarfile "$made_first" | TZ=UTC tar -tv --full-time | awk 'NR == 1 { print $4 " " $5 }') == \
      "$(TZ=UTC date -d "@$epoch" '+%F %T')" ]]; then
      first=$made_first
      echo "the package made earlier in this run: ${first##*/}"
    else
      echo "the package made earlier is not of this build and commit: made again"
    fi
  fi
  [[ -n $first ]] || first=$(./package.sh "$kind")
  [[ ${first##*/} == "${expected_name[$kind]}" ]] || fail "the $kind package is ${first##*/}, not ${expected_name[$kind]}"
  (cd packages && sha256sum --quiet -c SHA256SUMS) || fail "packages/SHA256SUMS does not verify"
  cp "$first" "$work/first"

  relink "${build_dir[$kind]}"
  sleep 1  # a second later: any time taken from the clock would show
  second=$(./package.sh "$kind")
  if cmp "$work/first" "$second"; then
    echo "made twice, the same: $(sha256sum "$second" | cut -d' ' -f1)  ${second##*/}"
  else
    fail "the $kind package differs when made again from the same objects"
    command -v diffoscope >/dev/null && diffoscope --text - "$work/first" "$second" | head -60
  fi

  case $kind in
    windows)
      for name in molverik.txt SDL2.txt SDL2-hidapi.txt SDL2-yuv2rgb.txt SDL2-libm.txt mingw-w64-runtime.txt; do
        zip_holds "$second" "molverik/licenses/$name" || fail "the Windows zip lacks licenses/$name"
      done
      unzip -p "$second" molverik/licenses/molverik.txt | tr -d '\r' | cmp -s - LICENSE ||
        fail "the Windows zip's licenses/molverik.txt is not LICENSE"
      ;;
    web)
      for name in molverik.txt SDL2.txt emscripten.txt; do
        zip_holds "$second" "molverik-web/licenses/$name" || fail "the web zip lacks licenses/$name"
      done
      unzip -p "$second" molverik-web/licenses/molverik.txt | cmp -s - LICENSE ||
        fail "the web zip's licenses/molverik.txt is not LICENSE"
      unzip -p "$second" molverik-web/index.html | grep -F "molverik $version</p>" >/dev/null ||
        fail "the page's start screen does not name version $version"
      ;;
  esac
done
((status == 0)) && echo "release checks passed"
exit $status
