# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the shell tests: `check NAME GOT EXPECTED` records one check and prints PASS or
# FAIL; `checks_summary` prints the closing line "N passed, N failed" and fails when any check
# did. Source it: . "$(dirname "$0")/../checks.sh"
passed=0
failed=0

check() {
    if [ "$2" = "$3" ]; then
        passed=$((passed + 1))
        echo "PASS: $1"
    else
        failed=$((failed + 1))
        echo "FAIL: $1: got '$2', expected '$3'"
    fi
}

checks_summary() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
