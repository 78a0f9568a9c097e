#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through a real X server: an invariance result is added to its table, the table
# window is opened, all rows are selected and copied with Ctrl+C; another program then finds
# both forms on the clipboard, an HTML table and tab-separated text, as a word processor or a
# spreadsheet would paste them. Runs inside tests/with-xvfb.
# Usage: tablecopy_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

start_main

# The name with an umlaut is pasted (typing a character the keyboard map lacks is unreliable):
# put it on the clipboard and wait until the clipboard offers it.
printf 'Gedächtnis' | xclip -selection clipboard -i
for _ in $(seq 100); do
    [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "Gedächtnis" ] && break
    sleep 0.1
done
# Name, Enter; 9 (0.90), Enter; 100, Enter; Enter presses "Berechnen"; Tab to "Hinzufügen", Enter.
xdotool key --delay 40 ctrl+v
xdotool key --delay 40 Return KP_9 Return KP_1 KP_0 KP_0 KP_Enter KP_Enter Tab KP_Enter

# "Tabelle" in "Ausgabe Invarianzprüfung" (no tab stop): click it.
open_table
# The grid has the focus first: select all rows and copy.
xdotool key --delay 40 ctrl+a ctrl+c

# Waits (at most ten seconds) until the clipboard offers HTML.
targets=""
for _ in $(seq 100); do
    targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null || true)
    grep -qx "text/html" <<<"$targets" && break
    sleep 0.1
done
has() { grep -qx "$1" <<<"$targets" && echo yes || echo no; }
check "the clipboard offers text/html" "$(has text/html)" yes
check "the clipboard offers text/plain" "$(has text/plain)" yes

html=$(xclip -o -selection clipboard -t text/html 2>/dev/null || true)
header="<tr><th>Nr.</th><th>Bezeichnung</th><th>Rel.-koeff.</th><th>Sp N</th><th>Linke Grenze</th>"
header+="<th>Rechte Grenze</th><th>Intervall</th><th>Invarianz</th></tr>"
row="<tr><td>1</td><td>Gedächtnis</td><td>0.90</td><td>100</td><td>0.85</td><td>0.93</td>"
row+="<td>0.08</td><td>Praktisch invariant (p&lt;.05)</td></tr>"
check "the HTML holds the header row" "$(grep -cxF "$header" <<<"$html")" 1
check "the HTML holds the row, in UTF-8" "$(grep -cxF "$row" <<<"$html")" 1

plain=$(xclip -o -selection clipboard -t text/plain 2>/dev/null || true)
expected=$(printf 'Nr.\tBezeichnung\tRel.-koeff.\tSp N\tLinke Grenze\tRechte Grenze\tIntervall\tInvarianz\n1\tGedächtnis\t0.90\t100\t0.85\t0.93\t0.08\tPraktisch invariant (p<.05)')
check "the text is tab-separated, header first" "$plain" "$expected"

checks_summary
