#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end through a real X server, the journal under faults:
# - a file size limit (ulimit -f): the export that crosses it is refused with the program's own
#   message, the program goes on, and no temporary file is left in the export folder;
# - SIGTERM and SIGHUP end the program in order without a question: the journal goes when every
#   row is exported and stays otherwise, and the next start offers its rows;
# - a nearly full state folder (a 16 KiB tmpfs, root only): "Wiederherstellen" cannot write the
#   new journal, and the old one, the only copy of the rows, stays for the next start.
# Runs inside tests/with-xvfb, which gives it an empty state folder.
# Usage: faults_e2e_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
# shellcheck source=../xdo.sh
. "$(dirname "$0")/../xdo.sh"

out=$(mktemp -d)
pid=
mounted=
cleanup() {
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
    if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || true; fi
    rm -rf "$out"
}
trap cleanup EXIT
state=$XDG_STATE_HOME/mirelo

# Starts the program; "$@" runs before it in the same subshell (for ulimit).
start() {
    ( "$@"; exec "$mirelo" ) >/dev/null 2>&1 &
    pid=$!
}
# "Tabelle", "Speichern unter", the file name $1, Return; waits until the page is written or
# its failure is reported.
export_table() {
    save_table_as "$1"
    eventually sh -c "test -s '$1' || xdotool search --onlyvisible --name '^Fehler$'" >/dev/null
}
exit_status() {
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    pid=
    echo "$status"
}

# 1. The file size limit: the page is larger than 1 KiB, the journal of one row is not.
start ulimit -f 1
find_main
first_invariance_row "Grenze"
mkdir "$out/export"
export_table "$out/export/seite.htm"
box=$(window "^Fehler$" || true)
check "a write beyond the file size limit is reported" "$([ -n "$box" ] && echo yes || echo no)" yes
check "and the program goes on" "$(running)" yes
check "no partial or temporary file in the export folder" "$(ls -A "$out/export" | wc -l)" 0
xdotool key Return
kill -9 "$pid"
exit_status >/dev/null
rm -rf "$state"

# 2. SIGTERM with every row exported: an orderly end, the journal goes.
start
find_main
first_invariance_row "Erste"
export_table "$out/seite.htm"
check "the running program keeps a journal" "$(journals)" 1
kill -TERM "$pid"
check "SIGTERM ends the program" "$(wait_end)" no
check "with exit status 0" "$(exit_status)" 0
check "with every row exported, the journal goes" "$(journals)" 0

# 3. SIGHUP and SIGTERM with an unexported row: no question, the journal stays and is offered.
for signal in HUP TERM; do
    start
    find_main
    first_invariance_row "Offen $signal"
    kill -"$signal" "$pid"
    check "SIG$signal ends the program without a question" "$(wait_end)" no
    check "with exit status 0" "$(exit_status)" 0
    check "the unexported row stays in the journal" "$(journals)" 1
    start
    question=$(window "^Mirelo$" || true)
    check "the next start offers it" "$([ -n "$question" ] && echo yes || echo no)" yes
    xdotool key Escape # "Verwerfen" is not the escape button: this restores
    find_main
    click_control BTabelle
    check "the restored row is shown" \
        "$([ -n "$(window "^Tabelle - Ansicht errechneter Werte$" || true)" ] && echo yes || echo no)" yes
    kill -9 "$pid"
    exit_status >/dev/null
    rm -rf "$state"
done

# 4. A full state folder at "Wiederherstellen".
if [ "$(id -u)" != 0 ] || ! mkdir -p "$state" || ! mount -t tmpfs -o size=16k,mode=700 tmpfs "$state"; then
    echo "SKIP: the full state folder needs root and a tmpfs (run as root, as CI does)"
else
    mounted=$state
    start
    find_main
    first_invariance_row "Einzige Kopie"
    kill -9 "$pid"
    exit_status >/dev/null
    earlier=$(find "$state" -maxdepth 1 -name 'journal-*.json')
    # Fill the folder to one free page: the lock of the old journal fits, the new journal not.
    free=$(df -k --output=avail "$state" | tail -n1)
    if [ $((free / 4)) -gt 1 ]; then
        dd if=/dev/zero of="$state/.fill" bs=4096 count=$((free / 4 - 1)) 2>/dev/null || true
    fi
    start
    question=$(window "^Mirelo$" || true)
    check "the question appears on a full folder" "$([ -n "$question" ] && echo yes || echo no)" yes
    xdotool key Return
    sleep 1
    warning=$(window "^Mirelo$" || true)
    check "the new journal cannot be written, and that is said" \
        "$([ -n "$warning" ] && echo yes || echo no)" yes
    check "the old journal, the only copy, stays" "$([ -f "$earlier" ] && echo yes || echo no)" yes
    kill -9 "$pid"
    exit_status >/dev/null
    rm -f "$state/.fill"
    start
    question=$(window "^Mirelo$" || true)
    check "the next start offers the rows again" "$([ -n "$question" ] && echo yes || echo no)" yes
    kill -9 "$pid"
    exit_status >/dev/null
fi

checks_summary
