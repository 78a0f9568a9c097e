#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks its control data and contents, installs
# it with apt, starts the installed program in an X server of its own, and removes the package
# again. It changes the system, so it needs root and runs only when MIRELO_PACKAGE_TEST=1 (or
# the CMake option MIRELO_PACKAGE_TEST) asks for it; otherwise it reports itself skipped.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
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

# The package.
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
check "architecture" "$(dpkg-deb -f "$deb" Architecture)" "$(dpkg --print-architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libx11-6 fonts-liberation2 \
    qt6-qpa-plugins; do
    check "depends on $needed" "$(tr ',' '\n' <<<"$depends" | grep -cE "^ *$needed( |$)" || true)" 1
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/mirelo "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
    check "the package holds $file" "$(grep -cxF "$file" <<<"$contents" || true)" 1
done
check "nothing outside /usr" "$(grep -cvE '^\./(usr/.*)?$' <<<"$contents" || true)" 0
dpkg-deb -x "$deb" "$work/tree"
check "the binary is stripped" "$(file -b "$work/tree/usr/bin/mirelo" | grep -c ', stripped' || true)" 1

# Installed through apt, which also brings in what the package depends on.
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
fi
check "apt installs the package" "$(installed)" yes
if [ "$(installed)" = yes ]; then
    check "/usr/bin/mirelo is installed" "$([ -x /usr/bin/mirelo ] && echo yes || echo no)" yes
    if "$source_dir/tests/with-xvfb" "$here/start_installed.sh" /usr/bin/mirelo \
        "/usr/share/applications/$id.desktop"; then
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
