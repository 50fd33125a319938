#!/usr/bin/env bash
# Checks that every tracked C++ file is as clang-format lays it out: tools/check-format.sh [--fix]
# With --fix, the files that are not are formatted in place.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
case "${1:-}" in
  "") ;;
  --fix) fix=true ;;
  *) echo "usage: tools/check-format.sh [--fix]" >&2; exit 2 ;;
esac

# The layout is the one clang-format 14 gives; other versions may disagree.
if ! command -v clang-format-14 >/dev/null && ! command -v clang-format >/dev/null; then
  tools/install-packages.sh clang-format
fi
formatter=$(command -v clang-format-14 || command -v clang-format)
version=$("$formatter" --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
[[ $version == 14 ]] || echo "note: $formatter is version ${version:-unknown}, the tree is laid out by 14" >&2

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
[[ ${#files[@]} -gt 0 ]] || { echo "no tracked C++ files found" >&2; exit 1; }

# One run over all files: a run per file takes seconds more.
status=0
report=$("$formatter" --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t offending < <(sed -n 's/:[0-9]*:[0-9]*: error: code should be clang-formatted.*//p' <<<"$report" | sort -u)

if [[ $status -ne 0 && ${#offending[@]} -eq 0 ]]; then
  # The formatter failed on something other than layout: say what.
  echo "$report" >&2
  echo "clang-format failed (status $status)" >&2
  exit 1
fi
if [[ ${#offending[@]} -eq 0 ]]; then
  echo "Formatting: ${#files[@]} files as clang-format lays them out."
  exit 0
fi
if $fix; then
  "$formatter" -i "${offending[@]}"
  printf 'formatted %s\n' "${offending[@]}"
  exit 0
fi
echo "Not as clang-format lays them out:" >&2
printf '  %s\n' "${offending[@]}" >&2
echo "Run tools/check-format.sh --fix to format them." >&2
exit 1
