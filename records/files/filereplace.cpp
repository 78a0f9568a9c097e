// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/filereplace.h"

#include "records/files/fileerrors.h"
#include "records/files/filereplace_p.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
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

// A temporary file is the user's alone until its content is complete.
constexpr mode_t kTemporaryMode = 0600;
// A hidden temporary file of this program left for longer than this belongs to a program that
// was killed: no write takes that long.
constexpr time_t kStaleTemporarySeconds = 10 * 60;
constexpr char kTemporaryPrefix[] = ".mirelo-";
constexpr char kTemporarySuffix[] = ".tmp";

// The process's file mode creation mask, read without changing it (umask() would, for a
// moment, for every thread). 022 where the system does not tell.
mode_t CreationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask & 0777);
            }
        }
    }
    return 022;
}

// Whether `name` is a temporary name of this program's own: ".mirelo-" letters and digits
// ".tmp".
bool IsOwnTemporaryName(const char* name)
{
    const qsizetype length = qstrlen(name);
    const qsizetype prefix = sizeof kTemporaryPrefix - 1;
    const qsizetype suffix = sizeof kTemporarySuffix - 1;
    if (length <= prefix + suffix || qstrncmp(name, kTemporaryPrefix, prefix) != 0 ||
        qstrcmp(name + length - suffix, kTemporarySuffix) != 0)
        return false;
    for (qsizetype i = prefix; i < length - suffix; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// Removes what killed programs left in `folder`: regular files of this user under this
// program's temporary names, unchanged for kStaleTemporarySeconds (a write running now in
// another program touches its file far more recently), or with `privateOnes` any of mode 600.
void RemoveTemporaries(const QByteArray& folder, bool privateOnes)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsOwnTemporaryName(entry->d_name))
            continue;
        struct stat info {
        };
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mtime + kStaleTemporarySeconds < now ||
             (privateOnes && (info.st_mode & 07777) == kTemporaryMode)))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

QByteArray OwnTemporaryName(const QByteArray& folder)
{
    // A short name of our own: the target's name plus a suffix could pass the name limit.
    return folder + '/' + kTemporaryPrefix +
           QByteArray::number(QRandomGenerator::global()->generate(), 36) + kTemporarySuffix;
}

// Opens a file without a name in `folder` (O_TMPFILE). Answers the descriptor, or -1 with the
// error in `error`.
int OpenUnnamed(const QByteArray& folder, const FileReplaceFault& fault, int& error)
{
    if (fault.noUnnamedFiles) {
        error = EOPNOTSUPP;
        return -1;
    }
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kTemporaryMode);
    if (fd < 0)
        error = errno;
    return fd;
}

// Whether the file system (or the kernel) knows no unnamed files.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed file `fd` the name `name`; answers 0 or the error number.
int LinkUnnamed(int fd, const QByteArray& name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = errno;
    if (error == EEXIST)
        return error;
    // Without /proc: the way that needs no path, where the process may use it.
    if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return error;
}

// Gives the unnamed file `fd` its temporary name: `options.temporaryPath` (whatever was left
// there removed first) or a hidden name of its own in `folder`. Answers 0 or the error number.
int NameUnnamed(int fd, const QByteArray& folder, const FileWriteOptions& options,
                QByteArray& temporary)
{
    if (!options.temporaryPath.isEmpty()) {
        temporary = QFile::encodeName(options.temporaryPath);
        if (::unlink(temporary.constData()) != 0 && errno != ENOENT)
            return errno;
        return LinkUnnamed(fd, temporary);
    }
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = OwnTemporaryName(folder);
        error = LinkUnnamed(fd, temporary);
    }
    return error;
}

