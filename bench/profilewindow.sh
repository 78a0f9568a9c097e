#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions the profile window's thread spends on one step at 10, 50 and 100 rows, counted by
# callgrind (repeatable on a busy machine), offscreen.
# Usage: bench/profilewindow.sh BUILD_DIR [STEPS...]
#   (default: add export restore hiddenadd copy copypng open strengths copystrengths
#    copystrengthspng)
set -eu
build=${1:?usage: profilewindow.sh BUILD_DIR [STEPS...]}
shift
steps=${*:-add export restore hiddenadd copy copypng open strengths copystrengths copystrengthspng}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
for step in $steps; do
    for rows in 10 50 100; do
        valgrind --tool=callgrind --toggle-collect='*Step*' --callgrind-out-file="$out/cg" \
            "$build/bench/mirelo_profilewindow" "$step" "$rows" >/dev/null 2>"$out/log"
        ir=$(sed -n 's/^summary: *//p;s/^totals: *//p' "$out/cg" | head -n 1)
        printf '%-10s %3d rows  %12s instructions\n' "$step" "$rows" "$ir"
    done
done
