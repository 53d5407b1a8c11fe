#!/usr/bin/env bash
# A whole game in a real X11 window, driven only by the mouse and the keyboard as a pupil plays it: register,
# "Jouer", the start picture, every question read off the screen and answered until the game clock ends the
# game, the end-of-game message, the end panel, the player file, "Continuer", then "Quitter" in the menu.
# Twice during the game the pupil clicks "Vérifier" with nothing typed and closes "Tu n'as rien écrit" (once
# with Enter, once with the mouse), then answers with the pointer off the window: each key must count once.
#
# Usage: test_whole_game.sh PATH-OF-TIRELUNE
# With X11_WM=openbox the game is played under that window manager, else with none, as in a kiosk.
# With WHOLE_GAME_KEEP=1 the temporary folder, with a picture of every question read, stays after a pass too.
set -u

x11_name=whole_game
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x11lib.sh
. "$here/x11lib.sh"
reader=$here/whole_game_read.py
magick_convert=/usr/bin/convert # the real ImageMagick one: another convert may come first on PATH
pupil=Pupille
game_ms=75000          # 100 ticks of 750 ms at level 1
answering_ms=70000     # no new question is taken after this, so that no key can reach the end-of-game message
typing_ms=72000        # and no answer is typed after this
patience=60            # seconds that any one thing may take to show on a loaded machine before the test fails
export OMP_THREAD_LIMIT=1 # tesseract answers faster on one thread while other jobs run

tmp=$x11_tmp
work=$tmp/work
mkdir "$work"

elapsed() { x11_elapsed_ms; }
seconds() { local ms=$1; printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100)); }
x11_require "$magick_convert" tesseract python3

x11_start_display 1280 1024
x11_start_window_manager

# --- reading the screen -------------------------------------------------------------------------------------------
# Whether the pixel at x y is within 12 of the colour r g b in every channel.
pixel_is() {
    local seen
    seen=$(pixel "$1" "$2")
    awk -v seen="$seen" -v want="$3 $4 $5" 'BEGIN {
        split(seen, s, " "); split(want, w, " ")
        for (i = 1; i <= 3; i++) if (s[i] == "" || s[i] - w[i] > 12 || w[i] - s[i] > 12) exit 1
    }'
}

# OCR of a screen rectangle (width height x y), scaled up, as lines of text.
read_text() {
    import -window root -crop "${1}x${2}+${3}+${4}" +repage "$tmp/text.png" 2>/dev/null || return 1
    "$magick_convert" "$tmp/text.png" -scale 300% -colorspace Gray "$tmp/text_big.png" || return 1
    tesseract "$tmp/text_big.png" stdout --psm 6 2>/dev/null | sed "s/[’‘]/'/g; /^[[:space:]]*\$/d"
}

# Where OCR finds a word in a screen rectangle (width height x y): the word's centre on the screen, "x y".
find_word() {
    import -window root -crop "${1}x${2}+${3}+${4}" +repage "$tmp/word.png" 2>/dev/null || return 1
    "$magick_convert" "$tmp/word.png" -scale 300% "$tmp/word_big.png" || return 1
    tesseract "$tmp/word_big.png" stdout --psm 6 tsv 2>/dev/null |
        awk -F '\t' -v word="$5" -v x="$3" -v y="$4" \
            '$12 == word { printf "%d %d\n", x + ($7 + $9 / 2) / 3, y + ($8 + $10 / 2) / 3; exit }'
}

# The score over the gauge, digit by digit (the reader's --score).
read_score() {
    import -window root -crop "311x87+$gauge_x+$gauge_y" +repage -depth 8 "ppm:$tmp/gauge.ppm" 2>/dev/null &&
        python3 "$reader" --score "$tmp/gauge.ppm"
}

# The question picture (Image1) as a PPM file, for the reader.
shoot_picture() {
    import -window root -crop "911x315+$picture_x+$picture_y" +repage -depth 8 "ppm:$1" 2>/dev/null
}

picture_state() {
    shoot_picture "$tmp/state.ppm" && python3 "$reader" --state "$tmp/state.ppm"
}

