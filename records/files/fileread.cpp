// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/fileread.h"

#include "records/files/fileerrors.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mirelo
{

namespace
{

FileReading Failure(const QString& error)
{
    return FileReading{std::nullopt, error, false};
}

const QString kLink = QStringLiteral("Die Datei ist eine symbolische Verknüpfung.");
const QString kNoFile = QStringLiteral("Die Datei ist keine gewöhnliche Datei.");
const QString kCannotRead = QStringLiteral("Die Datei kann nicht gelesen werden.");

// Closes a descriptor when it goes.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int fd;
};

} // namespace

FileReading ReadRegularFile(const QString& path, qint64 maxBytes, LinkRule links)
{
    const QByteArray name = QFile::encodeName(path);
    const bool follow = links == LinkRule::Follow;
    // Nothing but a regular file is even opened: opening a device can have effects of its own.
    struct stat first {
    };
    if ((follow ? ::stat(name.constData(), &first) : ::lstat(name.constData(), &first)) == 0) {
        if (S_ISLNK(first.st_mode))
            return Failure(kLink);
        if (!S_ISREG(first.st_mode))
            return Failure(kNoFile);
    }
    const int fd = ::open(name.constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (errno == ELOOP && !follow)
            return Failure(kLink);
        // The name's folder may be there: FileErrorText would speak of a missing folder.
        if (errno == ENOENT && QFile::exists(QFileInfo(path).absolutePath()))
            return Failure(QStringLiteral("Die Datei wurde nicht gefunden."));
        return Failure(kCannotRead + QLatin1Char(' ') + FileErrorText(errno));
    }
    const Descriptor open{fd};
    struct stat info {
    };
    if (::fstat(fd, &info) != 0)
        return Failure(kCannotRead + QLatin1Char(' ') + FileErrorText(errno));
    if (!S_ISREG(info.st_mode))
        return Failure(kNoFile);
    if (info.st_size > maxBytes)
        return FileReading{std::nullopt, QString(), true};
    // Read up to one byte more than allowed: a file that grows meanwhile is still caught, and
    // the limit holds whatever the size said. A failed read is a failure, never a short file.
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(info.st_size, maxBytes) + 1));
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes)
                return FileReading{std::nullopt, QString(), true};
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(got * 2 + 4096, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Failure(kCannotRead + QLatin1Char(' ') + FileErrorText(errno));
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxBytes)
        return FileReading{std::nullopt, QString(), true};
    bytes.truncate(static_cast<qsizetype>(got));
    return FileReading{bytes, QString(), false};
}

} // namespace mirelo
