#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet.
# Runs apt-get only when something is missing, through sudo when not root.
set -euo pipefail

missing=()
find_missing() {
  local pkg status
  missing=()
  for pkg in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done
}
find_missing "$@"
[[ ${#missing[@]} -eq 0 ]] && exit 0

# The test run's parts start at once and each installs what it needs: one
# installs at a time, and each then asks again what another left missing.
# tools/build-sdl2.sh takes the same lock for its apt-get update.
exec 9>"${MOLVERIK_INSTALL_LOCK:-${TMPDIR:-/tmp}/molverik-install-packages.lock}"
flock 9
find_missing "$@"
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
  install -y --no-install-recommends "${missing[@]}"
