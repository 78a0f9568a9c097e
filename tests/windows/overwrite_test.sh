#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Saving over an existing file as root and as an ordinary user: the file keeps its owner, mode,
# inode and links where a replacement by rename would change them, and a refused save says why
# in German. Usage: overwrite_test.sh PATH_TO_EXPORT_HELPER
# Run as root, the ordinary user is "nobody" (uid 65534); run as an ordinary user, the cases
# that need root are skipped.
set -euo pipefail
helper=$1

# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

work=$(mktemp -d)
trap 'chmod -R u+rwX "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
# The helper is copied where the other user can run it.
cp "$helper" "$work/export"
chmod 755 "$work/export"

if [ "$(id -u)" -eq 0 ]; then
    user=65534
    as_user() { setpriv --reuid=$user --regid=$user --clear-groups -- "$@"; }
else
    user=$(id -u)
    as_user() { "$@"; }
fi

# owner, group, mode, inode and link count
identity() { stat -c '%u:%g %a %i %h' "$1"; }
owner_mode_links() { stat -c '%u:%g %a %h' "$1"; }
is_new_page() { grep -c 'Neue Seite' "$1" || true; }
old_page() { printf 'the previous export\r\n' >"$1"; }

# --- As the ordinary user -------------------------------------------------------------------

# Own file in a folder the user may not write: rewritten in place.
d=$work/locked
mkdir "$d"
old_page "$d/own.htm"
chown "$user" "$d/own.htm"
chmod 640 "$d/own.htm"
[ "$(id -u)" -eq 0 ] || chmod 555 "$d"
before=$(identity "$d/own.htm")
check "user, folder not writable: saved" "$(as_user "$work/export" "$d/own.htm")" ok
check "user, folder not writable: identity kept" "$(identity "$d/own.htm")" "$before"
check "user, folder not writable: new page" "$(is_new_page "$d/own.htm")" 1

# New file in that folder: refused in German, nothing created.
check "user, new file in folder not writable: refused" \
    "$(as_user "$work/export" "$d/neu.htm" | grep -c 'Der Zugriff wurde verweigert.' || true)" 1
check "user, new file in folder not writable: nothing created" "$(ls "$d")" own.htm
chmod 755 "$d"

# Own file with a second hard link, writable folder: rewritten in place, both names see it.
d=$work/links
mkdir "$d"
chown "$user" "$d"
old_page "$d/a.htm"
ln "$d/a.htm" "$d/b.htm"
chown "$user" "$d/a.htm"
chmod 644 "$d/a.htm"
before=$(identity "$d/a.htm")
check "user, second hard link: saved" "$(as_user "$work/export" "$d/a.htm")" ok
check "user, second hard link: identity kept" "$(identity "$d/a.htm")" "$before"
check "user, second hard link: other name sees the new page" "$(is_new_page "$d/b.htm")" 1

# Own file, one link, writable folder: replaced by rename, with the old owner and mode.
d=$work/plain
mkdir "$d"
chown "$user" "$d"
old_page "$d/own.htm"
chown "$user" "$d/own.htm"
chmod 604 "$d/own.htm"
before=$(owner_mode_links "$d/own.htm")
check "user, own file: saved" "$(as_user "$work/export" "$d/own.htm")" ok
check "user, own file: owner, mode and links kept" "$(owner_mode_links "$d/own.htm")" "$before"
check "user, own file: new page" "$(is_new_page "$d/own.htm")" 1
check "user, own file: no temporary file left" "$(ls -A "$d")" own.htm

# Own file the user made read-only: refused in German, left as it was.
old_page "$d/protected.htm"
chown "$user" "$d/protected.htm"
chmod 444 "$d/protected.htm"
check "user, read-only file: refused" \
    "$(as_user "$work/export" "$d/protected.htm" | grep -c 'Der Zugriff wurde verweigert.' || true)" 1
check "user, read-only file: unchanged" "$(tr -d '\r' <"$d/protected.htm")" "the previous export"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the cases with a file of another owner and the cases as root need root"
    checks_summary
    exit
fi

# Root's file in a folder of the user, writable for the user: rewritten in place, still root's.
old_page "$d/roots.htm"
chmod 666 "$d/roots.htm"
before=$(identity "$d/roots.htm")
check "user, file of another owner: saved" "$(as_user "$work/export" "$d/roots.htm")" ok
check "user, file of another owner: identity kept" "$(identity "$d/roots.htm")" "$before"
check "user, file of another owner: new page" "$(is_new_page "$d/roots.htm")" 1

# --- As root ---------------------------------------------------------------------------------

# The user's file: rewritten in place, stays the user's.
d=$work/asroot
mkdir "$d"
old_page "$d/users.htm"
chown "$user:$user" "$d/users.htm"
chmod 640 "$d/users.htm"
before=$(identity "$d/users.htm")
check "root, file of another owner: saved" "$("$work/export" "$d/users.htm")" ok
check "root, file of another owner: identity kept" "$(identity "$d/users.htm")" "$before"
check "root, file of another owner: new page" "$(is_new_page "$d/users.htm")" 1

# Root's file with a second hard link.
old_page "$d/a.htm"
ln "$d/a.htm" "$d/b.htm"
before=$(identity "$d/a.htm")
check "root, second hard link: saved" "$("$work/export" "$d/a.htm")" ok
check "root, second hard link: identity kept" "$(identity "$d/a.htm")" "$before"
check "root, second hard link: other name sees the new page" "$(is_new_page "$d/b.htm")" 1

# Root's own file: replaced by rename, mode kept.
old_page "$d/own.htm"
chmod 600 "$d/own.htm"
before=$(owner_mode_links "$d/own.htm")
check "root, own file: saved" "$("$work/export" "$d/own.htm")" ok
check "root, own file: owner, mode and links kept" "$(owner_mode_links "$d/own.htm")" "$before"
check "root, own file: new page" "$(is_new_page "$d/own.htm")" 1

checks_summary
