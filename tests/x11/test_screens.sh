#!/usr/bin/env bash
# The window on screens of the sizes that schools have, each an X display of its own: after the first show and
# after "Normal" (chosen with the mouse in "Fichier", "Affichage"), the window lies inside the screen where it
# fits, and its top-left corner is on the screen where it does not. Where the program's own places fit, they
# hold to the pixel: centred at the first show, left 174, top 93 in the normal view. After each, "Fichier"
# opens under its item.
#
# Usage: test_screens.sh PATH-OF-TIRELUNE; with X11_WM=openbox under that window manager, else with none.
set -u
x11_name=test_screens
source "$(dirname "$0")/x11lib.sh"

# Per screen: width height, the first place, the place in the normal view.
screens=(
    "1280 1024 155,202 174,93"
    "1366 768 198,74 174,93"
    "1024 768 27,74 54,93"
    "1024 600 27,0 54,0"
    "800 600 0,0 0,0"
)

# The window's place must be the one given in $2, and the window on the screen; $1 says when.
placed() {
    window_geometry "$window" || fail "${x11_context}the window's geometry cannot be read"
    [ "$WIDTH $HEIGHT" = "970 620" ] || fail "${x11_context}$1 the window is $WIDTH x $HEIGHT, not 970 x 620"
    ((X >= 0 && Y >= 0)) || fail "${x11_context}$1 the window's top-left corner $X,$Y is off the screen"
    ((WIDTH > screen_width || X + WIDTH <= screen_width)) ||
        fail "${x11_context}$1 the window at $X,$Y reaches past the screen's right edge"
    ((HEIGHT > screen_height || Y + HEIGHT <= screen_height)) ||
        fail "${x11_context}$1 the window at $X,$Y reaches past the screen's bottom edge"
    [ "$X,$Y" = "$2" ] || fail "${x11_context}$1 the window is at $X,$Y, not at $2"
    fichier_opens_under_it "$X" "$Y"
    close_popup
    log "${x11_context}$1 the window is at $X,$Y; \"Fichier\" opens under its item"
}

# "Fichier", then "Affichage", the third of its four items, whose menu opens beside it; "Normal" is the first
# of that menu's two items.
choose_normal() {
    fichier_opens_under_it "$X" "$Y"
    point_at $((popup_x + popup_width / 3)) $((popup_y + popup_height * 5 / 8))
    local menu=$popup others
    submenu_open() {
        others=$(other_windows | grep -vx "$menu")
        [ -n "$others" ]
    }
    wait_until 5 submenu_open || fail "${x11_context}\"Affichage\" opened no menu"
    window_geometry "$others"
    click $((X + WIDTH / 3)) $((Y + HEIGHT / 4))
    wait_until 5 no_popup || fail "${x11_context}the menus stayed open after \"Normal\""
}

window_at() { window_geometry "$window" && [ "$X,$Y" = "$1" ]; }

for entry in "${screens[@]}"; do
    read -r width height first normal <<<"$entry"
    x11_context="${width}x$height: "
    x11_start_display "$width" "$height"
    x11_start_window_manager
    x11_start_program "$x11_tmp/run"
    wait_until 5 window_at "$first"
    placed "at the first show" "$first"
    choose_normal
    wait_until 5 window_at "$normal"
    placed "after \"Normal\"" "$normal"
    x11_end
done

x11_pass "${#screens[@]} screens, ${x11_wm:-with no window manager}: the window kept to each"
