// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereplace.h"

#include "fileerrors.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace mirelo
{

namespace
{

// A file descriptor closed when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, answering the close's error (0 when none): on some file systems the last
    // write error shows only here.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

FileReplaceResult Failed(int error)
{
    return {false, FileErrorText(error)};
}

// Writes `size` bytes at `offset`, going on after short writes. Answers 0 or the error
// number. `failAfter` (-1 for never) makes the write fail with EIO once that many bytes are
// out.
int WriteAt(int fd, const char* data, qint64 size, qint64 offset, qint64 failAfter = -1)
{
    qint64 done = 0;
    while (done < size) {
        qint64 chunk = size - done;
        if (failAfter >= 0) {
            if (done >= failAfter)
                return EIO;
            chunk = std::min(chunk, failAfter - done);
        }
        const ssize_t written = ::pwrite(fd, data + done, static_cast<size_t>(chunk),
                                         static_cast<off_t>(offset + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += written;
    }
    return 0;
}

// Reads the whole file from its start; answers 0 or the error number.
int ReadAll(int fd, QByteArray& out)
{
    out.clear();
    char buffer[65536];
    qint64 offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        out.append(buffer, got);
        offset += got;
    }
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

enum class Atomic { Done, Failed, NotPossible };

// Writes `bytes` to a new file in `folder` and renames it to `target`. With `old`, the new
// file takes the old one's mode and group; when the group cannot be given, nothing is
// changed and the answer is NotPossible.
Atomic ReplaceByRename(const QByteArray& target, const QByteArray& folder, const QByteArray& bytes,
                       const struct stat* old, int& error)
{
    QByteArray temporary;
    int fd = -1;
    // A short name of our own: the target's name plus a suffix could pass the name limit.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/.mirelo-" +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = errno;
        return Atomic::Failed;
    }
    Fd file(fd);
    const auto giveUp = [&](int e, Atomic answer) {
        error = e;
        file.close();
        ::unlink(temporary.constData());
        return answer;
    };
    if (old != nullptr) {
        struct stat fresh {
        };
        if (::fstat(fd, &fresh) != 0)
            return giveUp(errno, Atomic::Failed);
        // The group first: changing it may clear the set-id bits the mode then restores.
        if (fresh.st_gid != old->st_gid && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0)
            return giveUp(errno, Atomic::NotPossible);
        if (::fchmod(fd, old->st_mode & 07777) != 0)
            return giveUp(errno, Atomic::NotPossible);
    }
    if (const int e = WriteAt(fd, bytes.constData(), bytes.size(), 0))
        return giveUp(e, Atomic::Failed);
    if (::fsync(fd) != 0)
        return giveUp(errno, Atomic::Failed);
    if (const int e = file.close()) {
        ::unlink(temporary.constData());
        error = e;
        return Atomic::Failed;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        return Atomic::Failed;
    }
    return Atomic::Done;
}

FileReplaceResult RewriteInPlace(const QByteArray& target, const QByteArray& bytes,
                                 const FileReplaceFault& fault)
{
    Fd file(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return Failed(errno);
    QByteArray old;
    if (const int e = ReadAll(file.get(), old))
        return Failed(e);

    // Room for the longer page is taken first: a full disk or a size limit then shows before
    // any old byte is overwritten.
    if (bytes.size() > old.size() && ::fallocate(file.get(), 0, 0, bytes.size()) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        const int e = errno;
        // Whatever part of the reservation was made goes again.
        const int shrunk = ::ftruncate(file.get(), old.size());
        static_cast<void>(shrunk);
        return Failed(e);
    }

    int error =
        WriteAt(file.get(), bytes.constData(), bytes.size(), 0, fault.inPlaceWriteFailsAfter);
    if (error == 0 && ::ftruncate(file.get(), bytes.size()) != 0)
        error = errno;
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (error == 0) {
        if (const int e = file.close())
            return Failed(e);
        return {true, {}};
    }

    const bool restored = WriteAt(file.get(), old.constData(), old.size(), 0) == 0 &&
                          ::ftruncate(file.get(), old.size()) == 0 && ::fsync(file.get()) == 0;
    return {false, FileErrorText(error) +
                       (restored ? QStringLiteral(". Die Datei hat wieder ihren alten Inhalt.")
                                 : QStringLiteral(". Der alte Inhalt der Datei konnte nicht "
                                                  "wiederhergestellt werden."))};
}

} // namespace

FileReplaceResult WriteFileReplacing(const QString& path, const QByteArray& bytes,
                                     const FileReplaceFault& fault)
{
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return Failed(ENOENT);

    struct stat info {
    };
    if (::lstat(target.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved == nullptr)
            return Failed(errno);
        target = resolved;
        std::free(resolved);
    }
    const QByteArray folder = FolderOf(target);

    if (::stat(target.constData(), &info) != 0) {
        if (errno != ENOENT)
            return Failed(errno);
        int error = 0;
        if (ReplaceByRename(target, folder, bytes, nullptr, error) == Atomic::Done)
            return {true, {}};
        return Failed(error);
    }
    if (S_ISDIR(info.st_mode))
        return Failed(EISDIR);
    if (!S_ISREG(info.st_mode))
        return {false, QStringLiteral("Unter diesem Namen gibt es bereits etwas anderes als "
                                      "eine gewöhnliche Datei")};
    // A file write-protected by its mode stays protected, even where the folder would allow
    // replacing it.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return Failed(errno);

    const bool renameKeepsIdentity =
        info.st_nlink == 1 && info.st_uid == ::geteuid() &&
        ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    if (renameKeepsIdentity) {
        int error = 0;
        switch (ReplaceByRename(target, folder, bytes, &info, error)) {
        case Atomic::Done:
            return {true, {}};
        case Atomic::Failed:
            return Failed(error);
        case Atomic::NotPossible:
            break;
        }
    }
    return RewriteInPlace(target, bytes, fault);
}

} // namespace mirelo
