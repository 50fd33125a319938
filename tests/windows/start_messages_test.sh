#!/usr/bin/env bash
# What a Windows player is told at start, under Wine on an X display:
# 1. --help started the way a shortcut or Run starts it (no console to
#    write to) answers in a message box, and ends with status 0 once it is
#    closed;
# 2. an unknown option so started is refused in a message box, status 2;
# 3. a window that cannot be opened (a video driver that is not there) is
#    told on standard error and in a message box, status 1;
# 4. a game folder named on the command line that does not exist is named
#    on standard error, with the stand-in set's notice, and the set plays.
# Usage: start_messages_test.sh EXE   (WINEPREFIX: a booted prefix)
set -euo pipefail
exe=$(realpath "$1")
: "${WINEPREFIX:?a Wine prefix made for this run}"
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"
require_tools wine winepath xdotool xprop

end_helpers() { wineserver -k 2>/dev/null; }

# close_box STATUS: the message box in $wid is answered with Enter, and the
# program then ends with STATUS.
close_box() {
  xdotool windowactivate --sync "$wid"
  xdotool key Return
  ended_with "$1"
  # Gone before the next start looks for its window.
  poll 10 "the message box to close" eval '! xdotool search --onlyvisible --name "^MOLVERIK$" >/dev/null'
}

# started_without_console ARGUMENT...: as Explorer, a shortcut or Run start
# it, with no console for it to join.
started_without_console() {
  launch env WINEDEBUG=-all SDL_AUDIODRIVER=dummy wine cmd /c start "" /wait "$exe_path" "$@"
}

# Wine's desktop process starts with the first program and keeps its
# display: the X server comes first.
start_x
start_wm
# Into a file: Wine's services, started with winepath, would hold a pipe open.
LC_ALL=C.UTF-8 WINEDEBUG=-all winepath -w "$exe" >"$work/exe_path"
exe_path=$(cat "$work/exe_path")

echo "-- --help without a console: a message box"
started_without_console --help
[[ $(xprop -id "$wid" WM_CLASS) == *molverik-sdl.exe* ]] || fail "the window is not the program's"
close_box 0

echo "-- an unknown option without a console: a message box, status 2"
started_without_console -v
close_box 2

echo "-- a window that cannot be opened: standard error and a message box, status 1"
launch env WINEDEBUG=-all SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=none-such wine "$exe"
close_box 1
grep -q "^molverik: The game's window could not be opened: " "$work/app.log" \
  || fail "the window's failure is not on standard error"

echo "-- a named folder that does not exist: told, and the stand-in set plays"
launch env WINEDEBUG=-all SDL_AUDIODRIVER=dummy wine "$exe" 'C:\Pelit\Molverk'
told() {
  grep -qF 'molverik: The folder C:\Pelit\Molverk does not hold the game: there is no such folder.' "$work/app.log" \
    && grep -q '^molverik: This is the stand-in set made by' "$work/app.log"
}
poll 20 "the named folder and the stand-in set on standard error" told
close_by_window_manager
echo "PASS"
