// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/sessionjournal.h"
#include "records/files/filereplace.h"

#include "records/files/fileerrors.h"
#include "records/files/fileread.h"
#include "records/files/userfolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <variant>

namespace mirelo
{

namespace
{

const QString kPrefix = QStringLiteral("journal-");
const QString kSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kNewSuffix = QStringLiteral(".new");
const QString kBrokenInfix = QStringLiteral(".broken-");
const QString kBrokenTime = QStringLiteral("yyyyMMdd-HHmmss");

JournalReading Unreadable(const QString& problem)
{
    return JournalReading{std::nullopt, problem, false, {}, {}};
}

std::unique_ptr<QLockFile> HeldLock(const QString& journalPath)
{
    auto lock = std::make_unique<QLockFile>(journalPath + kLockSuffix);
    // A lock counts as stale only when the program that took it no longer runs, however long
    // that program has been running.
    lock->setStaleLockTime(0);
    return lock;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Makes a file the user's alone (mode 600); a link or anything but a regular file is left.
void MakePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {
    };
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & 0777) != 0600 && info.st_uid == ::geteuid())
        ::chmod(name.constData(), 0600);
}

// Takes the lock of the journal at `path`; the lock file is the user's alone.
bool TakeLock(QLockFile& lock, const QString& path)
{
    if (!lock.tryLock(0))
        return false;
    MakePrivate(path + kLockSuffix);
    return true;
}

// How long a program may take between creating its lock file and writing its content.
constexpr int kLockWriteSeconds = 10;

// Takes the lock of an earlier program's journal at `path`. When that fails, `reason` says why
// the journal cannot be taken over, or stays empty when a program of this machine holds it.
bool TakeLock(QLockFile& lock, const QString& path, QString* reason)
{
    errno = 0;
    if (TakeLock(lock, path))
        return true;
    const int error = errno;
    const QString lockPath = path + kLockSuffix;
    const QString native = Native(lockPath);
    if (lock.error() == QLockFile::PermissionError)
        *reason = QStringLiteral("Der Ordner kann nicht beschrieben werden. ") +
                  FileErrorText(error == EROFS ? EROFS : EACCES);
    else if (lock.error() != QLockFile::LockFailedError)
        *reason = QStringLiteral("Die Sperrdatei „%1“ kann nicht angelegt werden. ").arg(native) +
                  FileErrorText(error != 0 ? error : EIO);
    if (!reason->isEmpty())
        return false;

    struct stat info {
    };
    if (::lstat(QFile::encodeName(lockPath).constData(), &info) != 0)
        return false; // gone meanwhile: the next start sees
    if (!S_ISREG(info.st_mode)) {
        *reason = QStringLiteral("An der Stelle der Sperrdatei „%1“ liegt etwas anderes als eine "
                                 "Datei. Wird es entfernt, bietet der nächste Start die Zeilen an.")
                      .arg(native);
        return false;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application)) {
        if (host.isEmpty() || host == QSysInfo::machineHostName())
            return false; // a program running here holds it
        *reason = QStringLiteral("Die Sicherung gehört einem Programm auf dem Rechner „%1“. Ob "
                                 "es noch läuft, kann von hier aus nicht geprüft werden.")
                      .arg(host);
        return false;
    }
    // Empty or garbled, and older than any program needs to write its lock: nobody holds it.
    const QDateTime changed = QFileInfo(lockPath).fileTime(QFileDevice::FileModificationTime);
    if (changed.secsTo(QDateTime::currentDateTime()) < kLockWriteSeconds)
        return false; // perhaps a program starting this very moment
    if (!QFile::remove(lockPath) || !TakeLock(lock, path)) {
        *reason = QStringLiteral("Die Sperrdatei „%1“ ist beschädigt und kann nicht ersetzt "
                                 "werden.")
                      .arg(native);
        return false;
    }
    return true;
}

