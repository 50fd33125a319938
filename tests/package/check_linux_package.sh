#!/usr/bin/env bash
# The Debian package, checked without installing it: its control fields, every
# file it must hold, lintian, the software-centre metadata, the desktop entry,
# and the program it holds answering --version.
# Usage: check_linux_package.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
arch=$(dpkg --print-architecture)
deb=$source_dir/packages/molverik_${version}_${arch}.deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

[[ -f $deb ]] || fail "no package at $deb"
echo "package: $deb, $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == molverik ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), the project is $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
# SDL2's runtime package, as dpkg-shlibdeps names it: libsdl2-2.0-0 (>= ...).
[[ $depends =~ (^|,\ )libsdl2-2\.0-0(\ \(|,|$) ]] || fail "no Depends on SDL2's runtime package"
[[ $(field Section) == games ]] || fail "Section: $(field Section)"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
expected=(/usr/games/molverik /usr/share/applications/molverik.desktop /usr/share/man/man6/molverik.6.gz
  /usr/share/metainfo/io.github.molverik.molverik.metainfo.xml /usr/share/doc/molverik/copyright
  /usr/share/doc/molverik/changelog.gz)
for size in 16 32 48 64 128 256; do expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/molverik.png"); done
for name in MOLVERIK.EXE ZOPPA_#1.EXE ZOPPA_#2.EXE SAVELMA.QRD; do expected+=("/usr/share/games/molverik/$name"); done
for n in $(seq 1 24); do expected+=("/usr/share/games/molverik/$n.PUH"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Nothing under /usr/share/games/molverik that a player's scores could mix with.
! grep -qi '^/usr/share/games/molverik/hiscore.qrd$' "$work/contents" || fail "the package ships a high-score file"

root=$work/root
dpkg-deb -x "$deb" "$root"
[[ -x $root/usr/games/molverik ]] || fail "the program is not executable"
[[ $("$root/usr/games/molverik" --version) == "molverik $version" ]] || fail "the program's --version"
zcat "$root/usr/share/man/man6/molverik.6.gz" | grep -q "^\.TH MOLVERIK 6 .*\"molverik $version\"" ||
  fail "the manual page is not molverik(6) of version $version"
# A PNG's header: the signature, then IHDR with width and height (4 bytes
# each, big-endian), bit depth and colour type (6: RGBA).
png_header() { od -An -tu1 -j0 -N26 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
for size in 16 32 48 64 128 256; do
  [[ $(png_header "$root/usr/share/icons/hicolor/${size}x${size}/apps/molverik.png") == \
    "137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255)) 8 6" ]] ||
    fail "the ${size}px icon is not a ${size}x${size} PNG with alpha"
done

desktop-file-validate "$root/usr/share/applications/molverik.desktop" || fail "desktop-file-validate"
grep -qx 'Icon=molverik' "$root/usr/share/applications/molverik.desktop" || fail "the desktop entry names another icon"
metainfo=$root/usr/share/metainfo/io.github.molverik.molverik.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
for tag in '<name>' '<summary>' '<description>' '<content_rating type="oars-1.1"' \
  '<launchable type="desktop-id">molverik.desktop</launchable>' "<release version=\"$version\"" \
  '<project_license>MIT</project_license>'; do
  grep -qF "$tag" "$metainfo" || fail "the metainfo lacks $tag"
done
# The same entry as it will be once the project has a home for its
# screenshots: valid too, and naming only pictures that docs/ holds.
with_home=$source_dir/build-deb/dist/with-home/io.github.molverik.molverik.metainfo.xml
appstreamcli validate --no-net "$with_home" || fail "appstreamcli validate, with the screenshots"
while read -r image; do
  [[ -f $source_dir/docs/$image ]] || fail "the metainfo names docs/$image, which is not there"
done < <(sed -n 's|.*<image[^>]*>.*/docs/\([^<]*\)</image>.*|\1|p' "$with_home")
[[ $(grep -c '<screenshot ' "$with_home") -ge 2 ]] || fail "the metainfo names fewer than two screenshots"

# Our licence and the changelog, as Debian wants them.
doc=$root/usr/share/doc/molverik
cmp -s "$doc/copyright" "$source_dir/dist/debian/copyright" || fail "the package's copyright is not dist/debian/copyright"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file does not give the Expat (MIT) licence"
zcat "$doc/changelog.gz" | head -1 | grep -qx "molverik ($version) unstable; urgency=medium" ||
  fail "the changelog does not begin with version $version"

# apt accepts the package and can satisfy its Depends (simulated: nothing is
# installed into this machine).
apt-get -s -o Debug::NoLocking=1 install "$deb" >"$work/apt" 2>&1 || { cat "$work/apt"; fail "apt-get cannot install it"; }
grep -q -e '^Inst molverik ' -e '^molverik is already the newest version' "$work/apt" || { cat "$work/apt"; fail "apt-get would not install molverik"; }

lintian --allow-root "$deb" >"$work/lintian" 2>&1 || true
echo "--- lintian:"
cat "$work/lintian"
! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
# lintian checks the machine-readable copyright file against a source
# package only: a minimal one of this tree, with dist/debian/copyright. Every
# tag about copyright and licences, to the pedantic ones, fails, but one:
# the paragraphs of the Windows and browser zips name paths inside those
# zips (molverik/, molverik-web/), which no source file matches.
source_pkg=$work/source/molverik-$version
mkdir -p "$source_pkg/debian/source"
(cd "$source_dir" && git ls-files -z 2>/dev/null || find . -path ./.git -prune -o -type f -print0) |
  (cd "$source_dir" && xargs -0 cp --parents -t "$source_pkg" 2>/dev/null) || true
cp "$source_dir/dist/debian/copyright" "$source_pkg/debian/copyright"
cp "$source_dir/build-deb/dist/debian/changelog" "$source_pkg/debian/changelog"
echo '3.0 (native)' >"$source_pkg/debian/source/format"
printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' >"$source_pkg/debian/rules"
chmod +x "$source_pkg/debian/rules"
{
  sed -n 's/^Maintainer: .*/Source: molverik\nSection: games\nPriority: optional\n&/p' "$source_dir/dist/debian/control"
  printf 'Build-Depends: debhelper-compat (= 13)\nStandards-Version: 4.6.2\n\n'
  # shellcheck disable=SC2016 # debhelper's own variables, left for it to fill in
  sed '/^Version:/d; s/@ARCH@/any/; s/@DEPENDS@/${shlibs:Depends}, ${misc:Depends}/' "$source_dir/dist/debian/control"
} >"$source_pkg/debian/control"
(cd "$work/source" && dpkg-source -b "molverik-$version" >/dev/null 2>&1) || fail "dpkg-source cannot build the source package"
lintian --allow-root -I -E --pedantic "$work/source/molverik_$version.dsc" >"$work/lintian-source" 2>&1 || true
grep -Ei '^[EWIPX]: [^ ]+ source: [^ ]*(copyright|licen[cs]e|dep5|file-pattern)' "$work/lintian-source" |
  grep -Ev ' superfluous-file-pattern molverik(-web)?/' >"$work/copyright-tags" || true
echo "--- lintian on the copyright file:"
cat "$work/copyright-tags"
[[ -s $work/lintian-source ]] || fail "lintian said nothing of the source package"
[[ ! -s $work/copyright-tags ]] || fail "lintian's copyright checks"
echo "package checked"
