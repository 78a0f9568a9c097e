#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Files other hands touch, end to end through a real X server: a pipe and a link to a device
# chosen for "CSV importieren …" are refused at once with a message, the program runs on; two
# programs on one case: the second one's save over the first one's is asked for, and cancelling
# it leaves the first one's rows in the file.
# Runs inside tests/with-xvfb, which gives it an empty state and data folder.
# Usage: sharedfiles_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

out=$(mktemp -d)
pid=
first=
trap 'kill -9 $pid $first 2>/dev/null || true; rm -rf "$out"' EXIT

# The main window of the program with the process id $1, as find_main finds the only one, raised
# above the other program's: the clicks land on what is on top.
find_main_of() {
    wid=$(timeout 20 xdotool search --sync --onlyvisible --pid "$1" --name "^Mirelo V" | head -n1)
    xdotool windowraise "$wid"
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menu=$((HEIGHT - 524))
}

# "Testkatalog" > "CSV importieren …" with the file $1; prints whether an error box came.
import_file() {
    find_main_of "$pid"
    xdotool key --delay 100 alt+t i
    xdotool windowfocus --sync "$(window "^Testkatalog importieren$")"
    xdotool type --delay 20 "$1"
    xdotool key Return
    local box
    box=$(window "^Fehler$" || true)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        xdotool key Return
        eventually sh -c '! xdotool search --onlyvisible --name "^Fehler$"' >/dev/null
        echo yes
    else
        echo no
    fi
}

mkfifo "$out/pipe.csv"
ln -s /dev/zero "$out/null.csv"
start_program
find_main
check "a pipe chosen for the import is refused at once" "$(import_file "$out/pipe.csv")" yes
check "the program runs on" "$(running)" yes
check "a link to a device chosen for the import is refused at once" \
    "$(import_file "$out/null.csv")" yes
check "the program runs on" "$(running)" yes
check "and reads no device without end" \
    "$(awk '/VmRSS/ { print ($2 < 500000) ? "yes" : "no" }' "/proc/$pid/status")" yes

# Two programs on one case. The first saves its row as the case.
case_file="$out/fall.mirelo"
find_main_of "$pid"
first_invariance_row "Erste"
xdotool key ctrl+s
xdotool windowfocus --sync "$(window "^Fall speichern")"
xdotool type --delay 20 "$case_file"
xdotool key Return
check "the first program saves the case" "$(eventually test -s "$case_file")" yes
first=$pid

# The second opens it, the first adds a row and saves again (no question: the file is its own).
start_program "$case_file"
second=$pid
find_main_of "$second" # shown once the case is open
find_main_of "$first"
add_invariance_row "Von A"
xdotool key ctrl+s
check "the first program's row reaches the file" \
    "$(eventually grep -q "Von A" "$case_file")" yes

# The second adds its row and saves: it is asked, and Escape cancels.
find_main_of "$second"
add_invariance_row "Von B"
xdotool key ctrl+s
question=$(window "^Mirelo$" || true)
check "the second program's save over the first one's is asked for" \
    "$([ -n "$question" ] && echo yes || echo no)" yes
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Escape
sleep 1
check "cancelled, the first program's row stays in the file" \
    "$(grep -c "Von A" "$case_file")" 1
check "and the second one's is not written over it" "$(grep -c "Von B" "$case_file" || true)" 0

kill -9 "$first" "$second" 2>/dev/null || true
checks_summary
