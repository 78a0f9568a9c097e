#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its Debian package the way a packager does (the distribution's flags
# from dpkg-buildflags with all hardening, build type None, no tests, warnings as errors) in
# BUILD_DIR/package, checks the package's control data and contents, its hardening and that
# lintian finds no error and no warning, installs it with apt, starts the installed program in
# an X server of its own, and removes the package again. It changes the system, so it needs root
# and runs only when MIRELO_PACKAGE_TEST=1 (or the CMake option MIRELO_PACKAGE_TEST) asks for
# it; otherwise it reports itself skipped.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$1
build_dir=$2/package
version=$3
here=$(cd "$(dirname "$0")" && pwd)
id=org.mirelo.Mirelo
skip=77

if [ "${MIRELO_PACKAGE_TEST:-0}" != 1 ]; then
    echo "SKIP: installs a package system-wide; set MIRELO_PACKAGE_TEST=1 to run it (as root)"
    exit $skip
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "FAIL: installing the package needs root"
    exit 1
fi
if dpkg-query -W -f='${Status}' mirelo 2>/dev/null | grep -q "ok installed"; then
    echo "FAIL: a package named mirelo is installed already; it is left alone"
    exit 1
fi

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"
installed() {
    if dpkg-query -W -f='${Status}' mirelo 2>/dev/null | grep -q "ok installed"; then
        echo yes
    else
        echo no
    fi
}

work=$(mktemp -d)
cleanup() {
    if [ "$(installed)" = yes ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q mirelo >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The program as a packager builds it (the commands of the README's section for packagers).
# The build tree stays for the next run, which then only builds what changed.
(
    cd "$source_dir"
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DMIRELO_WERROR=ON \
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" &&
        cmake --build "$build_dir"
) >"$work/build.log" 2>&1 || {
    cat "$work/build.log"
    echo "FAIL: the build with the distribution's flags"
    exit 1
}
(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
}
shopt -s nullglob
debs=("$work"/mirelo_*.deb)
check "one package is built" "${#debs[@]}" 1
deb=${debs[0]}
check "package name" "$(dpkg-deb -f "$deb" Package)" mirelo
check "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
check "architecture" "$(dpkg-deb -f "$deb" Architecture)" "$(dpkg --print-architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libx11-6 libfontconfig1 fonts-liberation2 \
    qt6-qpa-plugins qt6-translations-l10n; do
    check "depends on $needed" "$(tr ',' '\n' <<<"$depends" | grep -cE "^ *$needed( |$)" || true)" 1
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/mirelo "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    ./usr/share/man/man1/mirelo.1.gz ./usr/share/man/de/man1/mirelo.1.gz \
    ./usr/share/doc/mirelo/copyright ./usr/share/doc/mirelo/changelog.gz; do
    check "the package holds $file" "$(grep -cxF "$file" <<<"$contents" || true)" 1
done
check "nothing outside /usr" "$(grep -cvE '^\./(usr/.*)?$' <<<"$contents" || true)" 0
dpkg-deb -x "$deb" "$work/tree"
check "the binary is stripped" "$(file -b "$work/tree/usr/bin/mirelo" | grep -c ', stripped' || true)" 1

# The hardening of the packaged binary, and lintian: no error, no warning.
if "$here/hardening_test.sh" "$work/tree/usr/bin/mirelo" "$build_dir" yes; then
    check "the packaged binary is hardened" yes yes
else
    check "the packaged binary is hardened" no yes
fi
lintian "$deb" >"$work/lintian.log" 2>&1 || true
sed -n 's/^\([EW]\): /lintian \1: /p' "$work/lintian.log"
check "lintian errors" "$(grep -c '^E: ' "$work/lintian.log" || true)" 0
check "lintian warnings" "$(grep -c '^W: ' "$work/lintian.log" || true)" 0

# Installed through apt, which also brings in what the package depends on.
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
fi
check "apt installs the package" "$(installed)" yes
if [ "$(installed)" = yes ]; then
    check "/usr/bin/mirelo is installed" "$([ -x /usr/bin/mirelo ] && echo yes || echo no)" yes
    check "the manual page opens" "$(man -w mirelo 2>/dev/null || true)" \
        /usr/share/man/man1/mirelo.1.gz
    if "$source_dir/tests/with-xvfb" "$here/start_installed.sh" /usr/bin/mirelo \
        "/usr/share/applications/$id.desktop" "$version"; then
        check "the installed program starts and ends" yes yes
    else
        check "the installed program starts and ends" no yes
    fi

    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q mirelo >"$work/apt.log" 2>&1 ||
        cat "$work/apt.log"
    check "apt removes the package" "$(installed)" no
    check "/usr/bin/mirelo is gone" "$([ -e /usr/bin/mirelo ] && echo no || echo yes)" yes
    check "the menu entry is gone" \
        "$([ -e "/usr/share/applications/$id.desktop" ] && echo no || echo yes)" yes
fi

checks_summary
