#!/usr/bin/env bash
# Starts the program several times in a row and opens, each time, the menu "Fichier" and the player list with
# the mouse: each pop-up must open directly under its control, where the X server has the window, not where a
# stale idea of its place would put it.
#
# Usage: test_popups.sh PATH-OF-TIRELUNE; with X11_WM=openbox under that window manager, else with none.
# POPUP_STARTS sets how many starts (8 unless told).
set -u
x11_name=test_popups
source "$(dirname "$0")/x11lib.sh"

starts=${POPUP_STARTS:-8}
x11_start_display 1280 1024
x11_start_window_manager
folder=$x11_tmp/run
mkdir -p "$folder/Eleves/TRLN1"
for pupil in Lou Marc Zoe; do
    printf 'Ton niveau :\n1\nTes résultats :\n' >"$folder/Eleves/TRLN1/$pupil"
done

for ((run = 1; run <= starts; run++)); do
    x11_context="start $run: "
    x11_start_program "$folder"
    window_geometry "$window" || fail "${x11_context}the window's geometry cannot be read"
    fichier_opens_under_it "$X" "$Y"
    log "${x11_context}window at $X,$Y; \"Fichier\" opened at $popup_x,$popup_y"
    close_popup
    # The player list's drop-down button is at the right end of ComboBox1; the list opens below the combo box.
    controls_at "$X" "$Y"
    popup_opens_under "the player list" $((combo_x + 318 - 12)) $((combo_y + 28)) "$combo_x" $((combo_y + 57))
    log "${x11_context}the player list opened at $popup_x,$popup_y"
    close_popup
    x11_kill_program
done

x11_pass "$starts starts, ${x11_wm:-with no window manager}: every pop-up opened under its control"
