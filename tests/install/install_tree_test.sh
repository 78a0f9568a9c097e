#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the installed tree as a desktop would see
# it: every file in its freedesktop place, the menu entry, the metadata and the icon naming one
# another, the metadata's newest release being this version, and a binary without a library
# search path. Usage: install_tree_test.sh BUILD_DIR VERSION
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
for file in usr/bin/mirelo "$desktop" "$metainfo" "$icon"; do
    check "$file is installed" "$(exists "$file")" yes
done
check "the binary is executable" "$([ -x "$root/usr/bin/mirelo" ] && echo yes || echo no)" yes
check "the binary has no library search path" \
    "$(readelf -d "$root/usr/bin/mirelo" | grep -cE 'RPATH|RUNPATH' || true)" 0

key() { sed -n "s/^$1=//p" "$root/$desktop"; }
check "the menu entry starts the installed binary" "$(exists "usr/bin/$(key Exec)")" yes
check "the menu entry's icon is the installed one" "$(key Icon)" "$id"
check "the icon is an SVG image" "$(file -b "$root/$icon" | grep -c 'SVG' || true)" 1

tag() { sed -n "s:.*<$1[^>]*>\(.*\)</$1>.*:\1:p" "$root/$metainfo" | head -n1; }
check "the metadata carries the menu entry's id" "$(tag id)" "$id"
check "the metadata launches the menu entry" "$(tag launchable)" "$id.desktop"
newest=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$root/$metainfo" | head -n1)
check "the newest release is this version" "$newest" "$version"

# The cross-checks of the whole tree (metadata against menu entry and icon).
if report=$(appstreamcli validate-tree --no-net "$root" 2>&1) && ! grep -qE '^ *[EW]: ' <<<"$report"; then
    check "appstreamcli validate-tree" ok ok
else
    echo "$report"
    check "appstreamcli validate-tree" failed ok
fi

checks_summary
