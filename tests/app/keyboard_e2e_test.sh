#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through a real X server: the program starts with NumLock off, and a whole
# invariance check is typed with keypad keys and Enter only. The results are read back through
# the clipboard. Runs inside tests/with-xvfb.
# Usage: keyboard_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

numlock() { xset q | sed -n 's/.*Num Lock: *\([a-z]*\).*/\1/p'; }
check "NumLock is off before the start" "$(numlock)" off

# An empty state folder: no journal of another run is offered, and none is left behind.
state=$(mktemp -d)
XDG_STATE_HOME=$state "$mirelo" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$state"' EXIT
find_main

keys() { xdotool key --delay 40 "$@"; sleep 0.2; }

# Name, Enter; 9 on the keypad, Enter (0.90); 1 0 0, keypad Enter; keypad Enter on "Berechnen".
xdotool type --delay 40 "Test"
keys Return KP_9 Return KP_1 KP_0 KP_0 KP_Enter KP_Enter

# Reads an output field: click into it, select all, copy.
read_field() { # x and y of the field's centre inside the client area below the menu bar
    xdotool mousemove --sync $((X + $1)) $((Y + menu + $2))
    sleep 0.2
    xdotool click 1
    sleep 0.2
    keys ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null || true
}
check "left bound" "$(read_field $((10 + 160 + 35)) $((305 + 25 + 12)))" "0.85"
check "right bound" "$(read_field $((10 + 160 + 35)) $((305 + 55 + 12)))" "0.93"
check "width" "$(read_field $((10 + 160 + 35)) $((305 + 85 + 12)))" "0.08"
check "verdict" "$(read_field $((10 + 160 + 80)) $((305 + 115 + 12)))" "Praktisch invariant"
check "NumLock is on" "$(numlock)" on

# F1 shows the information window.
xdotool windowfocus --sync "$wid"
keys F1
if timeout 10 xdotool search --sync --onlyvisible --name "^Information$" >/dev/null; then
    check "F1 shows the information window" yes yes
else
    check "F1 shows the information window" no yes
fi

checks_summary