# Waits up to $1 seconds for the command in the other arguments to succeed; fails at once if the program ends.
wait_for() {
    local limit=$1
    shift
    wait_until "$limit" alive_and "$@"
}
alive_and() {
    "$@" && return 0
    program_alive || fail "the program ended unexpectedly"
    return 1
}

# The reader's models of the faces, drawn before the game so that the first question costs no more than the others.
python3 "$reader" --prepare "$tmp" || fail "the reader could not draw its models of the faces"

# --- start the program in an empty working folder -----------------------------------------------------------------
x11_start_program "$work"
xdotool windowfocus --sync "$window" || fail "could not give the keyboard focus to the window"
window_geometry "$window" || fail "the window's geometry cannot be read"
window_x=$X
window_y=$Y
log "window $window at $window_x,$window_y, $WIDTH x $HEIGHT"
if [ "$WIDTH" != 970 ] || [ "$HEIGHT" != 620 ]; then
    fail "the window is $WIDTH x $HEIGHT, not 970 x 620"
fi
if [ "$window_x" != $(((screen_width - 970) / 2)) ] || [ "$window_y" != $(((screen_height - 620) / 2)) ]; then
    fail "the window is not centred on the screen: at $window_x,$window_y"
fi

controls_at "$window_x" "$window_y"
entree_y=$group_y
picture_x=$((group_x + 23))
picture_y=$((group_y + 51))
start_x=$((group_x + 49))
start_y=$((group_y + 430))
gauge_x=$((group_x + 344 + 253))
gauge_y=$((group_y + 447 + 8))
check_x=$((group_x + 344 + 11 + 73))
check_y=$((group_y + 447 + 24 + 24))
fini_x=$((group_x + 226))
fini_y=$((group_y + 3))
player_file=$work/Eleves/TRLN1/$pupil

# --- register a new pupil -----------------------------------------------------------------------------------------
xdotool mousemove --sync $((entree_x + 48 + 152)) $((entree_y + 150 + 17)) click --repeat 2 --delay 80 1
xdotool type --delay 40 "$pupil"
click $((entree_x + 156 + 46)) $((entree_y + 196 + 20)) # "Inscrire"
wait_for "$patience" test -f "$player_file" || fail "\"Inscrire\" created no player file $player_file"
players=$(find "$work/Eleves/TRLN1" -mindepth 1 -printf '%f\n')
[ "$players" = "$pupil" ] || fail "the player folder holds \"$(echo "$players" | tr '\n' ' ')\", not one file $pupil"
[ "$(cat "$player_file")" = "$(printf 'Ton niveau :\n1\nTes résultats :')" ] ||
    fail "the new player file is not the three header lines at level 1: $(od -c "$player_file" | head)"
title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
wait_for "$patience" title_is " Minuvelle. Tu es $pupil et tu joues au niveau 1." ||
    fail "the registration did not load the pupil; the window title is \"$(xdotool getwindowname "$window")\""
log "registered $pupil: $player_file"

# --- "Jouer", then the start picture ------------------------------------------------------------------------------
click $((entree_x + 113 + 80)) $((entree_y + 380 + 55)) # "Jouer"
selection_gone() { ! pixel_is $((entree_x + 5)) $((entree_y + 200)) 221 221 255; }
wait_for "$patience" selection_gone || fail "\"Jouer\" did not hide the selection panel"
# The start picture's dark green frame; the whole picture is compared again after "Continuer".
start_picture_frame() {
    pixel_is $((start_x + 2)) $((start_y + 60)) 0 100 0 && pixel_is $((start_x + 120)) $((start_y + 2)) 0 100 0
}
wait_for "$patience" start_picture_frame || fail "\"Jouer\" did not show the start picture"
# The frame may show before the rest is painted: the picture kept is the first one that two shots agree on.
start_picture_still() {
    import -window root -crop "240x128+$start_x+$start_y" +repage "$tmp/start_shot.png" 2>/dev/null || return 1
    [ -f "$tmp/start_picture.png" ] &&
        [ "$(compare -metric AE "$tmp/start_picture.png" "$tmp/start_shot.png" null: 2>&1)" = 0 ] && return 0
    mv "$tmp/start_shot.png" "$tmp/start_picture.png"
    return 1
}
wait_for "$patience" start_picture_still || fail "the start picture did not keep still"
wait_for "$patience" title_is " Trouver le résultat d'une somme. Tu es $pupil et tu joues au niveau 1." ||
    fail "the game was not set up at level 1; the window title is \"$(xdotool getwindowname "$window")\""

