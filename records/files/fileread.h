// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back a file the program wrote (a journal, a case file): its whole content at once.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace mirelo
{

// What to do with a symbolic link in the file's place.
enum class LinkRule {
    Refuse, // a file in the program's own folder: a link there was planted
    Follow, // a file the user chose: a link to it is the user's
};

struct FileReading {
    std::optional<QByteArray> bytes; // nothing when the file cannot be read
    QString reason;                  // why not, German whole sentences
    bool tooLarge = false;           // the reason is the size alone; the caller names the file
};

// The content of the regular file at `path`, at most `maxBytes` of it. Nothing but a regular
// file is read: it is opened without blocking (a pipe or a device under the name must not stop
// the program) and checked once open. A larger file is refused, also one that grows while it is
// read. The file is only read, never changed.
FileReading ReadRegularFile(const QString& path, qint64 maxBytes, LinkRule links);

} // namespace mirelo
