#!/usr/bin/env bash
# During a game, the keys that take a program's menus elsewhere (a lone Alt, left or right, AltGr on a French
# keyboard, F10, the Menu key, Alt+F, Alt+I, Escape) do nothing: after each, a digit and Enter reach the
# answer. The digit shows once and is checked, no menu or other window opens, and the level, the window's
# caption and the pupil's file stay as they were. Each key is tried on a freshly posed question, so that the
# check shows in the picture; the test then finds the right answer digit by digit for the next question, and
# plays a new game when the clock nears the end of one.
#
# Usage: test_keys.sh PATH-OF-TIRELUNE; with X11_WM=openbox under that window manager, else with none.
set -u
x11_name=test_keys
source "$(dirname "$0")/x11lib.sh"
x11_require setxkbmap /usr/bin/convert
magick_convert=/usr/bin/convert # the real ImageMagick one: another convert may come first on PATH

pupil=Lou
game_ms=75000 # 100 ticks of 750 ms at level 3
x11_start_display 1280 1024
x11_start_window_manager
setxkbmap -layout us || fail "setxkbmap cannot set the US layout"
folder=$x11_tmp/run
mkdir -p "$folder/Eleves/TRLN1"
player_file=$folder/Eleves/TRLN1/$pupil
printf 'Ton niveau :\n3\nTes résultats :\n2-9-24 -> Niveau 2 : 11 points.\n' >"$player_file"
x11_start_program "$folder"
xdotool windowfocus --sync "$window" || fail "could not give the keyboard focus to the window"
window_geometry "$window" || fail "the window's geometry cannot be read"
# Below the 25-pixel menu bar the group box lies centred in the client area, its children inside its frame.
group_x=$((X + (970 - 952) / 2 + 2))
group_y=$((Y + 25 + (595 - 575) / 2 + 2))
entree_x=$((group_x + 1))
picture_x=$((group_x + 23))
picture_y=$((group_y + 51))
start_x=$((group_x + 49))
start_y=$((group_y + 430))

title() { xdotool getwindowname "$window"; }
title_is() { [ "$(title)" = "$1" ]; }

# --- reading the question picture -----------------------------------------------------------------------------
# The answer line "C'est  ..." is written in its own teal over everything else: the right edge of that colour
# moves by one character's width for each character of the answer.
answer_right_edge() {
    import -window root -crop "820x95+$((picture_x + 80))+$((picture_y + 145))" +repage "$x11_tmp/answer.png" \
        2>/dev/null || return 1
    "$magick_convert" "$x11_tmp/answer.png" -fuzz 6% -fill white +opaque 'rgb(25,142,160)' -trim \
        -format '%[fx:page.x + w]' info: 2>/dev/null
}
empty_edge= # where the line ends with nothing typed after "C'est"
answer_is() { [ "$(answer_right_edge)" = "$1" ]; }
answer_is_not() {
    local edge
    edge=$(answer_right_edge)
    [ -n "$edge" ] && [ "$edge" != "$1" ]
}
# The veil over the picture's white inside, at a spot clear of the bar, the cover and the text: a check clears
# it in part (a wrong answer) or whole (a right one); each new question of the level lays it the same again.
veil_spot() { pixel $((picture_x + 800)) $((picture_y + 62)); }
posed_veil=
fresh_question() { [ "$(veil_spot)" = "$posed_veil" ]; }
solved_veil() { [ "$(veil_spot)" = "255 255 255" ]; }
# Once the check of an answer is on the screen: the question is over when its veil is cleared, or when the pause
# after the right answer has already given way to the next question.
question_over() { solved_veil || fresh_question; }

# --- the game ---------------------------------------------------------------------------------------------------
start_picture_shown() { [ "$(pixel $((start_x + 2)) $((start_y + 60)))" = "0 100 0" ]; }
start_picture_gone() { ! start_picture_shown; }
# Before the first game the picture is white where the veil goes.
question_posed() {
    posed_veil=$(veil_spot)
    [ -n "$posed_veil" ] && [ "$posed_veil" != "255 255 255" ]
}
game_started_ms=
# Clicks the start picture; the first question is posed in the same step as the picture goes.
start_game() {
    wait_until 60 start_picture_shown || fail "the start picture is not shown"
    click $((start_x + 120)) $((start_y + 64))
    wait_until 60 start_picture_gone || fail "the click on the start picture did not start the game"
    game_started_ms=$(x11_elapsed_ms)
    wait_until 60 question_posed || fail "no question was posed: the veil reads \"$posed_veil\""
    cp "$player_file" "$x11_tmp/player_file_before"
    log "a game at level 3 runs; the veil of a posed question reads \"$posed_veil\""
}

# When too little of the game is left for one more key, waits for its end, closes the message, and plays on with
# "Continuer". The game's end writes its result into the player file: the file is compared from then on.
key_margin_ms=15000
make_time_for_a_key() {
    local left_ms=$((game_ms - ($(x11_elapsed_ms) - game_started_ms)))
    [ "$left_ms" -gt "$key_margin_ms" ] && return 0
    log "the game clock nears its end: a new game"
    wait_until $((left_ms / 1000 + 60)) one_popup || fail "no message at the end of the game"
    xdotool windowfocus --sync "$popup" key Return
    wait_until 60 no_popup || fail "Enter did not close the message at the end of the game"
    xdotool windowfocus --sync "$window"
    click $((group_x + 226 + 54 + 136)) $((group_y + 3 + 80 + 55)) # "Continuer" on the end panel
    start_game
}

