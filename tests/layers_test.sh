#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the tree as the README draws them, checked on every include line of every file
# of a layer, its rooms (subfolders) included:
# - a layer includes only the layers below it (calc < records < gui, windows < app; gui sees
#   no program layer), and calc includes no Qt, records no widgets;
# - a private header is included only by the folder that owns it and that folder's tests.
# Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# Include lines of the files of a folder and its subfolders that match a pattern.
includes() {
    grep -rHn --include='*.h' --include='*.cpp' -E "^#include [<\"]($2)" "$1" 2>/dev/null || true
}

# Which folders each layer must not reach into, and which toolkit modules.
declare -A forbidden=(
    [calc]='records/|gui/|windows/|app/|Q'
    [records]='gui/|windows/|app/|QtWidgets|QtGui|QWidget|QApplication|QPainter|QImage|QColor|QFont'
    [gui]='records/|windows/|app/'
    [windows]='app/'
)
for layer in "${!forbidden[@]}"; do
    [ -d "$layer" ] || fail "the layer $layer/ is missing"
    found=$(includes "$layer" "${forbidden[$layer]}")
    [ -z "$found" ] || fail "$layer reaches upwards or into a toolkit part it must not use:
$found"
done
# Every folder of the program's code is one of the layers above or the top, app/.
for folder in */; do
    folder=${folder%/}
    case $folder in
    calc | records | gui | windows | app) ;;
    *) if compgen -G "$folder/*.cpp" >/dev/null || compgen -G "$folder/*.h" >/dev/null; then
        [[ $folder =~ ^(tests|bench|build.*)$ ]] || fail "$folder/ holds code but is no layer"
    fi ;;
    esac
done

# Private headers, each with the folder that owns it: the number core's fault checks and value
# checks; the data layer's number reader (read by the records, the files and the catalogue);
# the JSON scanner, the journal reader's one-pass summary and the file writer's internals (all
# in the data layer's files/).
private=(calc/fpfaults.h:calc calc/valuechecks.h:calc records/files/jsonnumber.h:records
    records/files/jsonscan.h:records/files records/files/filereplace_p.h:records/files
    records/files/journalformat_p.h:records/files)
for entry in "${private[@]}"; do
    header=${entry%%:*}
    owner=${entry#*:}
    [ -f "$header" ] || fail "the private header $header is missing"
    users=$(grep -rln --include='*.h' --include='*.cpp' "^#include \"$header\"" \
        calc records gui windows app tests bench 2>/dev/null |
        grep -v -E "^($owner|tests/$owner|tests/fuzz)/" || true)
    [ -z "$users" ] || fail "the private header $header is included outside $owner/: $users"
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "layers: every include line keeps to its layer"
