#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program is built with the distribution's hardening: position-independent, with the stack
# protector, read-only relocations and immediate binding (full RELRO), as hardening-check (from
# Debian's devscripts) finds them in the binary, and with fortified libc calls.
#
# Fortification shows in a binary only where a call's buffer size is known when it is compiled;
# the program has no such call, so hardening-check reports its memcpy, memmove and memset as
# unprotected. The fortification is therefore checked where it is decided: every compile command
# of the program defines _FORTIFY_SOURCE=2 (or higher) and optimises.
# Usage: hardening_test.sh BINARY BUILD_DIR FORTIFY   (FORTIFY: yes, or no for a Debug build)
set -euo pipefail
binary=$1
build=$2
fortify=$3

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

if ! command -v hardening-check >/dev/null; then
    echo "FAIL: hardening-check is missing (Debian package devscripts; scripts/setup installs it)"
    exit 1
fi
report=$(hardening-check --nofortify --nocfprotection "$binary" 2>&1) && status=0 || status=$?
echo "$report"
line() { grep -F " $1:" <<<"$report" | sed 's/^[^:]*: //'; }
check "position-independent executable" "$(line 'Position Independent Executable')" yes
check "stack protector" "$(line 'Stack protected')" yes
check "read-only relocations (RELRO)" "$(line 'Read-only relocations')" yes
check "immediate binding (BIND_NOW)" "$(line 'Immediate binding')" yes
check "hardening-check passes" "$status" 0

if [ "$fortify" = yes ]; then
    # The compile commands of the binary's own sources and of the libraries it links.
    compiles=$(ninja -C "$build" -t commands "$(basename "$binary")" | grep -E ' -c [^ ]+\.cpp( |$)')
    total=$(grep -c . <<<"$compiles")
    fortified=$(grep -E -- '-D_FORTIFY_SOURCE=[23]( |$)' <<<"$compiles" |
        grep -vE -- '-U_FORTIFY_SOURCE|-D_FORTIFY_SOURCE=[01]' |
        grep -cE -- ' -O([1-3]|s|fast)?( |$)' || true)
    echo "compile commands: $total, fortified and optimised: $fortified"
    check "the binary's sources are compiled" "$([ "$total" -gt 0 ] && echo yes || echo no)" yes
    check "every compile fortifies and optimises" "$fortified" "$total"
fi

checks_summary
