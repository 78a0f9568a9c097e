// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that an existing file keeps what makes it the user's file: its
// owner, group, mode and hard links.
#pragma once

#include <QByteArray>
#include <QString>

namespace mirelo
{

struct FileReplaceResult {
    bool ok = false;
    QString error; // German, for the user; empty on success
};

// For tests: makes a step fail that the system does not let fail on purpose.
struct FileReplaceFault {
    // The rewrite of an existing file in place fails with EIO once this many bytes of the new
    // content are written; -1 for never.
    qint64 inPlaceWriteFailsAfter = -1;
};

// Makes the file at `path` hold exactly `bytes`. A symbolic link stays a link; the file it
// points to is written.
//
// - A new file is written under a temporary name in its folder and renamed into place, so
//   that it appears complete or not at all. Its mode follows the process's umask.
// - An existing file that the process owns, with one link, in a folder it may write, is
//   replaced the same way; the new file gets the old one's mode and group. A failure leaves
//   the old file as it was.
// - Otherwise (the folder is not writable, the file belongs to someone else, has a second
//   hard link, or its group cannot be given to a new file) a rename would change the file's
//   identity or is not allowed, so the file is rewritten in place: same inode, owner, mode and
//   links. Its old bytes are read first; if the rewrite fails, they are written back, and the
//   error says whether that worked.
// - A file the process may not write (its mode or owner forbid it) is refused, as are
//   folders and special files.
//
// Every error is German text for the user (see FileErrorText).
[[nodiscard]] FileReplaceResult WriteFileReplacing(const QString& path, const QByteArray& bytes,
                                                   const FileReplaceFault& fault = {});

} // namespace mirelo
