#!/usr/bin/env bash
# A saved table is on the disk when the save returns, as far as a program
# can see to it: the new file is synced, renamed over the old one, and then
# its folder is synced, so that a power cut soon after a save brings back
# neither the old table nor none; a table made anew likewise; and one
# rewritten where it lies (a table with a second name) is synced itself.
# The system calls are watched with strace.
# Usage: durability_test.sh SAVE_TABLE
set -euo pipefail
save=$1
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
fail() { echo "FAIL: $*" >&2; sed 's/^/  /' "$work/trace" >&2; exit 1; }

# The calls of one save, one a line, with the paths of their descriptors.
watch_save() {
  # The leak checker of a sanitizer build cannot run under a tracer.
  ASAN_OPTIONS=detect_leaks=0 strace -f -qq -y -e trace=rename,renameat,renameat2,fsync,fdatasync -o "$work/trace" \
    "$save" "$work/game" "$1"
}
# line_of PATTERN: the number of the first line of the trace that matches.
line_of() { grep -n -m1 -E "$1" "$work/trace" | cut -d: -f1 || true; }

# expect_synced_rename WHAT: the file written beside the table is synced,
# renamed over it, and the folder synced after the rename.
expect_synced_rename() {
  local synced renamed folder
  synced=$(line_of 'fsync\([0-9]+<[^>]*/\.hiscore\.qrd\.molverik-[0-9]+>\)')
  renamed=$(line_of 'rename.*\.hiscore\.qrd\.molverik-[0-9]+.*hiscore\.qrd')
  folder=$(grep -n -E "fsync\([0-9]+<$work/game>\)" "$work/trace" | cut -d: -f1 | tail -n1 || true)
  [[ -n $synced && -n $renamed ]] || fail "$1: no synced file renamed over the table"
  ((synced < renamed)) || fail "$1: renamed before it was synced"
  { [[ -n $folder ]] && ((folder > renamed)); } || fail "$1: the folder is not synced after the rename"
  echo "$1: file synced, renamed, folder synced"
}

watch_save $'Eka\r\n1\r\n' || fail "the first save failed"
expect_synced_rename "a table made anew"
watch_save $'Toka\r\n2\r\n' || fail "the second save failed"
expect_synced_rename "a table replaced"
[[ $(cat "$work/game/hiscore.qrd") == $'Toka\r\n2\r' ]] || fail "the table does not hold the second save"

# A second name for the table: it is rewritten where it lies, then synced.
ln "$work/game/hiscore.qrd" "$work/other-name"
watch_save $'Kolmas\r\n3\r\n' || fail "the save in place failed"
grep -qE "fsync\([0-9]+<$work/game/hiscore\.qrd>\)" "$work/trace" || fail "the table rewritten in place is not synced"
[[ $(cat "$work/other-name") == $'Kolmas\r\n3\r' ]] || fail "the table was not rewritten where it lies"
echo "a table rewritten in place: synced"
