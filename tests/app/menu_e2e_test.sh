#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu by keyboard through a real X server: F10 opens "Datei", the arrows move to "Hilfe",
# Enter chooses "Information"; F10 and Escape twice give the focus back to the field it came
# from; Alt alone, Enter and the access key B choose "Datei" > "Beenden" and the program ends.
# Runs inside tests/with-xvfb. Usage: menu_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

start_main

# Waits (at most ten seconds) until a visible window named $1 exists; prints yes or no.
appears() { eventually xdotool search --onlyvisible --name "$1"; }

# The focus starts in the name field.
xdotool type --delay 40 "Abc"
xdotool key --delay 100 F10 Right Right Right Return
check "F10, Right, Right, Right, Enter opens \"Information\"" "$(appears "^Information$")" yes
info=$(xdotool search --onlyvisible --name "^Information$" | head -n1)
xdotool windowfocus --sync "$info"
xdotool key --delay 40 Return # its "OK" button
xdotool windowfocus --sync "$wid"

# Into the menu and out again: the typing goes on in the name field.
xdotool key --delay 100 F10 Escape Escape
xdotool type --delay 40 "x"
mark_clipboard
xdotool key --delay 40 ctrl+a ctrl+c
check "after Escape the focus is back in the name field" "$(clipboard_changed)" "Abcx"

# Alt alone highlights "Datei"; Enter opens it, its access key B chooses "Beenden".
xdotool key --delay 100 alt Return b
check "Alt, Enter, B ends the program through \"Beenden\"" "$(wait_end)" no

checks_summary
