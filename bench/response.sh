#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Response times in process: a click on "Berechnen" until the painted result, and the HTML
# export of a 100-row table. Runs once on the offscreen platform and once on a private Xvfb.
#
# Usage: bench/response.sh [BUILD_DIR] [REPETITIONS]
#   BUILD_DIR    a build tree configured with -DMIRELO_BENCH=ON (default: build-bench
#                next to this folder)
#   REPETITIONS  per measurement (default 300)
# Goals: click to painted result well under one frame (16 ms); the export under 5 ms.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" && pwd)
repetitions=${2:-300}
program=$build/bench/mirelo_response
[ -x "$program" ] || { echo "response.sh: $program is not built" >&2; exit 1; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime # a private one, so that the toolkit does not warn about it
# A state folder of its own: the tables filled during the run leave no journal behind.
export XDG_STATE_HOME=$runtime/state

QT_QPA_PLATFORM=offscreen "$program" "$repetitions"
echo
"$here/../tests/with-xvfb" "$program" "$repetitions"