date_before=$(date +%-d-%-m-%y)
click $((start_x + 120)) $((start_y + 64))
game_started=$(elapsed)
log "clicked the start picture: the game clock runs"

question_posed() { [ "$(picture_state | cut -d' ' -f1)" = posed ]; }
answer_checked() {
    answered_state=$(picture_state | cut -d' ' -f1)
    [ "$answered_state" = solved ] || [ "$answered_state" = wrong ]
}
next_question() { question_posed || [ -n "$(other_windows)" ]; }
answer_checked_or_over() { answer_checked || [ -n "$(other_windows)" ]; }
wait_for "$patience" question_posed ||
    fail "no question picture after the click on the start picture (reader: $(picture_state))"

# "Vérifier" with nothing typed: the box "Tu n'as rien écrit", closed with Enter or a click on its OK; then the
# pointer leaves the window, so that only a window that took the keyboard back gets the answer.
check_with_nothing_typed() {
    local how=$1 box ok_at ok_x ok_y
    click "$check_x" "$check_y"
    wait_for "$patience" box_open || fail "\"Vérifier\" with nothing typed showed no message"
    box=$(other_windows | head -n 1)
    if [ "$how" = Enter ]; then
        xdotool key Return
    else
        window_geometry "$box"
        box_button_found() {
            import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -depth 8 "ppm:$tmp/box.ppm" 2>/dev/null &&
                ok_at=$(python3 "$reader" --button "$tmp/box.ppm") && [ "$ok_at" != "?" ]
        }
        wait_for "$patience" box_button_found || fail "no button found in the message \"Tu n'as rien écrit\""
        read -r ok_x ok_y <<<"$ok_at"
        click $((X + ok_x)) $((Y + ok_y))
    fi
    wait_for "$patience" box_closed || fail "the message \"Tu n'as rien écrit\" did not close with $how"
    xdotool mousemove --sync 2 2
    log "question $questions: \"Vérifier\" with nothing typed, the message closed with $how"
}
box_open() { [ -n "$(other_windows)" ]; }
box_closed() { [ -z "$(other_windows)" ]; }

