#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through a real X server: two invariance results are added to their table, the
# table window is opened, the second row is clicked and then the empty grid below the rows; the
# row stays selected, so Ctrl+C copies it and "ausgewählte Zeile(n) löschen" deletes it.
# Runs inside tests/with-xvfb. Usage: selection_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

start_main

# Two results: name, Enter; reliability, Enter; sample, Enter; Enter on "Berechnen"; Tab to
# "Hinzufügen", Enter (the focus then moves on to the classification fields: Shift+Tab back).
xdotool type --delay 40 "Erster"
xdotool key --delay 40 Return KP_9 Return KP_1 KP_0 KP_0 KP_Enter KP_Enter Tab KP_Enter
# Back into the name field by a click, and the second result.
click_control EInputName
xdotool key ctrl+a
xdotool type --delay 40 "Zweiter"
xdotool key --delay 40 Return Return Return KP_Enter Tab KP_Enter

open_table
# The grid at (5, 32), its header row and the two rows 15 pixels high: the second row, then
# well below the last one.
xdotool mousemove --sync $((X + 5 + 100)) $((Y + 32 + 15 + 15 + 8)) click 1
xdotool mousemove --sync $((X + 5 + 100)) $((Y + 32 + 150)) click 1
mark_clipboard
xdotool key --delay 40 ctrl+c
plain=$(clipboard_changed text/plain)
check "Ctrl+C copies the selected row" "$(grep -c $'^2\tZweiter\t' <<<"$plain" || true)" 1
check "only that row" "$(grep -c $'^1\t' <<<"$plain" || true)" 0

# "ausgewählte Zeile(n) löschen", then all rows copied: only the first is left.
at=$(control_at table delbut)
xdotool mousemove --sync $((X + ${at% *})) $((Y + ${at#* })) click 1
xdotool mousemove --sync $((X + 5 + 100)) $((Y + 32 + 150)) click 1
mark_clipboard
xdotool key --delay 40 ctrl+a ctrl+c
plain=$(clipboard_changed text/plain)
check "the delete button deleted the second row" "$(grep -c 'Zweiter' <<<"$plain" || true)" 0
check "the first row is left" "$(grep -c $'^1\tErster\t' <<<"$plain" || true)" 1

checks_summary
