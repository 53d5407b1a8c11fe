# Shared by the X11 tests, sourced, not run: a display of the test's own, an optional window manager, the program
# started in an empty folder, and reading windows off the X server.
#
# A test sets x11_name before sourcing, then calls x11_start_display, x11_start_window_manager and
# x11_start_program. With X11_WM=openbox the window manager is openbox; unset or empty, there is none.

x11_tmp=$(mktemp -d "${TMPDIR:-/tmp}/${x11_name:-x11}.XXXXXX")
x11_started_ns=$(date +%s%N)
x11_passed=0
xvfb_pid=
wm_pid=
program_pid=
window=

x11_elapsed_ms() { echo $((($(date +%s%N) - x11_started_ns) / 1000000)); }
log() {
    local ms
    ms=$(x11_elapsed_ms)
    printf '[%3d.%d s] %s\n' $((ms / 1000)) $((ms % 1000 / 100)) "$*"
}

fail() {
    log "FAIL: $*"
    if [ -n "${DISPLAY:-}" ] && import -window root "$x11_tmp/failure.png" 2>/dev/null; then
        log "screenshot of the failure: $x11_tmp/failure.png"
    fi
    [ -s "$x11_tmp/program.log" ] && { log "program output:"; sed 's/^/    /' "$x11_tmp/program.log"; }
    log "files kept in $x11_tmp"
    exit 1
}

x11_end() {
    local pid_name pid
    for pid_name in program_pid wm_pid xvfb_pid; do
        pid=${!pid_name}
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
        printf -v "$pid_name" ''
    done
}

x11_cleanup() {
    x11_end
    [ "$x11_passed" = 1 ] && rm -rf "$x11_tmp"
}
trap x11_cleanup EXIT
trap 'fail "interrupted"' INT TERM HUP

