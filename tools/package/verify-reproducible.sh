#!/usr/bin/env bash
# The full reproducibility check behind ./package.sh --verify-reproducible:
# the current commit cloned twice, at paths of different lengths, each clone
# built from scratch one after the other (so at different times, the second
# also with another umask and time zone), and their packages compared byte
# for byte. Where they differ, diffoscope (Debian's diffoscope-minimal) says
# how. SDL for Windows and the browser comes from the machine's cache
# (tools/build-sdl2.sh), built without any path of that cache in it.
# Usage: tools/package/verify-reproducible.sh KIND...   (linux, windows, web)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
kinds=("$@")
((${#kinds[@]})) || kinds=(linux windows web)

commit=$(git -C "$root" rev-parse HEAD)
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
  echo "note: changes not committed are not checked; the check builds commit $commit" >&2
fi
"$root/tools/install-packages.sh" diffoscope-minimal >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/molverik-reproducible.XXXXXX")
clones=("$work/a/molverik" "$work/second/clone/at/a/longer/path/molverik-again")
logs=("$work/build-a.log" "$work/build-b.log")
for i in 0 1; do
  git clone -q "$root" "${clones[i]}"
  git -C "${clones[i]}" checkout -q --detach "$commit"
done

started=$(date +%s)
echo "building ${kinds[*]} in ${clones[0]} (log: ${logs[0]})" >&2
(cd "${clones[0]}" && ./package.sh "${kinds[@]}") >"${logs[0]}" 2>&1 ||
  { tail -30 "${logs[0]}" >&2; echo "the first build failed; everything is in $work" >&2; exit 1; }
echo "building ${kinds[*]} in ${clones[1]} (log: ${logs[1]})" >&2
(cd "${clones[1]}" && umask 0002 && TZ=Pacific/Chatham ./package.sh "${kinds[@]}") >"${logs[1]}" 2>&1 ||
  { tail -30 "${logs[1]}" >&2; echo "the second build failed; everything is in $work" >&2; exit 1; }

status=0
while read -r sum name; do
  a=${clones[0]}/packages/$name
  b=${clones[1]}/packages/$name
  if cmp -s "$a" "$b"; then
    echo "same: $sum  $name"
  else
    status=1
    echo "DIFFERENT: $name" >&2
    diffoscope --text "$work/$name.diffoscope.txt" "$a" "$b" >/dev/null 2>&1 || true
    head -60 "$work/$name.diffoscope.txt" >&2 || true
  fi
done <"${clones[0]}/packages/SHA256SUMS"
cmp -s "${clones[0]}/packages/SHA256SUMS" "${clones[1]}/packages/SHA256SUMS" || status=1

echo "commit $commit, two clones built from scratch in $(($(date +%s) - started)) s" >&2
if ((status)); then
  echo "NOT reproducible: the builds and diffoscope's reports are in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "reproducible: both clones made the same ${kinds[*]} packages, byte for byte"
