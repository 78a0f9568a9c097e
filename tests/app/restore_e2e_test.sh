#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through a real X server: rows collected and exported, the program killed with
# kill -9, started again; the rows are restored, and their export is the page written before
# the kill. Then the question before the end: none when every row is exported, one naming the
# unexported row otherwise, where Escape keeps the program running and "Beenden" ends it and
# removes its journal. Runs inside tests/with-xvfb, which gives it an empty state folder.
# Usage: restore_e2e_test.sh PATH_TO_MIRELO VERSION
# MIRELO_SHOTS=FOLDER also saves screenshots of the restore question and the quit question.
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

shot() { [ -z "${MIRELO_SHOTS:-}" ] || import -window root "$MIRELO_SHOTS/$1.png"; }


# First run: three rows, exported, then the program is killed.
start_program
find_main
first_invariance_row "Erste"
add_invariance_row "Zweite Ärztin"
add_invariance_row "Dritte"
export_invariance_table "$out/seite.htm"
check "the export is written" "$([ -s "$out/seite.htm" ] && echo yes || echo no)" yes
check "the running program keeps a journal" "$(journals)" 1
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
mv "$out/seite.htm" "$out/vorher.htm"

# Second run: the question, Enter restores.
start_program
question=$(window "^Mirelo$" || true)
check "the restore question appears" "$([ -n "$question" ] && echo yes || echo no)" yes
shot restore-question
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return
find_main
export_invariance_table "$out/seite.htm"
# The same page but for its time line.
check "the restored table exports the same page" \
    "$(diff <(head -n -1 "$out/vorher.htm") <(head -n -1 "$out/seite.htm") >/dev/null &&
        echo same || echo different)" same
check "the page holds three rows" "$(grep -c '^<TR>' "$out/seite.htm")" 4

# Every row exported: the program ends without a question.
quit_by_menu
check "with every row exported, Beenden ends at once" "$(wait_end)" no
check "the orderly end removes the journal" "$(journals)" 0

# Third run: an unexported row, then the end is asked for.
start_program
find_main
add_invariance_row "Vierte"
quit_by_menu
box=$(window "^Mirelo beenden$" || true)
check "the quit question appears" "$([ -n "$box" ] && echo yes || echo no)" yes
shot quit-question
xdotool key Escape
eventually sh -c '! xdotool search --onlyvisible --name "^Mirelo beenden$"' >/dev/null
check "Escape keeps the program running" "$(running)" yes
kill -9 "$pid"
wait "$pid" 2>/dev/null || true

# Fourth run: restored as unexported, so the question comes again; "Beenden" ends it.
start_program
window "^Mirelo$" >/dev/null
xdotool key Return
find_main
quit_by_menu
box=$(window "^Mirelo beenden$" || true)
check "the restored unexported row is asked for" "$([ -n "$box" ] && echo yes || echo no)" yes
xdotool key Tab space # from "Abbrechen", the default, to "Beenden"
check "Beenden ends the program" "$(wait_end)" no
check "and removes the journal" "$(journals)" 0

checks_summary
