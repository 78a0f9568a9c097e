#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through a real X server: the figures of a subtest typed by hand and classified,
# the result's sentence copied; the figures taken into the test catalogue, the program ended
# and started again; the subtest picked by typing part of its name, the same score classified,
# and the sentence copied is the same. The catalogue file is the user's alone.
# Runs inside tests/with-xvfb, which gives it an empty state and data folder.
# Usage: catalogue_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

catalogue=$XDG_DATA_HOME/mirelo/testkatalog.json

# The classification's sentence through "Ergebnis kopieren", into $copied (the clipboard's
# server stays in the background, so this runs outside a command substitution).
copy_result() {
    mark_clipboard
    xdotool key --delay 40 ctrl+shift+c
    copied=$(clipboard_changed)
}

# First run: typed by hand. The focus starts in the name field, Enter moves on; a typed comma
# is a point.
start_main
xdotool type --delay 40 "IA Rechnen"
xdotool key --delay 40 Return
xdotool type --delay 40 "87"
xdotool key --delay 40 Return
xdotool type --delay 40 "1200"
xdotool key --delay 40 Return
for field in "TWedit 13" "Medit 10,0" "SDedit 3"; do
    read -r name text <<<"$field"
    click_control "$name"
    xdotool key --delay 40 ctrl+a
    xdotool type --delay 40 "$text"
done
click_control Klcalc
copy_result
typed=$copied
check "the typed figures give a classification" \
    "$(case "$typed" in *"Testwert von 13 (M = 10, SD = 3, rtt = .87)"*) echo yes ;;
        *) echo "no: $typed" ;; esac)" yes

# Into the catalogue: "Testkatalog" > "Aktuelle Angaben in den Katalog …".
xdotool key --delay 100 alt+t a
entry=$(window "^Aktuelle Angaben in den Katalog$")
xdotool windowfocus --sync "$entry"
xdotool type --delay 40 "Intelligenztest A"
xdotool key --delay 40 Tab
xdotool type --delay 40 "Rechnen"
xdotool key --delay 40 Return
check "the catalogue is written" "$(eventually test -s "$catalogue")" yes
check "the catalogue file is the user's alone" "$(stat -c %a "$catalogue")" 600
check "its folder is the user's alone" "$(stat -c %a "$(dirname "$catalogue")")" 700

# "Datei" > "Beenden": nothing was added to a table, so the program ends at once.
find_main
xdotool key --delay 100 alt Return b
check "the program ends" "$(wait_end)" no

# Second run: picked by a few letters; the focus is then in the test score.
start_main
xdotool key --delay 40 ctrl+t
picker=$(window "^Test wählen$")
xdotool windowfocus --sync "$picker"
xdotool type --delay 40 "rech"
xdotool key --delay 40 Return
find_main
xdotool type --delay 40 "13" # into the test score, whose text is selected
click_control Klcalc
copy_result
picked=$copied
check "picked, the classification is the typed one" "$picked" "$typed"

checks_summary