// A regular file only, not a link (the journal folder is the program's own), no larger than
// kMaxJournalBytes. Answers the bytes, or why the file cannot be read.
std::variant<QByteArray, QString> JournalFileBytes(const QString& path)
{
    FileReading file = ReadRegularFile(path, kMaxJournalBytes, LinkRule::Refuse);
    if (file.tooLarge)
        return QStringLiteral("Die Datei ist zu groß für eine Sicherung von Mirelo.");
    if (!file.bytes)
        return file.reason;
    return std::move(*file.bytes);
}

} // namespace

JournalReading ReadJournalFile(const QString& path)
{
    const std::variant<QByteArray, QString> bytes = JournalFileBytes(path);
    if (const QString* problem = std::get_if<QString>(&bytes))
        return Unreadable(*problem);
    return ReadJournal(std::get<QByteArray>(bytes));
}

JournalSummary SummariseJournalFile(const QString& path)
{
    const std::variant<QByteArray, QString> bytes = JournalFileBytes(path);
    if (const QString* problem = std::get_if<QString>(&bytes))
        return {JournalContent::Unreadable, *problem};
    return SummariseJournal(std::get<QByteArray>(bytes));
}

QString JournalFolder()
{
    return ProgramFolder("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

SessionJournal::SessionJournal(QString folder) : folder_(std::move(folder)) {}

SessionJournal::~SessionJournal() = default;

FileResult SessionJournal::Open()
{
    if (const int error = MakePrivateFolder(folder_))
        return FileResult::Failure(
            QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden. ").arg(Native(folder_)) +
            FileErrorText(error));
    // A name no other program uses: its process id is unique among the running programs, and
    // the time tells it apart from journals an earlier program of the same id left behind.
    const QString stem = folder_ + u'/' + kPrefix +
                         QString::number(QCoreApplication::applicationPid()) + u'-' +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    QString path = stem + kSuffix;
    for (int n = 2; QFile::exists(path) || QFile::exists(path + kLockSuffix); ++n)
        path = stem + u'-' + QString::number(n) + kSuffix;
    auto lock = HeldLock(path);
    errno = 0;
    if (!TakeLock(*lock, path)) {
        const int error = lock->error() == QLockFile::PermissionError ? EACCES : errno;
        return FileResult::Failure(
            QStringLiteral("Die Sperrdatei „%1“ kann nicht angelegt werden. ")
                .arg(Native(path + kLockSuffix)) +
            FileErrorText(error != 0 ? error : EIO));
    }
    lock_ = std::move(lock);
    path_ = path;
    return FileResult::Success();
}

FileResult SessionJournal::Write(const QByteArray& bytes)
{
    if (!lock_) {
        if (FileResult opened = Open(); !opened)
            return opened;
    }
    // The new content goes to "<journal>.new", which then takes the journal's name in one
    // step: whoever reads the journal sees the old or the new content, never a part.
    FileWriteOptions options;
    // Synced, file and folder: a change the window shows survives a power cut.
    options.durability = Durability::PowerCut;
    options.temporaryPath = path_ + kNewSuffix;
    options.followLink = false;
    options.newFileMode = 0600; // names and scores of clients: the user's alone
    const FileResult written = WriteFileReplacing(path_, bytes, options);
    if (written)
        return written;
    return FileResult::Failure(
        QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden. ").arg(Native(path_)) +
        written.reason);
}

void SessionJournal::Remove()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
    if (lock_)
        lock_->unlock();
    lock_.reset();
    path_.clear();
}

std::vector<std::unique_ptr<EarlierJournal>>
EarlierJournal::Find(const QString& folder, std::vector<WaitingJournal>* waiting)
{
    std::vector<std::unique_ptr<EarlierJournal>> found;
    const QDir dir(folder);
    // A journal, or the ".new" of one whose program ended while writing it (the first write
    // leaves no journal beside it). Whatever else carries such a name (a link, a pipe) is
    // found too, so that it can be set aside instead of being opened.
    const QFileInfoList files = dir.entryInfoList(
        {kPrefix + u'*' + kSuffix, kPrefix + u'*' + kSuffix + kNewSuffix},
        QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    QStringList journals; // newest first
    for (const QFileInfo& file : files) {
        QString path = file.filePath();
        if (path.endsWith(kNewSuffix))
            path.chop(kNewSuffix.size());
        if (!journals.contains(path))
            journals << path;
    }
    for (const QString& path : journals) {
        auto lock = HeldLock(path);
        QString reason;
        if (!TakeLock(*lock, path, &reason)) {
            if (waiting != nullptr && !reason.isEmpty())
                waiting->push_back({path, reason});
            continue;
        }
        auto journal = std::make_unique<EarlierJournal>(path, std::move(lock));
        journal->completeInterruptedWrite();
        found.push_back(std::move(journal));
    }
    return found;
}

EarlierJournal::EarlierJournal(QString path, std::unique_ptr<QLockFile> lock)
    : path_(std::move(path)), lock_(std::move(lock))
{
}

EarlierJournal::~EarlierJournal() = default;

void EarlierJournal::completeInterruptedWrite()
{
    const QString newer = path_ + kNewSuffix;
    const QFileInfo next(newer);
    if (!next.exists())
        return;
    const JournalContent content = SummariseJournalFile(newer).content;
    if (content == JournalContent::Newer)
        return; // a newer program's: left as it is
    if (content == JournalContent::Unreadable) {
        tornNew_ = newer; // cut off while it was written: set aside like any unreadable file
        return;
    }
    const QFileInfo journal(path_);
    if (journal.exists() && next.lastModified() < journal.lastModified()) {
        QFile::remove(newer); // older than the journal: left over, and nothing it holds is new
        return;
    }
    // Complete and newer: the rename the program did not live to make.
    if (::rename(QFile::encodeName(newer).constData(), QFile::encodeName(path_).constData()) != 0)
        tornNew_ = newer;
}

JournalReading EarlierJournal::Read() const
{
    return ReadJournalFile(path_);
}

JournalSummary EarlierJournal::Summarise() const
{
    return SummariseJournalFile(path_);
}

bool EarlierJournal::Exists() const
{
    return QFileInfo::exists(path_);
}

void EarlierJournal::Remove()
{
    if (incomplete_) {
        SetAside();
        QFile::remove(path_ + kNewSuffix);
        return;
    }
    QFile::remove(path_);
    QFile::remove(path_ + kNewSuffix);
}

QString EarlierJournal::SetAside()
{
    return SetAsideFile(path_);
}

QString EarlierJournal::SetAsideTornNew()
{
    const QString aside = SetAsideFile(tornNew_);
    tornNew_.clear();
    return aside;
}

QString EarlierJournal::SetAsideFile(const QString& path)
{
    MakePrivate(path); // an older program's journal may be readable by others
    const QString stem = path + kBrokenInfix + QDateTime::currentDateTime().toString(kBrokenTime);
    QString target = stem;
    for (int n = 2; QFile::exists(target); ++n)
        target = stem + u'-' + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

QStringList ExpiredSetAside(const QString& folder, const QDateTime& now)
{
    QStringList expired;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({kPrefix + u'*' + kBrokenInfix + u'*'},
                          QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        // The time it was set aside is in its name; a name without one counts from its last
        // change.
        const QString name = file.fileName();
        const QString stamp =
            name.mid(name.lastIndexOf(kBrokenInfix) + kBrokenInfix.size(), kBrokenTime.size());
        QDateTime since = QDateTime::fromString(stamp, kBrokenTime);
        if (!since.isValid())
            since = file.lastModified();
        if (since.addDays(kSetAsideDays) < now)
            expired << file.filePath();
    }
    return expired;
}

int RemoveOldSetAside(const QString& folder, const QDateTime& now)
{
    int removed = 0;
    for (const QString& path : ExpiredSetAside(folder, now)) {
        if (QFile::remove(path))
            ++removed;
    }
    return removed;
}

} // namespace mirelo
