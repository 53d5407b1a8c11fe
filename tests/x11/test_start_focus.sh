#!/usr/bin/env bash
# The window takes the keyboard itself when it is first shown. The program starts with the pointer off its
# window, and the test gives it no focus and clicks nothing: without a window manager, keys would then go to
# whatever lies under the pointer. The pupil goes to the registration field with Shift+Tab, types a name and
# presses the Menu key, which opens nothing; only then a click on "Inscrire" shows where the name went: it must
# be registered.
#
# Usage: test_start_focus.sh PATH-OF-TIRELUNE; with X11_WM=openbox under that window manager, else with none.
set -u
x11_name=test_start_focus
source "$(dirname "$0")/x11lib.sh"

pupil=Anna
x11_start_display 1280 1024
x11_start_window_manager
# The centred window leaves the screen's top-left corner free.
xdotool mousemove --sync 5 5 || fail "the pointer cannot be moved off the window's place"
folder=$x11_tmp/run
x11_start_program "$folder"

# The X server's keyboard focus, as a window id in decimal; the server's own answer, not the test's doing.
focus_is_the_window() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
wait_until 60 focus_is_the_window ||
    fail "the window did not take the keyboard when it was shown"
window_geometry "$window" || fail "the window's geometry cannot be read"
eval "$(xdotool getmouselocation --shell)"
((X < 155 && Y < 202)) || fail "the pointer at $X,$Y lies on the window"

# At the start the selection panel holds the focus; the registration field comes before it in the tab order.
xdotool key shift+Tab
xdotool type --delay 40 "$pupil"
# The Menu key would open the field's edit menu, and the pupil's next keys would go to it.
xdotool key Menu
window_geometry "$window"
controls_at "$X" "$Y"
# "Inscrire" lights up under the pointer once the program has handled the keys before, unless a menu they opened
# holds the pointer.
inscrire_look() { area_look $((entree_x + 156)) $((group_y + 196)) 93 40; }
unlit_look=$(inscrire_look)
inscrire_lit_or_popup() { [ "$(inscrire_look)" != "$unlit_look" ] || ! no_popup; }
point_at $((entree_x + 156 + 46)) $((group_y + 196 + 20))
wait_until 60 inscrire_lit_or_popup || fail "\"Inscrire\" did not light up under the pointer within 60 s"
no_popup || fail "the Menu key opened a menu in the registration field"
xdotool click 1
registered() { [ -f "$folder/Eleves/TRLN1/$pupil" ]; }
wait_until 60 registered || fail "the name typed did not reach the registration field: the player folder holds" \
    "\"$(ls "$folder/Eleves/TRLN1" 2>/dev/null | tr '\n' ' ')\", the caption is \"$(xdotool getwindowname "$window")\""
players=$(ls "$folder/Eleves/TRLN1")
[ "$players" = "$pupil" ] || fail "the player folder holds \"$(tr '\n' ' ' <<<"$players")\", not $pupil alone"
caption_names_the_pupil() {
    [ "$(xdotool getwindowname "$window")" = " Minuvelle. Tu es $pupil et tu joues au niveau 1." ]
}
wait_until 60 caption_names_the_pupil || fail "the caption is \"$(xdotool getwindowname "$window")\""

x11_pass "the name typed at the start was registered, ${x11_wm:-with no window manager}"
