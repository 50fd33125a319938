#!/usr/bin/env bash
# The program from the Debian package, started as the desktop menu starts it:
# no argument, the home directory as the current directory, a fresh
# XDG_DATA_HOME. It plays the installed stand-in set, read-only, and keeps the
# high-score table in the player's data directory; a game set that the player
# puts there comes first.
# Usage: linux_package_e2e.sh SOURCE_DIR VERSION GAME_E2E_CHECK SHOT_DIR
set -euo pipefail
source_dir=$1 version=$2 check=$(realpath "$3") shots=$(realpath -m "$4")
deb=$source_dir/packages/molverik_${version}_$(dpkg --print-architecture).deb
program='' standin=''
# shellcheck source=tests/e2e/game_e2e_lib.sh
source "$source_dir/tests/e2e/game_e2e_lib.sh"
# The extracted tree is made read-only below: writable again for the clean-up.
trap 'chmod -R u+w "$work" 2>/dev/null || true; cleanup' EXIT

[[ -f $deb ]] || fail "no package at $deb"
root=$work/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/games/molverik
installed_set=$root/usr/share/games/molverik
ln -s "$installed_set" "$work/game"  # where the picture checks read the pictures
home=$work/home data_home=$work/home/.xdg-data
mkdir -p "$home"
chmod -R a-w "$root"
(cd "$installed_set" && ls -la --time-style=+ . && md5sum -- *) >"$work/set_before"

# start_from_menu [ARGUMENT...]: as the desktop menu starts it, with these
# arguments added.
start_from_menu() {
  launch env -C "$home" HOME="$home" XDG_DATA_HOME="$data_home" SDL_AUDIODRIVER=dummy "$program" "$@"
}

quit_from_title_menu() {
  xdotool key q
  ended_with 0
}

# As the menu starts it, with the one argument a player would not add: a
# seed under which a game ended by Esc in its first answer window enters the
# table.
start_from_menu --seed "$(seed_for e+)"
to_title_menu
keep_shot package_intro
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"

table=$data_home/molverik/standin/hiscore.qrd
escape_into_table "$table" testi
quit_from_title_menu

# Six entries, CR LF, the new name among them; nothing else written anywhere.
(($(grep -c $'\r$' "$table") == 12)) || fail "the table has not 12 CR LF lines"
grep -qx $'testi\r' "$table" || fail "the name is not in the table"
written=$(cd "$data_home" && find . -type f)
[[ $written == ./molverik/standin/hiscore.qrd ]] || fail "files written in XDG_DATA_HOME: $written"
(cd "$installed_set" && ls -la --time-style=+ . && md5sum -- *) >"$work/set_after"
cmp -s "$work/set_before" "$work/set_after" || fail "the installed stand-in set changed"
[[ -z $(find "$home" -path "$data_home" -prune -o -newer "$work/set_before" -type f -print) ]] ||
  fail "files written in the home directory"
echo "table written in $table; stand-in set untouched"

# A game set of the player's own in XDG_DATA_HOME/molverik: here one whose
# intro is the stand-in's ride picture, so that the intro tells the sets apart.
mine=$data_home/molverik
cp "$installed_set"/* "$mine/"
chmod u+w "$mine"/*
cp "$installed_set/ZOPPA_#2.EXE" "$mine/ZOPPA_#1.EXE"
start_from_menu
poll 30 "the intro of the player's own set" shows_picture ZOPPA_#2.EXE 0.97
keep_shot package_players_set
xdotool key space
poll 30 "the title menu" shows_colours "${title_menu[@]}"
quit_from_title_menu
echo "the player's own set played"
