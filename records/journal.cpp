// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal.h"

#include "fileerrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace mirelo
{

namespace
{

// Turns the two result tables into compact JSON and back, and looks after the files holding it.
// SessionJournal::Write runs Open on first use, which makes the folder, picks a name and takes the
// lock; later calls replace the same file. EarlierJournal::Find lists files by the same name
// pattern and keeps those whose lock it can take, so the lock decides which journals count as left
// behind. Read hands a file's bytes to ReadJournal, which returns either complete tables or a
// problem text.
const QString kFormat = QStringLiteral("mirelo-journal");
const QString kPrefix = QStringLiteral("journal-");
const QString kSuffix = QStringLiteral(".json");
// Appended after ".json", so a lock file ends in ".json.lock" and the pattern "journal-*.json" in
// Find passes over it.
const QString kLockSuffix = QStringLiteral(".lock");

QJsonObject TableObject(int mode, const RecordStore& store)
{
    QJsonArray records;
    // The store numbers its records from 1, so the last index is RecordCount() itself.
    for (int k = 1; k <= store.RecordCount(); ++k) {
        QJsonArray cells;
        for (const QString& cell : store.Record(k))
            cells.append(cell);
        QJsonObject record{{QStringLiteral("cells"), cells},
                           {QStringLiteral("exported"), store.Exported(k)}};
        // A record without a source gets no member at all, not a null: ReadJournal takes only an
        // undefined member as "no source" and hands anything else to ReadSource.
        if (const std::optional<ClassificationSource>& source = store.Source(k))
            record.insert(QStringLiteral("source"), SourceJson(*source));
        records.append(record);
    }
    return QJsonObject{{QStringLiteral("mode"), mode},
                       {QStringLiteral("deletedSinceExport"), store.DeletedSinceExport()},
                       {QStringLiteral("records"), records}};
}

// A whole number in [0, max] held by `value`, or -1.
int Count(const QJsonValue& value, int max)
{
    // A missing member is undefined, not a double, so it ends here as -1 too.
    if (!value.isDouble())
        return -1;
    const double d = value.toDouble();
    // The range is tested before the cast, so only values that fit an int are converted. With max
    // 1, 0 and 1 pass, 2 is out of range, and 0.5 fails because the cast makes it 0.
    if (d < 0 || d > max || d != static_cast<int>(d))
        return -1;
    return static_cast<int>(d);
}

JournalReading Unreadable(const QString& problem)
{
    return JournalReading{std::nullopt, problem};
}

// Only prepares the lock; Open and Find take it themselves with tryLock(0).
std::unique_ptr<QLockFile> HeldLock(const QString& journalPath)
{
    auto lock = std::make_unique<QLockFile>(journalPath + kLockSuffix);
    // A lock counts as stale only when the program that took it no longer runs, however long
    // that program has been running.
    lock->setStaleLockTime(0);
    return lock;
}

// Creates `folder` and the folders above it that are missing. Answers 0 or the error number.
int MakeFolder(const QString& folder)
{
    // cleanPath drops doubled and trailing slashes, so every cut at a slash below yields the name
    // of a real folder.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    // The search starts at 1 to skip the leading slash. "/home/a/x" gives "/home", then "/home/a",
    // and with no slash left (-1) the whole path, after which the loop ends.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        // EEXIST is the normal case for the upper folders. It also comes up when a plain file has
        // the name, which the stat below tells apart.
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
    }
    struct stat info {
    };
    if (::stat(path.constData(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QByteArray JournalBytes(const JournalTables& tables)
{
    QJsonArray list;
    // The index is stored as "mode" in each table, and the reader places tables by that number,
    // not by their position in the list.
    for (int mode = 0; mode < static_cast<int>(tables.size()); ++mode)
        list.append(TableObject(mode, tables[mode]));
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kJournalVersion},
                           {QStringLiteral("tables"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// All or nothing: the tables are built in a local variable and returned only at the end, so one
// bad row makes the whole file unreadable and no partial tables reach the caller.
JournalReading ReadJournal(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Unreadable(QStringLiteral("Die Datei ist unvollständig oder beschädigt."));
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return Unreadable(QStringLiteral("Die Datei ist keine Sicherung von Mirelo."));
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() < 1 ||
        version.toDouble() != static_cast<int>(version.toDouble()))
        return Unreadable(QStringLiteral("Die Datei ist unvollständig oder beschädigt."));
    // Tested before the tables are looked at, so a newer file gets this message even if its tables
    // have a different shape.
    if (version.toDouble() > kJournalVersion)
        return Unreadable(QStringLiteral("Die Datei stammt von einer neueren Version von Mirelo."));

    const QJsonValue list = root.value(QStringLiteral("tables"));
    if (!list.isArray())
        return Unreadable(QStringLiteral("Die Datei ist unvollständig oder beschädigt."));
    JournalTables tables;
    std::array<bool, 2> seen{};
    const QString broken = QStringLiteral("Die Datei ist unvollständig oder beschädigt.");
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonObject table = entry.toObject();
        const int mode = Count(table.value(QStringLiteral("mode")), 1);
        // `mode` must be known not to be -1 before it indexes `seen`. A second table of the same
        // mode is refused; a mode that never comes up leaves its store as constructed.
        if (!entry.isObject() || mode < 0 || seen[mode])
            return Unreadable(broken);
        seen[mode] = true;
        const QJsonValue records = table.value(QStringLiteral("records"));
        const int deleted = Count(table.value(QStringLiteral("deletedSinceExport")), 1 << 30);
        if (!records.isArray() || records.toArray().size() > kMaxRecords || deleted < 0)
            return Unreadable(broken);
        RecordStore store;
        for (const QJsonValue& item : records.toArray()) {
            const QJsonValue cells = item.toObject().value(QStringLiteral("cells"));
            const QJsonValue exported = item.toObject().value(QStringLiteral("exported"));
            // toObject() on something else gives an empty object, so the lookups above are
            // harmless and the item is judged here. The exact cell count keeps at(c) below within
            // the array.
            if (!item.isObject() || !cells.isArray() || cells.toArray().size() != kTabColumns ||
                !exported.isBool())
                return Unreadable(broken);
            TabRecord record;
            for (int c = 0; c < kTabColumns; ++c) {
                const QJsonValue cell = cells.toArray().at(c);
                if (!cell.isString())
                    return Unreadable(broken);
                record[c] = cell.toString();
            }
            // Rows of version 1 keep no source; from version 2 on a row may.
            std::optional<ClassificationSource> source;
            const QJsonValue sourceValue = item.toObject().value(QStringLiteral("source"));
            // A "source" in a version 1 file is ignored. From version 2 on, one that ReadSource
            // rejects breaks the whole file, not only its row.
            if (version.toDouble() >= 2 && !sourceValue.isUndefined()) {
                source = ReadSource(sourceValue);
                if (!source)
                    return Unreadable(broken);
            }
            (void)store.AddRecord(record, source, exported.toBool()); // at most 100, checked above
        }
        store.SetDeletedSinceExport(deleted);
        tables[mode] = std::move(store);
    }
    return JournalReading{std::move(tables), QString()};
}

QString JournalFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !state.isEmpty() && QDir::isAbsolutePath(state)
                             ? state
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/mirelo"));
}

SessionJournal::SessionJournal(QString folder) : folder_(std::move(folder)) {}

// Defined here because the header only declares QLockFile, and destroying the unique_ptr needs the
// complete type.
SessionJournal::~SessionJournal() = default;

// lock_ and path_ are set only once the lock is taken, so after a failure the next Write tries
// again from the start.
FileResult SessionJournal::Open()
{
    if (const int error = MakeFolder(folder_))
        return FileResult::Failure(
            QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden. ").arg(Native(folder_)) +
            FileErrorText(error));
    // A name no other program uses: its process id is unique among the running programs, and
    // the time tells it apart from journals an earlier program of the same id left behind.
    const QString stem = folder_ + u'/' + kPrefix +
                         QString::number(QCoreApplication::applicationPid()) + u'-' +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    QString path = stem + kSuffix;
    // A leftover lock file makes a name taken as well. The first alternative ends in "-2.json",
    // the next in "-3.json".
    for (int n = 2; QFile::exists(path) || QFile::exists(path + kLockSuffix); ++n)
        path = stem + u'-' + QString::number(n) + kSuffix;
    auto lock = HeldLock(path);
    // Cleared so that a value read after a failed tryLock does not stem from an earlier call. If
    // it is still 0 then, EIO stands in, so that the message has an error number to explain.
    errno = 0;
    if (!lock->tryLock(0)) {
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
    // lock_ also marks the journal as opened. Remove resets it, so a Write after Remove picks a
    // new file name.
    if (!lock_) {
        if (FileResult opened = Open(); !opened)
            return opened;
    }
    // The new content goes to "<journal>.new", which then takes the journal's name in one
    // step: whoever reads the journal sees the old or the new content, never a part.
    FileWriteOptions options;
    options.durability = Durability::ProgramEnd;
    // In the journal's own folder, so the rename stays within one directory; the ending keeps the
    // file out of Find's pattern.
    options.temporaryPath = path_ + QStringLiteral(".new");
    options.followLink = false;
    const FileResult written = WriteFileReplacing(path_, bytes, options);
    if (written)
        return written;
    return FileResult::Failure(
        QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden. ").arg(Native(path_)) +
        written.error);
}

void SessionJournal::Remove()
{
    // The file goes while the lock is still held; the other way round, another program's Find
    // could claim the journal in between.
    if (!path_.isEmpty())
        QFile::remove(path_);
    if (lock_)
        lock_->unlock();
    lock_.reset();
    path_.clear();
}

std::vector<std::unique_ptr<EarlierJournal>> EarlierJournal::Find(const QString& folder)
{
    std::vector<std::unique_ptr<EarlierJournal>> found;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({kPrefix + u'*' + kSuffix}, QDir::Files,
                                                  QDir::Time); // newest first
    for (const QFileInfo& file : files) {
        auto lock = HeldLock(file.filePath());
        // Does not wait: a journal whose lock cannot be taken at once is skipped. A lock that was
        // taken moves into the EarlierJournal and is held as long as that object lives.
        if (lock->tryLock(0))
            found.push_back(std::make_unique<EarlierJournal>(file.filePath(), std::move(lock)));
    }
    return found;
}

EarlierJournal::EarlierJournal(QString path, std::unique_ptr<QLockFile> lock)
    : path_(std::move(path)), lock_(std::move(lock))
{
}

EarlierJournal::~EarlierJournal() = default;

JournalReading EarlierJournal::Read() const
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return Unreadable(
            QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(file.errorString()));
    return ReadJournal(file.readAll());
}

// Unlike SessionJournal::Remove, this keeps the lock, which is released when the object is
// destroyed.
void EarlierJournal::Remove()
{
    QFile::remove(path_);
}

QString EarlierJournal::SetAside()
{
    // The new name no longer ends in ".json", so Find does not offer the file again.
    const QString stem = path_ + QStringLiteral(".broken-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 2; QFile::exists(target); ++n)
        target = stem + u'-' + QString::number(n);
    return QFile::rename(path_, target) ? target : QString();
}

} // namespace mirelo
