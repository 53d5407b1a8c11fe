#!/usr/bin/env bash
# Installs the build under a fresh prefix and checks what lands there: the program, a valid desktop entry and
# its icon, nothing else. Then starts the installed program from a folder of its own, and again as the
# desktop entry starts it, and checks where each makes its player folder.
# Usage: bash test_install.sh <cmake> <build-folder>
set -uo pipefail

cmake=${1:?usage: bash test_install.sh <cmake> <build-folder>}
build=${2:?usage: bash test_install.sh <cmake> <build-folder>}

work=$(mktemp -d)
prefix=$work/prefix
program_pid=''

cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  [[ -s $work/program.log ]] && { echo "--- program output:" >&2; cat "$work/program.log" >&2; }
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

program=$prefix/bin/tirelune
entry=$prefix/share/applications/tirelune.desktop
icon=$prefix/share/icons/hicolor/96x96/apps/tirelune.png
expected=$(printf '%s\n' "$program" "$entry" "$icon" | sort)
installed=$(find "$prefix" -type f | sort)
[[ $installed == "$expected" ]] || fail "installed files: $(echo $installed), expected: $(echo $expected)"
[[ -x $program ]] || fail "$program is not executable"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed (desktop-file-utils)"
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || fail "the desktop entry is not valid: $(cat "$work/validate.log")"
[[ ! -s $work/validate.log ]] || fail "desktop-file-validate has remarks: $(cat "$work/validate.log")"

key() { sed -n "s/^$1=//p" "$entry"; }
[[ $(key Name) == Tirelune ]] || fail "the entry's Name is \"$(key Name)\""
[[ $(key Categories) == 'Education;Math;' ]] || fail "the entry's Categories are \"$(key Categories)\""
[[ $(key Icon) == tirelune ]] || fail "the entry's Icon \"$(key Icon)\" is not the installed icon's name"
[[ $(key TryExec) == tirelune ]] || fail "the entry's TryExec \"$(key TryExec)\" is not the installed program"

# A PNG's header holds its width and height, big-endian, at bytes 16 and 20.
png_header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
[[ ${png_header:0:16} == 89504e470d0a1a0a ]] || fail "the icon is not a PNG file"
[[ ${png_header:32:16} == 0000006000000060 ]] || fail "the icon is not 96x96: header $png_header"

# Starts a command in a folder, offscreen, and waits for a player folder to appear in the folder given.
started_makes_player_folder() {
  local run_in=$1 player_home=$2
  shift 2
  (cd "$run_in" && QT_QPA_PLATFORM=offscreen exec "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
  local tries
  for ((tries = 0; tries < 200; ++tries)); do
    kill -0 "$program_pid" 2>/dev/null || fail "$* ended before it made its player folder"
    [[ -d $player_home/Eleves/TRLN1 ]] && break
    sleep 0.1
  done
  [[ -d $player_home/Eleves/TRLN1 ]] || fail "$* made no player folder in $player_home within 20 s"
  kill "$program_pid" && wait "$program_pid" 2>/dev/null
  program_pid=''
}

mkdir "$work/folder"
started_makes_player_folder "$work/folder" "$work/folder" "$program"

# The entry's command, as a launcher would split it: the checks before eval keep desktop-entry quoting and
# shell quoting the same here.
exec_line=$(key Exec)
[[ $exec_line != *[\\\$\`%]* ]] || fail "the entry's Exec \"$exec_line\" needs more than shell quoting"
eval "set -- $exec_line"
mkdir "$work/home" "$work/elsewhere"
HOME=$work/home PATH=$prefix/bin:$PATH started_makes_player_folder "$work/elsewhere" "$work/home" "$@"
[[ ! -e $work/elsewhere/Eleves ]] || fail "the desktop entry's command made its player folder where it was started"

echo "PASS: $(echo "$installed" | sed "s|$prefix/||" | tr '\n' ' ')installed; the desktop entry starts the program in the home folder"
