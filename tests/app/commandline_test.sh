#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's command line and its start without a display, run on the built binary with no
# display server at all: "--help" and "--version" answer and end with 0, an unknown option or a
# second case file ends with 2 and says in German what was wrong, a start without a reachable
# display writes one line naming DISPLAY and WAYLAND_DISPLAY and ends with 1 (the toolkit alone
# aborts, 134), and so does a platform the toolkit has no plugin for, naming it.
# Usage: commandline_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# Runs the program without any display; extra VAR=VALUE words before "--" set the environment.
run() {
    local settings=()
    while [ "$1" != "--" ]; do
        settings+=("$1")
        shift
    done
    shift
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
        timeout 20 "$mirelo" "$@" >"$out" 2>"$err" || status=$?
}
lines() { wc -l <"$1" | tr -d ' '; }

# name | environment | arguments | exit code | stdout holds | stderr holds
cases=(
    "help|-|--help|0|Aufruf: mirelo [Option]|"
    "short help|-|-h|0|  -v, --version  Zeigt die Versionsnummer an|"
    "version|-|--version|0|mirelo $version|"
    "short version|-|-v|0|mirelo $version|"
    "help before an unknown option|-|--help --verbose|2||mirelo: Die Option „--verbose“ gibt es nicht."
    "unknown long option|-|--verbose|2||mirelo: Die Option „--verbose“ gibt es nicht."
    "unknown single-dash option|-|-x|2||mirelo: Die Option „-x“ gibt es nicht."
    "a second case file|-|fall.mirelo bericht.htm|2||mirelo: Das Programm öffnet einen Fall; „bericht.htm“ ist einer zu viel."
    "a case file, no display|-|fall.mirelo|1||Weder DISPLAY noch WAYLAND_DISPLAY"
    "a value for --help|-|--help=x|2||mirelo: Die Option „--help“ nimmt keinen Wert an."
    "a value for -v|-|-v=1|2||mirelo: Die Option „-v“ nimmt keinen Wert an."
    "no value after -platform|-|-platform|2||mirelo: Nach der Option „-platform“ fehlt ihr Wert."
    "no value after --style|-|--style|2||mirelo: Nach der Option „--style“ fehlt ihr Wert."
    "unknown platform|QT_QPA_PLATFORM=foo||1||mirelo: Die Plattform „foo“ (QT_QPA_PLATFORM) gibt es nicht; vorhanden sind: "
    "unknown platform argument|-|-platform foo|1||mirelo: Die Plattform „foo“ (-platform) gibt es nicht; vorhanden sind: "
    "no display|-||1||Keine Anzeige gefunden: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt."
    "no display, toolkit option|-|-style fusion|1||Weder DISPLAY noch WAYLAND_DISPLAY"
    "no display, X11 named|QT_QPA_PLATFORM=xcb||1||Weder DISPLAY noch WAYLAND_DISPLAY"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment arguments code stdout stderr <<<"$row"
    settings=()
    [ "$environment" = - ] || settings=("$environment")
    # shellcheck disable=SC2086
    run "${settings[@]}" -- $arguments
    check "$name: exit code" "$status" "$code"
    if [ -n "$stdout" ]; then
        check "$name: output" "$(grep -cF -- "$stdout" "$out" || true)" 1
        check "$name: nothing on stderr" "$(lines "$err")" 0
    fi
    if [ -n "$stderr" ]; then
        check "$name: message" "$(grep -cF -- "$stderr" "$err" || true)" 1
        check "$name: nothing on stdout" "$(lines "$out")" 0
    fi
done

# A usage error ends with the line that points to the help, and no English text of the toolkit.
for arguments in --verbose --help=x -platform "fall.mirelo bericht.htm"; do
    # shellcheck disable=SC2086
    run -- $arguments
    check "$arguments: the line pointing to the help" "$(tail -n1 "$err")" \
        "Mit »mirelo --help« werden die Optionen angezeigt."
    check "$arguments: two lines" "$(lines "$err")" 2
    check "$arguments: no English" "$(grep -ciE "value|option '|unknown" "$err" || true)" 0
done
# The list of platforms names the one the tests run on.
run QT_QPA_PLATFORM=foo --
check "unknown platform: one line" "$(lines "$err")" 1
check "unknown platform: offscreen listed" "$(grep -c "offscreen" "$err" || true)" 1

# The version is the only line of --version.
run -- --version
check "--version writes one line" "$(cat "$out")" "mirelo $version"

# A display that is set but not there: the toolkit cannot connect; one line, exit code 1.
number=4000
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
run "DISPLAY=:$number" --
check "unreachable display: exit code" "$status" 1
check "unreachable display: one line" "$(lines "$err")" 1
check "unreachable display: the line" \
    "$(cat "$err")" "mirelo: Keine Anzeige gefunden: Mit DISPLAY=\":$number\" und WAYLAND_DISPLAY (nicht gesetzt) ist keine Anzeige erreichbar."

checks_summary