# Answers the open question, checked wrong once already, right: each digit in turn until the veil clears. Each
# digit waits for the line to show it, and the Enter after it for a BackSpace to empty the line again: by then the
# check is on the screen, and the next digit cannot reach the question that follows a right answer.
solve_question() {
    local digit
    xdotool key BackSpace BackSpace
    wait_until 60 answer_is "$empty_edge" || fail "BackSpace did not empty the answer line"
    for digit in 0 1 2 3 4 5 6 7 8 9; do
        xdotool key "$digit"
        wait_until 60 answer_is_not "$empty_edge" || fail "the digit $digit did not show in the answer line"
        xdotool key Return BackSpace
        wait_until 60 answer_is "$empty_edge" || fail "BackSpace did not empty the answer line after $digit"
        question_over && return 0
    done
    fail "no digit answered the question right"
}

# After the pause a new question comes with its veil laid whole again.
next_question() {
    question_over || solve_question
    wait_until 60 fresh_question || fail "no fresh question came after a right answer"
}

# What is on the screen once the 5 after the keys was handled, or a window they opened instead.
answer_grew_or_popup() { answer_is_not "$1" || ! no_popup; }
# A check changes the veil; a right 5 may already have made way for the next question, its answer line empty.
answer_checked() {
    local veil
    veil=$(veil_spot)
    { [ -n "$veil" ] && [ "$veil" != "$1" ]; } || answer_is "$empty_edge"
}
answer_checked_or_popup() { answer_checked "$1" || ! no_popup; }

answer_width=
# Presses the keys given (xdotool key names), then the digit 5 and Enter, on a question that nothing has been
# typed into yet. The first call presses no key: it measures what one "5" adds to the answer line. The program
# takes keys in the order they come: once the 5 shows, the keys before it were handled.
try_keys() {
    local name=$1 edge_after veil_before
    shift
    make_time_for_a_key
    wait_until 60 fresh_question || fail "$name: no freshly posed question to try it on"
    empty_edge=$(answer_right_edge)
    veil_before=$(veil_spot)
    [ -n "$empty_edge" ] || fail "$name: the answer line \"C'est\" cannot be seen"
    [ $# -gt 0 ] && xdotool key --delay 60 "$@"
    xdotool key 5
    wait_until 60 answer_grew_or_popup "$empty_edge"
    no_popup || fail "$name, or the 5 after it, opened a window: $(geometry_line "$(other_windows | head -n 1)")"
    edge_after=$(answer_right_edge)
    [ "$edge_after" != "$empty_edge" ] || fail "$name, then 5: the 5 did not show in the answer line within 60 s:" \
        "$name took the keyboard away from the game"
    [ -n "$answer_width" ] || answer_width=$((edge_after - empty_edge))
    ((answer_width > 10)) || fail "5 typed on its own does not show in the answer line"
    [ $((edge_after - empty_edge)) = "$answer_width" ] || fail "$name, then 5: the answer line grew by" \
        "$((edge_after - empty_edge)) pixels, not the $answer_width of one \"5\" typed on its own"
    xdotool key Return
    wait_until 60 answer_checked_or_popup "$veil_before"
    no_popup || fail "$name, then 5 and Enter, opened a window: a menu took the keys"
    answer_checked "$veil_before" || fail "$name, then 5 and Enter: the answer was not checked within 60 s"
    title_is "$playing_caption" || fail "$name changed the caption to \"$(title)\""
    cmp -s "$player_file" "$x11_tmp/player_file_before" || fail "$name changed the player file: $(cat "$player_file")"
    log "$name: 5 showed once and was checked; no menu, the caption and the player file unchanged"
    next_question
}

# --- the pupil, "Jouer", the start picture ---------------------------------------------------------------------
xdotool mousemove --sync $((entree_x + 36 + 150)) $((group_y + 302 + 28)) click 1 key ctrl+a
xdotool type --delay 30 "$pupil"
playing_caption=" Trouver le résultat d'une somme. Tu es $pupil et tu joues au niveau 3."
loaded() { [[ $(title) == *"Tu es $pupil et tu joues au niveau 3."* ]]; }
wait_until 60 loaded || fail "typing \"$pupil\" in the player list loaded nobody: the caption is \"$(title)\""
click $((entree_x + 113 + 80)) $((group_y + 380 + 55)) # "Jouer"
wait_until 60 title_is "$playing_caption" || fail "\"Jouer\" set up no game at level 3: the caption is \"$(title)\""
start_game

try_keys "5 on its own"
try_keys "a lone left Alt" Alt_L
try_keys "a lone right Alt" Alt_R
try_keys "F10" F10
try_keys "the Menu key" Menu
try_keys "Alt+F" alt+f
try_keys "Alt+I" alt+i
try_keys "Escape" Escape
try_keys "Alt, twice" Alt_L Alt_L
setxkbmap -layout fr || fail "setxkbmap cannot set the French layout"
# On the French layout a 5 takes Shift, which the US one makes "%": once a 5 shows, the program has the new
# layout, and AltGr is not read as the right Alt. The 5 is taken back before the keys are tried.
make_time_for_a_key
wait_until 60 fresh_question || fail "no freshly posed question to try the French layout on"
xdotool key 5
wait_until 60 answer_is_not "$empty_edge" || fail "a 5 typed on the French layout does not show in the answer line"
xdotool key BackSpace
wait_until 60 answer_is "$empty_edge" || fail "BackSpace did not empty the answer line"
try_keys "AltGr on a French keyboard" ISO_Level3_Shift
try_keys "a lone left Alt on a French keyboard" Alt_L

program_alive || fail "the program ended during the keys"
x11_pass "no key took the game to a menu, ${x11_wm:-with no window manager}"