// Creates the named temporary file for `target`: under `options.temporaryPath` (whatever was
// left there removed first), or under a hidden name of its own in `folder`. Exclusive creation
// follows no link and opens nothing that is there already. Answers the descriptor or -1 with
// the error in `error`.
int CreateTemporary(const QByteArray& folder, const FileWriteOptions& options,
                    QByteArray& temporary, int& error)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    if (!options.temporaryPath.isEmpty()) {
        temporary = QFile::encodeName(options.temporaryPath);
        if (::unlink(temporary.constData()) != 0 && errno != ENOENT) {
            error = errno;
            return -1;
        }
        const int fd = ::open(temporary.constData(), kFlags, kTemporaryMode);
        if (fd < 0)
            error = errno;
        return fd;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = OwnTemporaryName(folder);
        const int fd = ::open(temporary.constData(), kFlags, kTemporaryMode);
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
// is NotPossible. `unnamed` tries a file without a name first; it is cleared when such a file
// cannot be made or named here, and the answer is then Failed without a change.
Atomic ReplaceByRename(const QByteArray& target, const QByteArray& folder, const QByteArray& bytes,
                       const struct stat* old, const FileWriteOptions& options,
                       const FileReplaceFault& fault, bool& unnamed, int& error)
{
    QByteArray temporary;
    const mode_t mode =
        old != nullptr ? (old->st_mode & 07777) : (options.newFileMode & 07777 & ~CreationMask());
    int fd = -1;
    if (unnamed) {
        fd = OpenUnnamed(folder, fault, error);
        if (fd < 0 && NoUnnamedFiles(error)) {
            unnamed = false;
            return Atomic::Failed;
        }
    } else {
        fd = CreateTemporary(folder, options, temporary, error);
    }
    if (fd < 0)
        return Atomic::Failed;
    Fd file(fd);
    const auto giveUp = [&](int e, Atomic answer) {
        error = e;
        file.close();
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return answer;
    };
    // The group first: changing it may clear the set-id bits the mode then restores. The mode
    // stays the user's alone while the content is written.
    if (old != nullptr) {
        struct stat fresh {
        };
        if (::fstat(fd, &fresh) != 0)
            return giveUp(errno, Atomic::Failed);
        if (fresh.st_gid != old->st_gid && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0)
            return giveUp(errno, Atomic::NotPossible);
    }
    if (const int e = WriteAt(fd, bytes.constData(), bytes.size(), 0))
        return giveUp(e, Atomic::Failed);
    if (fault.killedAfterWrite) {
        error = EINTR;
        return Atomic::Failed; // left as a kill leaves it
    }
    if (mode != kTemporaryMode && ::fchmod(fd, mode) != 0)
        return giveUp(errno, old != nullptr ? Atomic::NotPossible : Atomic::Failed);
    if (const int e = SyncFile(fd, options.durability))
        return giveUp(e, Atomic::Failed);
    if (unnamed) {
        // Named only now that it is complete. Where it cannot be named (no /proc, say), the
        // named way is tried.
        if (const int e = NameUnnamed(fd, folder, options, temporary)) {
            temporary.clear();
            unnamed = false;
            return giveUp(e, Atomic::Failed);
        }
    }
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

// ReplaceByRename through a file without a name where the file system has them, otherwise
// through a named temporary file, first clearing what killed programs left of those.
Atomic ReplaceByRename(const QByteArray& target, const QByteArray& folder, const QByteArray& bytes,
                       const struct stat* old, const FileWriteOptions& options,
                       const FileReplaceFault& fault, int& error)
{
    if (options.temporaryPath.isEmpty())
        RemoveTemporaries(folder, false);
    bool unnamed = true;
    const Atomic first =
        ReplaceByRename(target, folder, bytes, old, options, fault, unnamed, error);
    if (first != Atomic::Failed || unnamed)
        return first;
    return ReplaceByRename(target, folder, bytes, old, options, fault, unnamed, error);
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
        if (ReplaceByRename(target, folder, bytes, nullptr, options, fault, error) == Atomic::Done)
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
        switch (ReplaceByRename(target, folder, bytes, &info, options, fault, error)) {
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

void RemoveLeftTemporaries(const QString& folder)
{
    RemoveTemporaries(QFile::encodeName(folder), true);
}

FileResult WriteFileReplacing(const QString& path, const QByteArray& bytes,
                              const FileWriteOptions& options)
{
    return WriteFileReplacingWithFault(path, bytes, options, FileReplaceFault{});
}

int MakePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
    }
    struct stat info {
    };
    if (::stat(path.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if ((info.st_mode & 077) != 0 && info.st_uid == ::geteuid())
        ::chmod(path.constData(), info.st_mode & 07700);
    return 0;
}

} // namespace mirelo
