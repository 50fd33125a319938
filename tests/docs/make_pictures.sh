#!/usr/bin/env bash
# The README's pictures from a fresh stand-in set: compared with docs/
# (--compare) or written there (--update).
# Usage: make_pictures.sh MAKE_STANDIN_DATA MAKE_SCREENSHOTS DOCS_DIR WORK_DIR --compare|--update
set -euo pipefail
standin=$1 screenshots=$2 docs=$3 work=$4 mode=$5
rm -rf "$work"
mkdir -p "$work/made"
# Only the pictures matter here: tones in place of speech are quicker.
"$standin" --tones "$work/game" >"$work/standin.log" 2>&1 || { cat "$work/standin.log"; exit 1; }
case $mode in
  --compare) "$screenshots" "$work/game" "$work/made" --compare "$docs" ;;
  --update) mkdir -p "$docs" && "$screenshots" "$work/game" "$docs" ;;
  *) echo "usage: $0 MAKE_STANDIN_DATA MAKE_SCREENSHOTS DOCS_DIR WORK_DIR --compare|--update" >&2; exit 2 ;;
esac
