#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The case file as a user meets it, through a real X server: rows collected and saved with
# Ctrl+S into a file of the user's alone, the title naming it, the program ended without a
# question and without a journal left; the next start given the file on the command line shows
# the same rows, exports the same page, and asks at the end once a row was added after the save;
# killed then, the next start restores the rows into their case.
# Runs inside tests/with-xvfb. Usage: casefile_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

out=$(mktemp -d)
pid=
trap 'if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi; rm -rf "$out"' EXIT
case_file="$out/Fall Meier.mirelo"

title() { xdotool getwindowname "$wid"; }

# First run: two rows, saved with Ctrl+S, then exported.
start_program
find_main
first_invariance_row "Erste"
add_invariance_row "Zweite"
xdotool key ctrl+s
dialog=$(window "^Fall speichern" || true)
check "Ctrl+S asks for the case's file" "$([ -n "$dialog" ] && echo yes || echo no)" yes
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$case_file"
xdotool key Return
check "the case file is written" "$(eventually test -s "$case_file")" yes
check "the case file is the user's alone" "$(stat -c %a "$case_file")" 600
find_main
check "the title names the case" "$(title | grep -c ' – Fall Meier\.mirelo$' || true)" 1
export_invariance_table "$out/seite.htm"
mv "$out/seite.htm" "$out/vorher.htm"
quit_by_menu
check "rows saved in the case end the program without a question" "$(wait_end)" no
check "and leave no journal" "$(journals)" 0

# Second run: the file on the command line, as the file manager passes it.
start_program "$case_file"
find_main
check "the title names the opened case" "$(title | grep -c ' – Fall Meier\.mirelo$' || true)" 1
export_invariance_table "$out/seite.htm"
# The same page but for its time line.
check "the opened case exports the same page" \
    "$(diff <(head -n -1 "$out/vorher.htm") <(head -n -1 "$out/seite.htm") >/dev/null &&
        echo same || echo different)" same
check "the page holds both rows" "$(grep -c '^<TR>' "$out/seite.htm")" 3
add_invariance_row "Dritte"
quit_by_menu
box=$(window "^Mirelo beenden$" || true)
check "a row added after the save is asked for at the end" \
    "$([ -n "$box" ] && echo yes || echo no)" yes
xdotool key Escape
eventually sh -c '! xdotool search --onlyvisible --name "^Mirelo beenden$"' >/dev/null
check "Escape keeps the program running" "$(running)" yes

# The program is killed with the row unsaved. The next start restores the rows, and they know
# their case again: the title names it with the mark of unsaved changes, and Ctrl+S writes into
# the case's file without asking for a name.
check "the journal holds the unsaved row" \
    "$(eventually grep -q Dritte "$XDG_STATE_HOME"/mirelo/journal-*.json)" yes
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
start_program
question=$(window "^Mirelo$" || true)
check "the restore question appears" "$([ -n "$question" ] && echo yes || echo no)" yes
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return
find_main
check "the restored rows name their case, marked as unsaved" \
    "$(title | grep -c ' – Fall Meier\.mirelo\*$' || true)" 1
xdotool key ctrl+s
check "Ctrl+S saves the restored rows into their case" \
    "$(eventually grep -q Dritte "$case_file")" yes
check "without asking for a name" "$(xdotool search --onlyvisible --name '^Fall speichern' | wc -l)" 0
check "and the mark goes" "$(eventually sh -c "xdotool getwindowname $wid | grep -q ' – Fall Meier\.mirelo\$'")" yes
quit_by_menu
check "the saved rows end the program without a question" "$(wait_end)" no
check "and leave no journal" "$(journals)" 0

checks_summary
