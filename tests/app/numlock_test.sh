#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program switches NumLock on when it starts with NumLock off, and leaves it on when it
# is on already. Runs inside tests/with-xvfb. Usage: numlock_test.sh PATH_TO_MIRELO VERSION
set -euo pipefail
mirelo=$1
version=$2

numlock() { xset q | sed -n 's/.*Num Lock: *\([a-z]*\).*/\1/p'; }

# An empty state folder: no journal of another run is offered, and none is left behind.
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

start_and_wait() {
    XDG_STATE_HOME=$state "$mirelo" >/dev/null 2>&1 &
    pid=$!
    if ! timeout 20 xdotool search --sync --onlyvisible --name "^Mirelo V${version//./\\.} " >/dev/null; then
        echo "FAIL: the main window did not appear"
        exit 1
    fi
}

stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

check "a new X server starts with NumLock off" "$(numlock)" off
start_and_wait
check "starting with NumLock off turns it on" "$(numlock)" on
stop
start_and_wait
check "starting with NumLock on leaves it on" "$(numlock)" on
stop

checks_summary
