# What the package scripts share: the project's version, the time of the
# source, and archives that come out the same bit for bit from the same
# commit, whatever they hold. Sourced, with $root set to the checkout.
# shellcheck shell=bash
# shellcheck disable=SC2154 # root is the sourcing script's

# Every time stamp in a package is the time of the commit it is made from,
# or SOURCE_DATE_EPOCH when the caller gives one.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
    echo "not a git checkout: set SOURCE_DATE_EPOCH to the source's time (seconds since 1970)" >&2
    exit 1
  }
fi
export SOURCE_DATE_EPOCH
# Zip stores local times, and sort orders by the locale: neither may depend
# on the machine.
export TZ=UTC LC_ALL=C
umask 022

# The version, from the one place it is written.
package_version() { "$root/tools/version.sh"; }

# normalize_tree DIR: what an archive records of the files beside their bytes
# made the same everywhere: 0755 for folders and programs, 0644 for the rest,
# the source's time for everything.
normalize_tree() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -perm /111 -exec chmod 0755 {} +
  find "$1" -type f ! -perm /111 -exec chmod 0644 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# reproducible_zip ZIP DIR FOLDER: DIR/FOLDER and all it holds into ZIP, in
# byte order of the names, without owners or extra time fields.
reproducible_zip() {
  local zip_file=$1 dir=$2 folder=$3
  normalize_tree "$dir/$folder"
  rm -f "$zip_file"
  (cd "$dir" && find "$folder" | sort | zip -q -X -@ "$zip_file")
}
