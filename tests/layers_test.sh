#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the tree as the README draws them, checked on every include line:
# - a layer includes only the layers below it (calc < records < gui, tables < app; gui sees
#   no program layer), and calc includes no Qt, records no widgets;
# - a private header is included only by its own folder and that folder's tests.
# Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# Include lines of the files of a folder that match a pattern.
includes() { grep -Hn -E "^#include [<\"]($2)" "$1"/*.h "$1"/*.cpp 2>/dev/null || true; }

# Which folders each layer must not reach into, and which toolkit modules.
declare -A forbidden=(
    [calc]='records/|gui/|tables/|app/|Q'
    [records]='gui/|tables/|app/|QtWidgets|QtGui|QWidget|QApplication|QPainter|QImage|QColor|QFont'
    [gui]='records/|tables/|app/'
    [tables]='app/'
)
for layer in "${!forbidden[@]}"; do
    found=$(includes "$layer" "${forbidden[$layer]}")
    [ -z "$found" ] || fail "$layer reaches upwards or into a toolkit part it must not use:
$found"
done

# Private headers: the number core's fault checks and value checks, the data layer's JSON
# scanner and number reader, the file writer's internals.
private=(calc/fpfaults.h calc/valuechecks.h records/jsonscan.h records/jsonnumber.h
    records/filereplace_p.h)
for header in "${private[@]}"; do
    folder=${header%%/*}
    users=$(grep -rln --include='*.h' --include='*.cpp' "^#include \"$header\"" \
        calc records gui tables app tests bench 2>/dev/null |
        grep -v -E "^($folder|tests/$folder|tests/fuzz)/" || true)
    [ -z "$users" ] || fail "the private header $header is included outside $folder/: $users"
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "layers: every include line keeps to its layer"
