#!/usr/bin/env bash
# Starts the program in a real X11 session of its own, in an empty working directory, and checks that it
# makes the player folder, maps its one window at the centre of the screen, and ends with exit code 0 when
# "Fichier" then "Quitter" are clicked with the mouse.
# Usage: bash test_smoke.sh <path-to-tirelune>
set -u
x11_name=test_smoke
source "$(dirname "$0")/x11lib.sh"

x11_start_display 1280 1024
x11_start_window_manager
folder=$x11_tmp/run
x11_start_program "$folder"
[ "$(xdotool search --onlyvisible --name '^Tirelune$' | wc -l)" = 1 ] || fail "more than one window titled \"Tirelune\""
[ -d "$folder/Eleves/TRLN1" ] || fail "the player folder Eleves/TRLN1/ was not created"

expected="$(((screen_width - 970) / 2)) $(((screen_height - 620) / 2)) 970 620"
centred() { [ "$(geometry_line "$window")" = "$expected" ]; }
wait_until 5 centred || fail "window at $(geometry_line "$window") (x y width height), expected $expected"

xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
window_geometry "$window"
fichier_opens_under_it "$X" "$Y"
# "Quitter" is the fourth and last of the menu's four items of equal height.
click $((popup_x + popup_width / 3)) $((popup_y + popup_height * 7 / 8))

program_ended() { ! program_alive; }
wait_until 10 program_ended || fail "the program still runs 10 s after \"Quitter\" was clicked"
wait "$program_pid"
status=$?
program_pid=
((status == 0)) || fail "the program ended with exit code $status"
x11_pass "one window \"Tirelune\" of 970x620 at $expected; Quitter ended it with 0"