# Runs the command in the other arguments every tenth of a second until it succeeds or $1 seconds have passed.
wait_until() {
    local deadline=$(($(x11_elapsed_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(x11_elapsed_ms)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

x11_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
}

x11_wm=${X11_WM:-}
case $x11_wm in
    '' | openbox) ;;
    *) fail "X11_WM is \"$x11_wm\": only openbox, or nothing for no window manager" ;;
esac
x11_require Xvfb xauth mcookie xdotool xwininfo xprop import $x11_wm

x11_display_known() {
    grep -q '^[0-9][0-9]*$' "$x11_tmp/display" 2>/dev/null && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$x11_tmp/xvfb.log")"
    return 1
}
x11_server_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

# A display of its own, of $1 x $2 pixels: Xvfb picks a free number and tells it, so that parallel tests never
# share one, and accepts only the cookie of the test's own authority file. It never resets: a reset when the last
# client leaves refuses the program that connects just then.
x11_start_display() {
    local cookie
    export XAUTHORITY=$x11_tmp/Xauthority
    cookie=$(mcookie)
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie" || fail "xauth cannot write $XAUTHORITY"
    : >"$x11_tmp/display"
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -auth "$XAUTHORITY" -nolisten tcp -noreset \
        3>"$x11_tmp/display" >"$x11_tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_until 60 x11_display_known || fail "Xvfb gave no display number within 60 s"
    export DISPLAY=":$(cat "$x11_tmp/display")"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    wait_until 60 x11_server_answers || fail "the X server on $DISPLAY does not answer"
    screen_width=$1
    screen_height=$2
}

x11_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

x11_start_window_manager() {
    if [ -z "$x11_wm" ]; then
        log "display $DISPLAY, ${screen_width}x$screen_height, no window manager"
        return
    fi
    openbox --sm-disable >"$x11_tmp/wm.log" 2>&1 &
    wm_pid=$!
    wait_until 60 x11_wm_running || fail "openbox did not take the screen within 60 s: $(cat "$x11_tmp/wm.log")"
    log "display $DISPLAY, ${screen_width}x$screen_height, under openbox"
}

program_alive() { kill -0 "$program_pid" 2>/dev/null; }

# The program's main window: the one visible window titled exactly "Tirelune" (xdotool ignores case).
x11_find_main_window() {
    local found
    program_alive || fail "the program ended before it showed its window"
    for found in $(xdotool search --onlyvisible --pid "$program_pid" --name '^Tirelune$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$found")" = Tirelune ] && { window=$found; return 0; }
    done
    return 1
}

# Starts the program in the folder $1 (made if needed) and waits for its window; the window is in $window.
x11_start_program() {
    local folder=$1
    mkdir -p "$folder"
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        export XDG_RUNTIME_DIR=$x11_tmp/runtime
        mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    fi
    (cd "$folder" && QT_QPA_PLATFORM=xcb exec "$x11_binary") >"$x11_tmp/program.log" 2>&1 &
    program_pid=$!
    window=
    wait_until 60 x11_find_main_window || fail "no window titled \"Tirelune\" appeared within 60 s"
}

# Ends the program with "kill" and waits for it.
x11_kill_program() {
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

# X Y WIDTH HEIGHT of a window's inside on the screen, asked of the X server itself: under a window manager
# xdotool's getwindowgeometry gives the place of the frame around it.
window_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    WIDTH=$(awk '/Width:/ { print $NF }' <<<"$info")
    HEIGHT=$(awk '/Height:/ { print $NF }' <<<"$info")
}

# The same as one line "X Y WIDTH HEIGHT".
geometry_line() {
    local X Y WIDTH HEIGHT
    window_geometry "$1" || return 1
    echo "$X $Y $WIDTH $HEIGHT"
}

# The program's visible windows other than its main window: a menu, a list's pop-up, a message box.
other_windows() {
    xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$window"
}

# The one other window, in $popup, once exactly one is shown.
one_popup() {
    local others
    others=$(other_windows)
    [ -n "$others" ] && [ "$(wc -l <<<"$others")" = 1 ] && popup=$others
}
no_popup() { [ -z "$(other_windows)" ]; }

# Moves the pointer to x y and waits until it is there; xdotool's own wait never ends when it is there already.
point_at() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    [ "$X $Y" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}

click() { point_at "$1" "$2" && xdotool click 1; }

# Where the window's controls are, from its place X Y: below the 25-pixel menu bar the group box lies centred in
# the 970 x 595 client area, and its children are placed from the corner inside its 2-pixel frame.
controls_at() {
    group_x=$(($1 + (970 - 952) / 2 + 2))
    group_y=$(($2 + 25 + (595 - 575) / 2 + 2))
    entree_x=$((group_x + 1))
    combo_x=$((entree_x + 36))
    combo_y=$((group_y + 302))
}

# Clicks at $2 $3 and checks that one pop-up opens with its top-left corner within 8 pixels of $4 $5, just under
# the control $1 it belongs to; leaves it open, in $popup, at $popup_x $popup_y, $popup_width x $popup_height.
# Messages start with $x11_context.
popup_opens_under() {
    click "$2" "$3"
    popup=
    wait_until 60 one_popup || fail "${x11_context:-}a click on $1 opened no pop-up within 60 s"
    read -r popup_x popup_y popup_width popup_height <<<"$(geometry_line "$popup")"
    ((popup_x >= $4 - 8 && popup_x <= $4 + 8 && popup_y >= $5 - 8 && popup_y <= $5 + 8)) ||
        fail "${x11_context:-}$1 opened its pop-up at $popup_x,$popup_y, not under it at $4,$5"
}

# "Fichier" is the first item of the menu bar; its menu opens below the item's left edge.
fichier_opens_under_it() {
    popup_opens_under "\"Fichier\"" $(($1 + 30)) $(($2 + 12)) $(($1 + 6)) $(($2 + 20))
}

close_popup() {
    xdotool key Escape
    wait_until 60 no_popup || fail "${x11_context:-}Escape did not close the pop-up within 60 s"
}

# The colour of one pixel of the screen, as "r g b".
pixel() {
    import -window root -crop "1x1+$1+$2" +repage -depth 8 rgb:- 2>/dev/null | od -An -tu1 | awk '{ $1 = $1; print }'
}

# A digest of what the screen shows in the area at $1 $2 of $3 x $4 pixels: it changes when a pixel there does.
area_look() {
    import -window root -crop "${3}x$4+$1+$2" +repage -depth 8 rgb:- 2>/dev/null | md5sum
}

x11_pass() {
    x11_passed=1
    log "PASS: $*"
}

x11_binary=$(readlink -f "${1:?usage: bash ${x11_name:-test}.sh PATH-OF-TIRELUNE}")
[ -x "$x11_binary" ] || fail "no program at $x11_binary"
