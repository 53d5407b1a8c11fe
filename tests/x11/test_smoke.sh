#!/usr/bin/env bash
# Starts the program in a real X11 session of its own, in an empty working directory, and checks that it
# makes the player folder, maps its one window at the centre of the screen, and ends with exit code 0 when
# "Fichier" then "Quitter" are clicked with the mouse.
# Usage: bash test_smoke.sh <path-to-tirelune>
set -uo pipefail

readonly screen_width=1280 screen_height=1024
readonly window_width=970 window_height=620

binary=$(readlink -f "${1:?usage: bash test_smoke.sh <path-to-tirelune>}")
[[ -x $binary ]] || { echo "FAIL: $binary is not a program" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid='' program_pid=''

cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  if [[ -s $work/program.log ]]; then
    echo "--- program output:" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

# Runs a check every tenth of a second until it passes or the time runs out.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

display_known() {
  [[ -s $work/display ]] && return 0
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
  return 1
}

server_answers() {
  kill -0 "$xvfb_pid" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1
}

# A display of our own: the server picks a free number and tells it; the cookie in our authority file is
# the only one it accepts (the server loads every cookie of the file, the clients look theirs up by number).
start_server() {
  export XAUTHORITY=$work/Xauthority
  local cookie
  cookie=$(mcookie)
  : >"$XAUTHORITY"
  xauth -q -f "$XAUTHORITY" add :0 . "$cookie" || fail "xauth cannot write $XAUTHORITY"
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -auth "$XAUTHORITY" -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until 15 display_known || fail "Xvfb gave no display number within 15 s"
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
  wait_until 15 server_answers || fail "the X server on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

# The visible windows whose title is exactly the given one (xdotool matches names without regard to case).
windows_named() {
  local window
  for window in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [[ $(xdotool getwindowname "$window") == "$1" ]] && echo "$window"
  done
}

geometry_of() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The pop-up menu: a visible window that is neither the main window nor the root, just below the menu bar.
popup_menu() {
  local window
  for window in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    [[ $window == "$main_window" ]] && continue
    local x y width height
    read -r x y width height <<<"$(geometry_of "$window")"
    ((width < screen_width && y >= expected_y && y <= expected_y + 40)) && { echo "$window"; return 0; }
  done
  return 1
}

start_server

mkdir "$work/run"
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
fi
(cd "$work/run" && QT_QPA_PLATFORM=xcb exec "$binary") >"$work/program.log" 2>&1 &
program_pid=$!

main_window=''
window_mapped() {
  program_running || fail "the program ended before it showed its window"
  main_window=$(windows_named Tirelune)
  [[ -n $main_window ]]
}
wait_until 20 window_mapped || fail "no window titled \"Tirelune\" was mapped within 20 s"
(($(wc -w <<<"$main_window") == 1)) || fail "more than one window titled \"Tirelune\": $main_window"

[[ -d $work/run/Eleves/TRLN1 ]] || fail "the player folder Eleves/TRLN1/ was not created"

expected_x=$(((screen_width - window_width) / 2))
expected_y=$(((screen_height - window_height) / 2))
expected="$expected_x $expected_y $window_width $window_height"
centred() { [[ $(geometry_of "$main_window") == "$expected" ]]; }
wait_until 5 centred || fail "window at $(geometry_of "$main_window") (x y width height), expected $expected"

xdotool windowfocus --sync "$main_window" || fail "the window did not take the focus"
# "Fichier" is the first entry of the menu bar, 25 pixels high along the top of the window.
xdotool mousemove --sync $((expected_x + 30)) $((expected_y + 12)) click 1
menu=''
find_menu() { menu=$(popup_menu); [[ -n $menu ]]; }
wait_until 5 find_menu || fail "clicking \"Fichier\" opened no menu"

# "Quitter" is the fourth and last of the menu's four items of equal height.
read -r menu_x menu_y menu_width menu_height <<<"$(geometry_of "$menu")"
xdotool mousemove --sync $((menu_x + menu_width / 3)) $((menu_y + menu_height * 7 / 8)) click 1

wait_until 10 program_ended || fail "the program still runs 10 s after \"Quitter\" was clicked"
wait "$program_pid"
status=$?
program_pid=''
((status == 0)) || fail "the program ended with exit code $status"
echo "PASS: one window \"Tirelune\" of ${window_width}x${window_height} at $expected_x,$expected_y; Quitter ended it with 0"
