#!/usr/bin/env bash
# Makes the release packages in packages/: ./package.sh [linux] [windows] [web]
# (all three when none is named), and packages/SHA256SUMS for what it made.
# ./package.sh --verify-reproducible [KIND...] builds the packages of this
# commit from scratch in two clones at different paths, one after the other,
# and checks that they come out the same byte for byte.
set -euo pipefail
cd "$(dirname "$0")"

usage() { echo "usage: $0 [--verify-reproducible] [linux] [windows] [web]" >&2; exit 2; }

verify=0
[[ ${1:-} == --verify-reproducible ]] && { verify=1; shift; }
kinds=("$@")
((${#kinds[@]})) || kinds=(linux windows web)
for kind in "${kinds[@]}"; do
  [[ $kind == linux || $kind == windows || $kind == web ]] || usage
done

if ((verify)); then
  exec tools/package/verify-reproducible.sh "${kinds[@]}"
fi

made=()
for kind in "${kinds[@]}"; do
  made+=("$("tools/package/$kind.sh")")
done
# Names relative to packages/, so that `sha256sum -c SHA256SUMS` works there.
# Through a file of its own: two makings at once must not share one.
sums=$(mktemp packages/SHA256SUMS.XXXXXX)
(cd packages && for path in "${made[@]}"; do sha256sum "${path##*/}"; done) >"$sums"
chmod 644 "$sums"
mv "$sums" packages/SHA256SUMS
printf '%s\n' "${made[@]}"
