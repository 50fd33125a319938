#!/usr/bin/env bash
# Demos the program must refuse or stop, each with one "molverik: ..." line
# and a status that is neither 0 nor a crash, well within its time; and a
# playback that leaves the player's files as they were.
# Usage: bad_demos_test.sh DEMO_DIR MAKE_STANDIN_DATA PROGRAM [ARGS...]
set -euo pipefail
demos=$1
generator=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generator" --tones "$work/game" >/dev/null 2>&1
good=$demos/whole-game.dem
frames=$(sed -n 's/^checksum frames=\([0-9]*\) .*/\1/p' "$demos/whole-game.sum")

patch() {  # patch IN OUT OFFSET BYTE: one byte changed (a negative offset counts from the end)
  python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[int(sys.argv[3])] = int(sys.argv[4]); open(sys.argv[2], "wb").write(b)' "$@"
}
patch "$good" "$work/version.dem" 8 2
head -c $(($(stat -c %s "$good") / 2)) "$good" >"$work/cut.dem"
# The last records: a reading of the clock (a tag and 4 bytes) and the end.
patch "$good" "$work/damaged.dem" -6 0
head -c 14 "$good" >"$work/header.dem"
printf 'not a demo at all\n' >"$work/text.dem"
truncate -s 65M "$work/huge.dem"
cp -r "$work/game" "$work/other"
printf '\1\2\3' >>"$work/other/5.PUH"

status=0
# name | demo | game | what the line must say
cases=(
  "version|version.dem|game|demo format version 2; this program plays version 1 and needs a program that plays version 2"
  "cut|cut.dem|game|is cut short: it ends after frame"
  "damaged|damaged.dem|game|is damaged at byte"
  "cut header|header.dem|game|is cut short in its header"
  "no demo|text.dem|game|is not a molverik demo"
  "huge|huge.dem|game|is too large to be a demo"
  "missing|missing.dem|game|cannot read the demo"
  "other game files|cut.dem|other|was recorded with other game files"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name demo game want <<<"$entry"
  for mode in --timedemo --play; do
    # --play stops at the same checks before it opens any window.
    [[ $mode == --play && ( $name == cut || $name == damaged ) ]] && continue
    set +e
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$@" "$mode" "$work/$demo" "$work/$game" \
      >"$work/out" 2>"$work/err"
    code=$?
    set -e
    lines=$(grep -c . "$work/err" || true)
    if [[ $code -eq 0 || $code -ge 124 ]]; then
      echo "FAIL: $name ($mode): status $code" >&2
      status=1
    elif [[ $lines -ne 1 ]] || ! grep -q "^molverik: .*$want" "$work/err"; then
      echo "FAIL: $name ($mode): said '$(cat "$work/err")', not '$want'" >&2
      status=1
    fi
  done
done

# A demo that cannot be written is said before any window opens.
set +e
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 "$@" --record "$work/no/such/folder/a.dem" "$work/game" \
  >/dev/null 2>"$work/err"
code=$?
set -e
if [[ $code -ne 1 ]] || ! grep -qx "molverik: cannot write the demo $work/no/such/folder/a.dem" "$work/err"; then
  echo "FAIL: an unwritable demo: status $code, '$(cat "$work/err")'" >&2
  status=1
fi

# A cut demo plays up to its last whole frame: fewer than the whole, more than none.
SDL_VIDEODRIVER=dummy timeout 60 "$@" --timedemo "$work/cut.dem" "$work/game" >"$work/out" 2>/dev/null || true
played=$(sed -n 's/^checksum frames=\([0-9]*\) .*/\1/p' "$work/out")
if [[ -z $played ]] || ((played <= 0 || played >= frames)); then
  echo "FAIL: the cut demo played '${played}' frames of $frames" >&2
  status=1
fi

# The whole game enters the table with a name, yet neither the game's folder
# nor the player's folder gets a file, and nothing is left in the temporary files.
mkdir -p "$work/tmp" "$work/home"
(cd "$work/game" && find . -type f -printf '%p %s\n' | sort) >"$work/before"
TMPDIR=$work/tmp XDG_DATA_HOME=$work/home timeout 120 "$@" --timedemo "$good" "$work/game" >/dev/null 2>&1 \
  || { echo "FAIL: the whole game did not play" >&2; status=1; }
(cd "$work/game" && find . -type f -printf '%p %s\n' | sort) >"$work/after"
cmp -s "$work/before" "$work/after" || { echo "FAIL: the playback changed the game's folder" >&2; status=1; }
[[ -z $(find "$work/home" "$work/tmp" -mindepth 1) ]] || { echo "FAIL: the playback left files: $(find "$work/home" "$work/tmp" -mindepth 1)" >&2; status=1; }
exit $status
