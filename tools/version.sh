#!/usr/bin/env bash
# Prints molverik's version, from the one place it is written: the top
# CMakeLists.txt's project(molverik VERSION ...).
set -euo pipefail
version=$(sed -n 's/^project(molverik VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[[ -n $version ]] || { echo "no project(molverik VERSION ...) in CMakeLists.txt" >&2; exit 1; }
echo "$version"
