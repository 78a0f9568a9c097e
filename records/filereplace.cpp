// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/filereplace.h"

#include "records/fileerrors.h"
#include "records/filereplace_p.h"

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

FileResult Failed(int error)
{
    return FileResult::Failure(FileErrorText(error));
}

// Makes a finished rename durable: the folder's entry is on the disk. Answers 0 or the error
// number; a file system that cannot sync a folder (EINVAL) has nothing to sync.
int SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    Fd dir(fd);
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return dir.close() == 0 ? 0 : EIO;
}

int SyncFile(int fd, Durability durability)
{
    if (durability == Durability::PowerCut && ::fsync(fd) != 0)
        return errno;
    return 0;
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

// Creates the temporary file for `target`: under `options.temporaryPath` (whatever was left
// there removed first), or under a hidden name of its own in `folder`. Exclusive creation
// follows no link and opens nothing that is there already. Answers the descriptor or -1 with
// the error in `error`.
int CreateTemporary(const QByteArray& folder, const FileWriteOptions& options, mode_t mode,
                    QByteArray& temporary, int& error)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    if (!options.temporaryPath.isEmpty()) {
        temporary = QFile::encodeName(options.temporaryPath);
        if (::unlink(temporary.constData()) != 0 && errno != ENOENT) {
            error = errno;
            return -1;
        }
        const int fd = ::open(temporary.constData(), kFlags, mode);
        if (fd < 0)
            error = errno;
        return fd;
    }
    // A short name of our own: the target's name plus a suffix could pass the name limit.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "/.mirelo-" +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(temporary.constData(), kFlags, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    error = errno;
    return -1;
}

// Writes `bytes` to a new file and renames it to `target`. With `old`, the new file takes the
// old one's mode and group; when the group cannot be given, nothing is changed and the answer
// is NotPossible.
Atomic ReplaceByRename(const QByteArray& target, const QByteArray& folder, const QByteArray& bytes,
                       const struct stat* old, const FileWriteOptions& options, int& error)
{
    QByteArray temporary;
    const mode_t mode = old != nullptr ? (old->st_mode & 0777) : options.newFileMode;
    const int fd = CreateTemporary(folder, options, mode, temporary, error);
    if (fd < 0)
        return Atomic::Failed;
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
    if (const int e = SyncFile(fd, options.durability))
        return giveUp(e, Atomic::Failed);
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
    if (options.durability == Durability::PowerCut) {
        if (const int e = SyncFolder(folder)) {
            error = e;
            return Atomic::Failed;
        }
    }
    return Atomic::Done;
}

FileResult RewriteInPlace(const QByteArray& target, const QByteArray& bytes,
                          const FileWriteOptions& options, const FileReplaceFault& fault)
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
    if (error == 0)
        error = SyncFile(file.get(), options.durability);
    if (error == 0) {
        if (const int e = file.close())
            return Failed(e);
        return FileResult::Success();
    }

    const bool restored = WriteAt(file.get(), old.constData(), old.size(), 0) == 0 &&
                          ::ftruncate(file.get(), old.size()) == 0 &&
                          SyncFile(file.get(), options.durability) == 0;
    return FileResult::Failure(
        FileErrorText(error) +
        (restored ? QStringLiteral(" Die Datei hat wieder ihren alten Inhalt.")
                  : QStringLiteral(" Der alte Inhalt der Datei konnte nicht wiederhergestellt "
                                   "werden.")));
}

} // namespace

FileResult WriteFileReplacingWithFault(const QString& path, const QByteArray& bytes,
                                       const FileWriteOptions& options,
                                       const FileReplaceFault& fault)
{
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return Failed(ENOENT);

    struct stat info {
    };
    bool exists = ::lstat(target.constData(), &info) == 0;
    if (!exists && errno != ENOENT)
        return Failed(errno);
    if (exists && S_ISLNK(info.st_mode)) {
        if (options.followLink) {
            char* resolved = ::realpath(target.constData(), nullptr);
            if (resolved == nullptr)
                return Failed(errno);
            target = resolved;
            std::free(resolved);
            exists = ::stat(target.constData(), &info) == 0;
            if (!exists && errno != ENOENT)
                return Failed(errno);
        } else {
            exists = false; // the link itself is replaced
        }
    }
    const QByteArray folder = FolderOf(target);

    if (!exists) {
        int error = 0;
        if (ReplaceByRename(target, folder, bytes, nullptr, options, error) == Atomic::Done)
            return FileResult::Success();
        return Failed(error);
    }
    if (S_ISDIR(info.st_mode))
        return Failed(EISDIR);
    if (!S_ISREG(info.st_mode))
        return FileResult::Failure(QStringLiteral(
            "Unter diesem Namen gibt es bereits etwas anderes als eine gewöhnliche Datei."));
    // A file write-protected by its mode stays protected, even where the folder would allow
    // replacing it.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return Failed(errno);

    const bool renameKeepsIdentity =
        info.st_nlink == 1 && info.st_uid == ::geteuid() &&
        ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    if (renameKeepsIdentity) {
        int error = 0;
        switch (ReplaceByRename(target, folder, bytes, &info, options, error)) {
        case Atomic::Done:
            return FileResult::Success();
        case Atomic::Failed:
            return Failed(error);
        case Atomic::NotPossible:
            break;
        }
    }
    return RewriteInPlace(target, bytes, options, fault);
}

FileResult WriteFileReplacing(const QString& path, const QByteArray& bytes,
                              const FileWriteOptions& options)
{
    return WriteFileReplacingWithFault(path, bytes, options, FileReplaceFault{});
}

} // namespace mirelo