# --- the game: read each question, type the answer, Enter -------------------------------------------------------
right=0
wrong=0
questions=0
uncertain_in_a_row=0
answered_state=
while :; do
    [ $(($(elapsed) - game_started)) -ge "$answering_ms" ] && break
    [ -n "$(other_windows)" ] && break
    program_alive || fail "the program ended during the game"
    shoot_picture "$tmp/question.ppm" || fail "could not take a picture of the question"
    read -r state _ question pattern answer verdict < <(python3 "$reader" "$tmp/question.ppm")
    if [ "${state:-}" != posed ]; then
        sleep 0.1
        continue
    fi
    if [ "$verdict" != ok ]; then
        uncertain_in_a_row=$((uncertain_in_a_row + 1))
        "$magick_convert" "$tmp/question.ppm" "$tmp/uncertain_$((questions + 1))_$uncertain_in_a_row.png"
        log "question $((questions + 1)): uncertain read ($verdict; question ${question}, places $pattern), reading again"
        [ "$uncertain_in_a_row" -ge 10 ] &&
            fail "ten reads in a row of question $((questions + 1)) were uncertain; see $tmp/uncertain_*.png"
        sleep 0.2
        continue
    fi
    uncertain_in_a_row=0
    [ $(($(elapsed) - game_started)) -ge "$typing_ms" ] && break
    questions=$((questions + 1))
    [ "${WHOLE_GAME_KEEP:-0}" = 1 ] && "$magick_convert" "$tmp/question.ppm" "$tmp/question_$questions.png"
    case $questions in
        3) check_with_nothing_typed Enter ;;
        6) check_with_nothing_typed mouse ;;
    esac
    for ((at = 0; at < ${#answer}; at++)); do xdotool key "${answer:at:1}"; done
    xdotool key Return
    wait_for "$patience" answer_checked_or_over
    if [ "$answered_state" != solved ] && [ "$answered_state" != wrong ]; then
        [ -n "$(other_windows)" ] && { log "question $questions: the game ended as the answer went in"; break; }
        "$magick_convert" "$tmp/question.ppm" "$tmp/unanswered.png"
        fail "question $questions (${question/-/ - }): typing \"$answer\" and Enter changed nothing in the picture" \
            "within $patience s: the keys did not reach the answer (state now: $(picture_state))"
    fi
    if [ "$answered_state" = wrong ]; then
        wrong=$((wrong + 1))
        "$magick_convert" "$tmp/question.ppm" "$tmp/judged_wrong_$questions.png"
        log "question $questions: read ${question/-/ - } (places $pattern), answered $answer: judged WRONG"
        for _ in $(seq ${#answer}); do xdotool key BackSpace; done
        continue
    fi
    right=$((right + 1))
    log "question $questions: read ${question/-/ - } (places $pattern), answered $answer: right ($right points)"
    wait_for "$patience" next_question || fail "no next question within $patience s after the right answer to question $questions"
done
log "stopped answering $(seconds $(($(elapsed) - game_started))) s after the start: $right right, $wrong judged wrong"
[ "$wrong" = 0 ] || fail "$wrong answers read from both the question line and the tokens were judged wrong"
[ "$right" -ge 10 ] || fail "only $right right answers in the game: the pupil cannot pass"

# --- the end of the game: the message, then the end panel --------------------------------------------------------
end_message_shown() { [ -n "$(other_windows)" ]; }
wait_for $(((game_ms - answering_ms) / 1000 + patience)) end_message_shown ||
    fail "no message after the 100th tick of the game clock"
game_lasted=$(($(elapsed) - game_started))
box=$(other_windows | head -n 1)
log "a message window appeared $(seconds "$game_lasted") s after the click on the start picture"
# The clock runs at its real speed: a game of 100 ticks, never shorter, and late by no more than a loaded machine makes it.
if [ "$game_lasted" -lt $((game_ms - 1000)) ] || [ "$game_lasted" -gt $((game_ms + 5000)) ]; then
    fail "the game lasted $(seconds "$game_lasted") s, not the $(seconds "$game_ms") s of 100 ticks of 750 ms"
fi
window_geometry "$box"
# A window shows before it is painted: every read of the screen below is tried again for a few seconds.
message_reads_the_end() {
    message=$(read_text "$WIDTH" "$HEIGHT" "$X" "$Y")
    echo "$message" | grep -qF "C'est fini pour cette fois."
}
message=
wait_for "$patience" message_reads_the_end ||
    fail "the message reads \"$(echo "$message" | tr '\n' '|')\", not \"C'est fini pour cette fois.\""
log "the message reads: $(echo "$message" | tr '\n' '|')"
fini_shown() { pixel_is $((fini_x + 20)) $((fini_y + 20)) 48 170 0; }
fini_shown && fail "the end panel shows while the message is still open"
# Behind the message the gauge shows the bar of 100 ticks, up to 2 pixels below its top, and the final score.
full_bar() { pixel_is $((gauge_x + 290)) $((gauge_y + 4)) 0 255 0; }
wait_for "$patience" full_bar || fail "the gauge does not show the full bar at the end"
gauge_shows_score() { gauge_score=$(read_score); [ "$gauge_score" = "$right" ]; }
gauge_score=
wait_for "$patience" gauge_shows_score || fail "the gauge shows \"$gauge_score\", not the $right points scored"
log "the gauge shows the score \"$gauge_score\""
message_closed() { [ -z "$(other_windows)" ]; }
for _ in 1 2; do
    xdotool windowfocus --sync "$box" && xdotool key Return
    wait_for "$patience" message_closed && break
done
message_closed || fail "Enter did not close the message"
xdotool windowfocus --sync "$window"
wait_for "$patience" fini_shown || fail "the end panel did not show after the message"

end_panel_reads_pass() {
    result=$(read_text 434 100 "$fini_x" $((fini_y + 240)))
    [[ "$(echo "$result" | tr -d ' \n')" == *"Bravo!Tupassesauniveau2."* ]]
}
result=
wait_for "$patience" end_panel_reads_pass || fail "the end panel reads \"$(echo "$result" | tr '\n' '|')\"," \
    "not \"Bravo !\" and \"Tu passes au niveau 2.\""
log "the end panel reads: $(echo "$result" | tr '\n' '|')"

mapfile -t lines <"$player_file"
date_after=$(date +%-d-%-m-%y)
log "the player file: $(tr '\n' '|' <"$player_file")"
if [ "${#lines[@]}" != 4 ] || [ "${lines[0]}" != "Ton niveau :" ] || [ "${lines[1]}" != 2 ] ||
    [ "${lines[2]}" != "Tes résultats :" ]; then
    fail "the player file is not at level 2 with one history line"
fi
[ "${lines[3]}" = "$date_before -> Niveau 1 : $right points." ] ||
    [ "${lines[3]}" = "$date_after -> Niveau 1 : $right points." ] ||
    fail "the history line is \"${lines[3]}\", not \"$date_after -> Niveau 1 : $right points.\""
log "score $right: the pupil passes to level 2"

# --- "Continuer": the start picture is back, at level 2 ----------------------------------------------------------
click $((fini_x + 54 + 136)) $((fini_y + 80 + 55))
fini_hidden() { ! fini_shown; }
wait_for "$patience" fini_hidden || fail "\"Continuer\" did not hide the end panel"
start_picture_back() {
    import -window root -crop "240x128+$start_x+$start_y" +repage "$tmp/start_again.png" 2>/dev/null &&
        [ "$(compare -metric AE "$tmp/start_picture.png" "$tmp/start_again.png" null: 2>&1)" = 0 ]
}
wait_for "$patience" start_picture_back || fail "the start picture did not come back after \"Continuer\""
wait_for "$patience" title_is " Trouver le résultat d'une somme. Tu es $pupil et tu joues au niveau 2." ||
    fail "the next game was not set up at level 2; the window title is \"$(xdotool getwindowname "$window")\""
log "\"Continuer\": the start picture is back, at level 2"

# --- "Fichier", "Quitter" -----------------------------------------------------------------------------------------
file_before_quit=$(cat "$player_file")
menu_bar_read() { menu_at=$(find_word 300 25 "$window_x" "$window_y" Fichier); [ -n "$menu_at" ]; }
wait_for "$patience" menu_bar_read || fail "OCR found no \"Fichier\" in the menu bar"
read -r menu_x menu_y <<<"$menu_at"
click "$menu_x" "$menu_y"
menu_open() { [ -n "$(other_windows)" ]; }
wait_for "$patience" menu_open || fail "a click on \"Fichier\" opened no menu"
menu=$(other_windows | head -n 1)
window_geometry "$menu"
menu_read() { quit_at=$(find_word "$WIDTH" "$HEIGHT" "$X" "$Y" Quitter); [ -n "$quit_at" ]; }
wait_for "$patience" menu_read || fail "OCR found no \"Quitter\" in the menu \"Fichier\""
read -r quit_x quit_y <<<"$quit_at"
click "$quit_x" "$quit_y"
ended() { ! program_alive; }
wait_for_end() {
    local deadline=$(($(elapsed) + patience * 1000))
    until ended; do
        [ "$(elapsed)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}
wait_for_end || fail "the program did not end within $patience s of \"Quitter\""
wait "$program_pid"
status=$?
program_pid=
[ "$status" = 0 ] || fail "the program ended with status $status after \"Quitter\""
[ "$(cat "$player_file")" = "$file_before_quit" ] || fail "\"Quitter\" before any point changed the player file"
log "\"Quitter\": the program ended with status 0"

x11_pass "$questions questions, $right points, $(($(elapsed) / 1000)) s in all"
if [ "${WHOLE_GAME_KEEP:-0}" = 1 ]; then
    x11_passed=0
    log "files kept in $tmp"
fi
