# The harness every end-to-end test shares: a scratch directory, an X server
# of its own, a window manager when asked, the program under test with its
# output kept, polling, and the clean-up of every process on any exit. Sourced.
# shellcheck shell=bash

# require_tools TOOL...: skip the test (exit code 77) when one is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

work=$(mktemp -d)
# The program's remembered settings of a test stay in its scratch directory,
# neither read from the player's nor left for the next test.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid='' wm_pid='' app_pid='' wid=''
cleanup() {
  local pid
  if [[ -n $wid ]]; then xdotool mouseup 1 2>/dev/null || true; fi
  # A test that starts helpers of its own (Wine's server) ends them here.
  if declare -F end_helpers >/dev/null; then end_helpers || true; fi
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [[ -n $pid ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/app.log ]] && { echo "--- program output:" >&2; cat "$work/app.log" >&2; }
  exit 1
}

# poll SECONDS WHAT COMMAND...: retry COMMAND until it succeeds; the
# deadline is SECONDS times poll_scale, for a test whose frames cost more.
poll_scale=1
poll() {
  local deadline=$((SECONDS + $1 * poll_scale)) what=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what (last seen: ${last_seen:-nothing})"
    sleep 0.1
  done
}

app_running() { kill -0 "$app_pid" 2>/dev/null; }

# ended_with STATUS [SECONDS]: the program under test ends, within SECONDS
# (30), with STATUS.
ended_with() {
  poll "${2:-30}" "the program to end" eval '! app_running'
  local status=0
  wait "$app_pid" || status=$?
  app_pid=''
  [[ $status -eq $1 ]] || fail "the program ended with status $status, not $1"
}

# start_x [SCREEN [XVFB OPTION...]]: Xvfb on a display number of its own
# choosing; the screen 1280x1024x24 unless given here or in xvfb_screen.
start_x() {
  local screen=${1:-${xvfb_screen:-1280x1024x24}}
  (($#)) && shift
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" "$@" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 10 "Xvfb" test -s "$work/display"
  local display
  display=$(head -n1 "$work/display")
  export DISPLAY=":$display"
}

# stop_x: the program, the window manager and the X server, for a test that
# tries several screens in turn.
stop_x() {
  local pid
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [[ -n $pid ]]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  app_pid='' wm_pid='' xvfb_pid='' wid=''
}

# start_wm: openbox, for fullscreen and for the window manager's close request.
start_wm() {
  require_tools openbox xprop
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # shellcheck disable=SC2317 # run by poll, which shellcheck does not follow
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  poll 10 "openbox" wm_ready
}

# launch [VAR=VALUE...] PROGRAM [ARGUMENT...]: the program under test, run in
# $work with the software renderer and its output in $work/app.log; then its
# window titled MOLVERIK in $wid.
launch() {
  # In a sanitizer build, the session bus connection that SDL opens through
  # libdbus stays allocated at exit: that library's, not ours.
  printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
  (cd "$work" && exec env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" "$@") >"$work/app.log" 2>&1 &
  app_pid=$!
  # shellcheck disable=SC2317 # run by poll, which shellcheck does not follow
  find_window() {
    app_running || fail "the program ended before its window showed"
    wid=$(xdotool search --onlyvisible --name '^MOLVERIK$' 2>/dev/null | head -n1)
    [[ -n $wid ]]
  }
  poll 60 "a window titled MOLVERIK" find_window
}

# close_by_window_manager: Alt+F4 under openbox sends WM_DELETE_WINDOW, the
# way a user closes the window; the program must end with status 0.
close_by_window_manager() {
  xdotool windowactivate --sync "$wid"
  xdotool key alt+F4
  poll 10 "the program to end" eval '! app_running'
  local status=0
  wait "$app_pid" || status=$?
  app_pid=''
  [[ $status -eq 0 ]] || fail "the program ended with status $status"
}
