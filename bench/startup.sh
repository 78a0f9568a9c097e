#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of mirelo against two reference programs: an empty main window and a main window
# with one label (the first text drawn brings in the font machinery). All three run
# interleaved on a private Xvfb, the order changed from round to round; each run reports the
# time from launch to the first mapped window (and the processor time spent until then), the
# time to its first paint, and the peak memory shortly after the first paint. Printed are the
# medians of the per-round ratios, so that the load of a shared machine cancels out as far as
# it can.
#
# Usage: bench/startup.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR  a build tree configured with -DMIRELO_BENCH=ON (default: build-bench next
#              to this folder)
#   ROUNDS     measured rounds, at least 15 (default 21); one unmeasured warm-up round first
# MIRELO_BENCH_EXTRA="NAME=PROGRAM ..." adds programs to the rotation (a changed build of
# mirelo, for example) and prints their ratios too, also against mirelo.
# The programs run with a session bus of their own, as on a desktop: without one the
# accessibility bridge of every program tries to start a bus while the first window is built.
# Goals: mirelo at most 1.35 times the empty window's time to the mapped window and 1.25 times
# its peak memory.
set -euo pipefail
if [ -z "${MIRELO_BENCH_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null ||
        { echo "startup.sh: dbus-run-session is missing (Debian package dbus-daemon)" >&2; exit 1; }
    MIRELO_BENCH_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" && pwd)
rounds=${2:-21}
if [ "$rounds" -lt 15 ]; then
    echo "startup.sh: at least 15 rounds" >&2
    exit 2
fi
watch=$build/bench/mirelo_mapwatch
programs=("$build/app/mirelo" "$build/bench/mirelo_ref_empty" "$build/bench/mirelo_ref_label")
names=(mirelo empty label)
for extra in ${MIRELO_BENCH_EXTRA:-}; do
    names+=("${extra%%=*}")
    programs+=("${extra#*=}")
done
count=${#names[@]}
for p in "$watch" "${programs[@]}"; do
    [ -x "$p" ] || { echo "startup.sh: $p is not built" >&2; exit 1; }
done

dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$dir/display")"
unset QT_QPA_PLATFORM
# A runtime directory of the run's own: the same for every program, and no warning about it.
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR=$dir/runtime
# An empty state folder of the run's own: no journal of an earlier run is found or offered.
mkdir -p "$dir/state"
export XDG_STATE_HOME=$dir/state

# One line per run: round, program name, then what the watcher prints: ms to map, peak KiB,
# CPU ms to map, ms to first paint, CPU ms to first paint.
run() {
    local round=$1 i=$2 out
    out=$("$watch" "${programs[$i]}") || { echo "startup.sh: ${names[$i]} failed" >&2; exit 1; }
    echo "$round ${names[$i]} $out" >>"$dir/runs"
}
for ((i = 0; i < count; i++)); do run 0 "$i"; done # warm-up: file cache, font cache
: >"$dir/runs"
# Each round starts with the next program, and every other round runs them in reverse order,
# so that no program always follows the same one (with three programs: all six orders).
for round in $(seq 1 "$rounds"); do
    for ((k = 0; k < count; k++)); do
        if ((round % 2)); then
            run "$round" $(((round + k) % count))
        else
            run "$round" $(((round - k + count * rounds) % count))
        fi
    done
done

awk -v rounds="$rounds" -v extras="${names[*]:3}" '
    { t[$1, $2] = $3; m[$1, $2] = $4; c[$1, $2] = $5; p[$1, $2] = $6; q[$1, $2] = $7 }
    function median(a, n,    i, j, x) {
        for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    # The median over the rounds of the ratio of program x to program y in measure v.
    function ratio(v, x, y,    r, a) {
        for (r = 1; r <= rounds; r++) {
            if (v == "t") a[r] = t[r, x] / t[r, y]
            if (v == "c") a[r] = c[r, x] / c[r, y]
            if (v == "p") a[r] = p[r, x] > 0 && p[r, y] > 0 ? p[r, x] / p[r, y] : 0
            if (v == "q") a[r] = q[r, x] > 0 && q[r, y] > 0 ? q[r, x] / q[r, y] : 0
            if (v == "m") a[r] = m[r, x] / m[r, y]
        }
        return median(a, rounds)
    }
    function kib(x,    r, a) { for (r = 1; r <= rounds; r++) a[r] = m[r, x]; return median(a, rounds) }
    END {
        printf "rounds: %d (programs interleaved, order changed every round; medians of per-round ratios)\n", rounds
        printf "time to first map      mirelo/empty %.3f (goal <= 1.35)  mirelo/label %.3f   label/empty %.3f\n", ratio("t", "mirelo", "empty"), ratio("t", "mirelo", "label"), ratio("t", "label", "empty")
        printf "CPU time to first map  mirelo/empty %.3f                 mirelo/label %.3f   label/empty %.3f\n", ratio("c", "mirelo", "empty"), ratio("c", "mirelo", "label"), ratio("c", "label", "empty")
        if (ratio("p", "mirelo", "empty") > 0) {
            printf "time to first paint    mirelo/empty %.3f                 mirelo/label %.3f   label/empty %.3f\n", ratio("p", "mirelo", "empty"), ratio("p", "mirelo", "label"), ratio("p", "label", "empty")
            printf "CPU time to 1st paint  mirelo/empty %.3f                 mirelo/label %.3f   label/empty %.3f\n", ratio("q", "mirelo", "empty"), ratio("q", "mirelo", "label"), ratio("q", "label", "empty")
        }
        printf "peak memory (VmHWM)    mirelo/empty %.3f (goal <= 1.25)  mirelo/label %.3f   label/empty %.3f\n", ratio("m", "mirelo", "empty"), ratio("m", "mirelo", "label"), ratio("m", "label", "empty")
        printf "peak memory, KiB       mirelo %d   empty %d   label %d\n", kib("mirelo"), kib("empty"), kib("label")
        n = split(extras, extra, " ")
        if (n > 0)
            printf "%-12s %-16s %-16s %-16s %-16s %-16s\n", "vs mirelo", "map (/empty)", "CPU map", "paint (/empty)", "CPU paint", "memory (/empty)"
        for (i = 1; i <= n; i++) {
            x = extra[i]
            printf "%-12s %.3f (%.3f)    %.3f (%.3f)    %.3f (%.3f)    %.3f (%.3f)    %.3f (%.3f)  %d KiB\n", x, ratio("t", x, "mirelo"), ratio("t", x, "empty"), ratio("c", x, "mirelo"), ratio("c", x, "empty"), ratio("p", x, "mirelo"), ratio("p", x, "empty"), ratio("q", x, "mirelo"), ratio("q", x, "empty"), ratio("m", x, "mirelo"), ratio("m", x, "empty"), kib(x)
        }
    }' "$dir/runs"
if [ -n "${MIRELO_BENCH_KEEP:-}" ]; then
    cp "$dir/runs" "$MIRELO_BENCH_KEEP"
fi
