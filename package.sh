#!/usr/bin/env bash
# Makes the release packages in packages/: ./package.sh [linux] [windows] [web]
# (all three when none is named).
set -euo pipefail
cd "$(dirname "$0")"
kinds=("$@")
((${#kinds[@]})) || kinds=(linux windows web)
for kind in "${kinds[@]}"; do
  case $kind in
    linux | windows | web) "tools/package/$kind.sh" ;;
    *) echo "usage: $0 [linux] [windows] [web]" >&2; exit 2 ;;
  esac
done
