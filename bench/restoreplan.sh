#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What deciding the restore at start costs: instructions counted by callgrind (repeatable on a
# busy machine) and the median processor time and peak memory growth of RUNS runs, for 100
# left-over journals of 10, 50 and 100 rows per table, and for one 8 MiB journal.
# Usage: bench/restoreplan.sh BUILD_DIR [RUNS]   (default 9)
set -eu
build=${1:?usage: restoreplan.sh BUILD_DIR [RUNS]}
runs=${2:-9}
bin="$build/bench/mirelo_restoreplan"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for case in "many 10" "many 50" "many 100" "large 100"; do
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --toggle-collect='*Step*' --callgrind-out-file="$out/cg" \
        "$bin" $case >/dev/null 2>"$out/log"
    ir=$(sed -n 's/^summary: *//p;s/^totals: *//p' "$out/cg" | head -n 1)
    : >"$out/ms"
    : >"$out/kib"
    i=0
    while [ "$i" -lt "$runs" ]; do
        # shellcheck disable=SC2086
        line=$("$bin" $case)
        echo "$line" | sed -n 's/.*: \([0-9.]*\) ms CPU.*/\1/p' >>"$out/ms"
        echo "$line" | sed -n 's/.*peak +\([0-9]*\) KiB.*/\1/p' >>"$out/kib"
        i=$((i + 1))
    done
    printf '%-10s %12s instructions  %8s ms CPU  peak +%s KiB\n' "$case" "$ir" \
        "$(median <"$out/ms")" "$(median <"$out/kib")"
done
