# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests that drive the program through xdotool in the X server of
# tests/with-xvfb. Source it after setting `version` (the program's version, for the main
# window's caption) and, once the program runs, `pid`: . "$(dirname "$0")/../xdo.sh"
# With MIRELO_CONTROLS naming tests/support's mirelo_controls, controls are clicked by their
# object names where the program puts them (click_control, open_table, save_table_as).

# Where the program puts its controls: lines "WINDOW NAME X Y", the centre of each named control
# of the main window ("main", below its menu bar) and of a table window ("table").
controls=
if [ -n "${MIRELO_CONTROLS:-}" ]; then
    controls=$("$MIRELO_CONTROLS" 2>/dev/null || true)
fi
# Prints "X Y" of the control $2 of the window $1; fails when the program has no such control.
control_at() {
    awk -v window="$1" -v name="$2" '$1 == window && $2 == name { print $3, $4; found = 1 }
        END { exit !found }' <<<"$controls"
}

# The journals in the state folder of tests/with-xvfb.
journals() { find "$XDG_STATE_HOME/mirelo" -maxdepth 1 -name 'journal-*.json' 2>/dev/null | wc -l; }

# Waits (at most 20 seconds) for a visible window whose name matches $1; prints its id, or
# nothing when none appears.
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n1; }

# Runs the command "$@" every tenth of a second until it succeeds, for at most ten seconds;
# prints yes when it did, no otherwise. The command's output is dropped.
eventually() {
    for _ in $(seq 100); do
        if "$@" >/dev/null 2>&1; then
            echo yes
            return
        fi
        sleep 0.1
    done
    echo no
}

# yes while the program ($pid) runs, no once it has ended.
running() { kill -0 "$pid" 2>/dev/null && echo yes || echo no; }

# Waits (at most ten seconds) for the program to end; prints `running` then.
wait_end() {
    for _ in $(seq 100); do
        [ "$(running)" = no ] && break
        sleep 0.1
    done
    running
}

# Finds the main window and gives it the focus; sets wid, its geometry (X, Y, WIDTH, HEIGHT)
# and menu, the height of the menu bar: the client area below it is 524 pixels high.
find_main() {
    wid=$(window "^Mirelo V${version//./\\.} ")
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    menu=$((HEIGHT - 524))
}

# Starts the program ($mirelo) with the arguments "$@", its output dropped; sets pid.
start_program() {
    "$mirelo" "$@" >/dev/null 2>&1 &
    pid=$!
}

# Starts the program ($mirelo), to be ended when the test ends, and finds its main window.
start_main() {
    start_program
    trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT
    find_main
}

# Clicks the point x, y of the main window's client area below its menu bar (after find_main).
click() {
    xdotool mousemove --sync $((X + $1)) $((Y + menu + $2)) click 1
    sleep 0.2
}

# Clicks the main window's control named $1 (after find_main).
click_control() {
    local at
    at=$(control_at main "$1") || { echo "no control $1" >&2; return 1; }
    # shellcheck disable=SC2086 # "X Y"
    click $at
}

# At the start, one invariance row: the name $1, R = 0.90, N = 100, "Berechnen" by the keyboard,
# then "Hinzufügen".
first_invariance_row() {
    xdotool type --delay 40 "$1"
    xdotool key Return KP_9 Return KP_1 KP_0 KP_0 KP_Enter KP_Enter
    click_control BAddToTable
}

# One more invariance row: the name $1 typed over the name field's text, "Berechnen" on the
# fields as they are, "Hinzufügen".
add_invariance_row() {
    click_control EInputName
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    click_control BCalc
    click_control BAddToTable
}

# "Datei" > "Beenden", chosen by its access key (after find_main).
quit_by_menu() {
    # A synced move waits until the pointer moves: it must not start where it ends.
    xdotool mousemove $((X + 1)) $((Y + 1))
    xdotool mousemove --sync $((X + 12)) $((Y + menu / 2)) click 1
    sleep 0.5
    xdotool key b
    sleep 0.5
}

# Clicks "Tabelle" in "Ausgabe Invarianzprüfung" and gives the table window the focus; sets
# table and, as the window's geometry, X and Y.
open_table() {
    click_control BTabelle
    table=$(window "^Tabelle - Ansicht errechneter Werte$")
    xdotool windowfocus --sync "$table"
    eval "$(xdotool getwindowgeometry --shell "$table")"
}

# "Tabelle", "Speichern unter" in the table window, the file name $1 in the save dialog, Return.
save_table_as() {
    open_table
    local at
    at=$(control_at table BSave)
    xdotool mousemove --sync $((X + ${at% *})) $((Y + ${at#* })) click 1
    xdotool windowfocus --sync "$(window "^Speichern unter$")"
    xdotool type --delay 20 "$1"
    xdotool key Return
}

# Puts a marker text on the clipboard; `clipboard_changed` then waits (at most ten seconds)
# until the clipboard holds another, non-empty text and prints it. $1 names a type to ask for
# (text/plain); without it the clipboard's default text.
mark_clipboard() { printf 'nichts' | xclip -selection clipboard -i; }
clipboard_changed() {
    local text=""
    for _ in $(seq 100); do
        text=$(xclip -o -selection clipboard ${1:+-t "$1"} 2>/dev/null || true)
        [ "$text" != nichts ] && [ -n "$text" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}

# Exports the invariance table to $1 through "Tabelle", "Speichern unter" and the save dialog,
# waits until the page is written and gives the main window the focus again.
export_invariance_table() {
    save_table_as "$1"
    eventually test -s "$1" >/dev/null
    find_main
}
