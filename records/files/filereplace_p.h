// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Not part of the data layer's interface: a way for the tests to make a step of
// WriteFileReplacing fail that the system does not let fail on purpose.
#pragma once

#include "records/files/filereplace.h"

namespace mirelo
{

struct FileReplaceFault {
    // The rewrite of an existing file in place fails with EIO once this many bytes of the new
    // content are written; -1 for never.
    qint64 inPlaceWriteFailsAfter = -1;
    // The file system knows no unnamed files (O_TMPFILE fails with EOPNOTSUPP): the new
    // content goes to a named temporary file.
    bool noUnnamedFiles = false;
    // The program is killed once the new content is written to the temporary file, before it
    // is synced and takes the file's name: the call returns at once (with EINTR), leaving what
    // a kill leaves.
    bool killedAfterWrite = false;
};

[[nodiscard]] FileResult WriteFileReplacingWithFault(const QString& path, const QByteArray& bytes,
                                                     const FileWriteOptions& options,
                                                     const FileReplaceFault& fault);

} // namespace mirelo
