#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Window tests run by hand, outside CTest, leave nothing in the user's state, data or settings
# folder: each test program given here runs with a home folder of its own and none of
# XDG_STATE_HOME, XDG_DATA_HOME and XDG_CONFIG_HOME, and that home must hold no state, data or
# settings folder afterwards.
# Usage: nostate_test.sh TEST_PROGRAM [TEST_PROGRAM ...]
set -euo pipefail

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for program in "$@"; do
    env -u XDG_STATE_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$program" >"$home.log" 2>&1 ||
        { cat "$home.log"; rm -f "$home.log"; exit 1; }
    rm -f "$home.log"
    check "$(basename "$program") leaves no state folder in the home folder" \
        "$(find "$home" -path '*state*' | head -n 3)" ""
    check "$(basename "$program") leaves no data folder in the home folder" \
        "$(find "$home" -path '*share*' | head -n 3)" ""
    check "$(basename "$program") leaves no settings folder in the home folder" \
        "$(find "$home" -path '*config/mirelo*' | head -n 3)" ""
done
checks_summary
