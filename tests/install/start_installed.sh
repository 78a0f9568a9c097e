#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts an installed program in the X server of tests/with-xvfb, waits for its main window,
# checks that the window belongs to the menu entry and that the toolkit's German texts are
# found (read when the first of them is needed), and ends the program through "Datei" >
# "Beenden". Usage: start_installed.sh PATH_TO_MIRELO PATH_TO_DESKTOP_FILE VERSION
set -euo pipefail
mirelo=$1
desktop=$2
version=$3

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

log=$(mktemp)
# An empty state folder: no journal of another run is offered, and none is left behind.
state=$(mktemp -d)
XDG_STATE_HOME=$state "$mirelo" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$log" "$state"' EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Mirelo V${version//./\\.} " | head -n1 || true)
if [ -z "$wid" ]; then
    cat "$log"
    check "the main window appears" no yes
    exit 1
fi
check "the main window appears" yes yes

# The toolkit's German texts (the file dialog, its buttons, key names) are read from its
# translation file qtbase_de when the first of them is needed, and the file stays mapped; the
# main window's first frame needs none of them.
catalogue_loaded() { grep -q '/qtbase_de\.qm$' "/proc/$pid/maps" 2>/dev/null; }
loaded=no
catalogue_loaded && loaded=yes
check "the start has not read qtbase_de" "$loaded" no

# The desktop groups the window under the menu entry by its window class.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop")
check "the window class is the menu entry's" \
    "$(xprop -id "$wid" WM_CLASS | grep -c "\"$wmclass\"" || true)" 1

# "Datei" is the first entry of the menu bar above the 524 pixels of the client area; its menu
# opens as a window of its own, "Beenden" its last item, with the access key B.
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu_height=$((HEIGHT - 524))
xdotool mousemove --sync $((X + 12)) $((Y + menu_height / 2)) click 1
menu_open() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ]; }
check "the menu \"Datei\" opens" "$(eventually menu_open)" yes
# "Bearbeiten", next to it, shows its entry's keys in German ("Strg+Umschalt+C"): the first of
# the toolkit's texts.
xdotool key Right
check "the program has read qtbase_de for the key names" "$(eventually catalogue_loaded)" yes
xdotool key Left
xdotool key b

still_running=$(wait_end)
check "\"Beenden\" ends the program" "$still_running" no
if [ "$still_running" = no ]; then
    status=0
    wait "$pid" || status=$?
    check "the program ends without error" "$status" 0
fi

checks_summary
