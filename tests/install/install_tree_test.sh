#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks the installed tree as a desktop would see
# it: every file in its freedesktop place, the menu entry, the metadata, the case file's type and
# the icon naming one another, the metadata's and the changelog's newest release being this version, the manual
# pages and the copyright file, and a binary without a library search path.
# Usage: install_tree_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
id=org.mirelo.Mirelo

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
exists() { if [ -e "$root/$1" ]; then echo yes; else echo no; fi; }

desktop=usr/share/applications/$id.desktop
metainfo=usr/share/metainfo/$id.metainfo.xml
icon=usr/share/icons/hicolor/scalable/apps/$id.svg
mime=usr/share/mime/packages/$id.xml
for file in usr/bin/mirelo "$desktop" "$metainfo" "$icon" "$mime"; do
    check "$file is installed" "$(exists "$file")" yes
done
check "the binary is executable" "$([ -x "$root/usr/bin/mirelo" ] && echo yes || echo no)" yes
check "the binary has no library search path" \
    "$(readelf -d "$root/usr/bin/mirelo" | grep -cE 'RPATH|RUNPATH' || true)" 0

key() { sed -n "s/^$1=//p" "$root/$desktop"; }
check "the menu entry starts the installed binary" "$(exists "usr/bin/$(key Exec | cut -d' ' -f1)")" yes
check "the menu entry passes the file it opens" "$(key Exec)" "mirelo %f"
check "the menu entry opens case files" "$(key MimeType)" "application/x-mirelo-case;"
check "the case file's type is defined for *.mirelo" \
    "$(grep -c '<mime-type type="application/x-mirelo-case">' "$root/$mime") $(grep -c '<glob pattern="\*.mirelo"/>' "$root/$mime")" "1 1"
check "the menu entry's icon is the installed one" "$(key Icon)" "$id"
check "the icon is an SVG image" "$(file -b "$root/$icon" | grep -c 'SVG' || true)" 1

tag() { sed -n "s:.*<$1[^>]*>\(.*\)</$1>.*:\1:p" "$root/$metainfo" | head -n1; }
check "the metadata carries the menu entry's id" "$(tag id)" "$id"
check "the metadata launches the menu entry" "$(tag launchable)" "$id.desktop"
check "the metadata names the case file's type" "$(tag mediatype)" application/x-mirelo-case
newest=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$root/$metainfo" | head -n1)
check "the newest release is this version" "$newest" "$version"

# The manual pages (English, German), the copyright file and the changelog, compressed without
# a time stamp (what lintian wants).
doc=usr/share/doc/mirelo
for file in usr/share/man/man1/mirelo.1.gz usr/share/man/de/man1/mirelo.1.gz "$doc/changelog.gz"; do
    check "$file is installed" "$(exists "$file")" yes
    # gzip's header: no flags (no file name) in byte 3, a zero time in bytes 4 to 7.
    check "$file has no name and no time stamp" "$(od -An -tu1 -j3 -N5 "$root/$file" | xargs)" \
        "0 0 0 0 0"
done
for page in usr/share/man/man1/mirelo.1.gz usr/share/man/de/man1/mirelo.1.gz; do
    check "$page names this version" \
        "$(zcat "$root/$page" | sed -n 's/^\.TH MIRELO 1 [^ ]* "Mirelo \([^"]*\)".*/\1/p')" "$version"
    for section in '\.SH (SYNOPSIS|ÜBERSICHT)' '\.SH (OPTIONS|OPTIONEN)' '\.SH (FILES|DATEIEN)' \
        '\.SH "?(EXIT STATUS|EXIT-STATUS)"?'; do
        check "$page has the section $section" "$(zcat "$root/$page" | grep -cE "^$section\$" || true)" 1
    done
done
check "the changelog's newest entry is this version" \
    "$(zcat "$root/$doc/changelog.gz" | sed -n '1s/^mirelo (\([^)]*\)).*/\1/p')" "$version"
check "the copyright file is machine-readable (DEP-5)" \
    "$(head -n1 "$root/$doc/copyright")" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
check "the metadata names the licence" "$(tag project_license)" GPL-3.0-or-later

# The cross-checks of the whole tree (metadata against menu entry and icon).
if report=$(appstreamcli validate-tree --no-net "$root" 2>&1) && ! grep -qE '^ *[EW]: ' <<<"$report"; then
    check "appstreamcli validate-tree" ok ok
else
    echo "$report"
    check "appstreamcli validate-tree" failed ok
fi

checks_summary
