#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu by keyboard through a real X server: F10 opens "Datei", the arrows move to "Hilfe",
# Enter chooses "Information"; F10 and Escape twice give the focus back to the field it came
# from; Alt alone, Enter, Enter chooses "Datei" > "Beenden" and the program ends.
# Runs inside tests/with-xvfb. Usage: menu_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

"$mirelo" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Mirelo V${version//./\\.} " | head -n1)
xdotool windowfocus --sync "$wid"

# Waits (at most ten seconds) until a visible window named $1 exists; prints yes or no.
appears() {
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
            echo yes
            return
        fi
        sleep 0.1
    done
    echo no
}

# The focus starts in the name field.
xdotool type --delay 40 "Abc"
xdotool key --delay 100 F10 Right Right Return
check "F10, Right, Right, Enter opens \"Information\"" "$(appears "^Information$")" yes
info=$(xdotool search --onlyvisible --name "^Information$" | head -n1)
xdotool windowfocus --sync "$info"
xdotool key --delay 40 Return # its "OK" button
xdotool windowfocus --sync "$wid"

# Into the menu and out again: the typing goes on in the name field.
xdotool key --delay 100 F10 Escape Escape
xdotool type --delay 40 "x"
printf 'nichts' | xclip -selection clipboard -i
xdotool key --delay 40 ctrl+a ctrl+c
name=""
for _ in $(seq 100); do
    name=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$name" != nichts ] && break
    sleep 0.1
done
check "after Escape the focus is back in the name field" "$name" "Abcx"

# Alt alone highlights "Datei"; Enter opens it, Enter chooses "Beenden".
xdotool key --delay 100 alt Return Return
ended=no
for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        ended=yes
        break
    fi
    sleep 0.1
done
check "Alt, Enter, Enter ends the program through \"Beenden\"" "$ended" yes

checks_summary
