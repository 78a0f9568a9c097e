// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the export file: what an existing file keeps, what a failure leaves, and the German
// texts of the errors.
#include "records/files/fileerrors.h"
#include "records/files/filereplace.h"
#include "records/files/filereplace_p.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

using namespace mirelo;

namespace
{

// Tests how a page is written over an export name: each test prepares a file or folder, calls
// WriteFileReplacing or its variant with a built-in fault, then compares content, metadata and the
// folder's listing with what was there before. The helpers below do the preparing and inspecting,
// and abort the program when a preparation fails. The tests share only the temporary folder, which
// is renewed before each run. Table-driven tests pair a slot with its _data slot, so one body
// serves many cases.
const QByteArray kOldBytes("the previous export, which must stay as it is\r\n");
// 27 bytes repeated 40 times give 1080 bytes, against 47 for the old content. The gap lets a size
// limit of 200 admit the old file and stop the new one.
const QByteArray kNewBytes = QByteArray("<HTML>the new page</HTML>\r\n").repeated(40);

// The metadata that tells a file rewritten in place from one replaced by rename: a rename brings a
// new inode, and a lost second link shows in the link count.
struct Identity {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
};

// Uses stat, which follows symbolic links, so for a link it describes the file behind it.
Identity IdentityOf(const QString& path)
{
    struct stat info {
    };
    // The QVERIFY macros return without a value and so cannot be used in a function that returns
    // one; qFatal ends the program instead.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    // The mask drops the file type bits, so that the mode can be compared directly with values
    // such as 0640.
    return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_ino, info.st_nlink};
}

// An unreadable file gives a marker text instead of an empty array, so it cannot pass for an empty
// file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Sets the mode with chmod after writing, because a mode given at creation would be cut by the
// umask. It also allows 0444, which could not be opened for writing by an ordinary user if set
// beforehand.
void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(path));
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Hidden entries must be listed because temporary names such as ".mirelo-1abc.tmp" start with a
// dot. The result is sorted by name, so expected lists have to be sorted too before they are
// compared.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Asks for the effective user, the one that counts for file access. One test needs root to set up
// its case, another cannot work as root, and each skips accordingly.
bool IsRoot()
{
    return ::geteuid() == 0;
}

// How the existing target is set up.
enum class Existing {
    OwnFile,       // the process's own file, one link, writable folder
    SecondLink,    // a second hard link "zweit.htm" next to it
    OtherOwner,    // belongs to another user (only root can set this up)
    ThroughSymlink // the name is a symbolic link to "echt.htm"
};

} // namespace

// Lets QTest carry the enum in a data column. It has to stand at global scope, outside the unnamed
// namespace, because it specializes a template of Qt's.
Q_DECLARE_METATYPE(Existing)

class FileReplaceTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row, so no row sees
    // files left by another.
    void init();

    void errorTexts_data();
    void errorTexts();
    void noErrorShowsTheSystemText();

    void newFileFollowsUmask();
    void existingFileKeepsIdentity_data();
    void existingFileKeepsIdentity();
    void failuresLeaveTheOldFile_data();
    void failuresLeaveTheOldFile();
    void failedRewriteRestoresOldBytes_data();
    void failedRewriteRestoresOldBytes();
    void writeProtectedFileRefused();
    void temporaryFileIsPrivate_data();
    void temporaryFileIsPrivate();
    void staleTemporariesGo();

private:
    // Owns the current test's folder. Assigning a new one destroys the old object, which deletes
    // its folder with the content.
    std::unique_ptr<QTemporaryDir> dir;
};

void FileReplaceTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void FileReplaceTest::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("EACCES") << EACCES << "Der Zugriff wurde verweigert.";
    QTest::newRow("EPERM") << EPERM << "Der Zugriff wurde verweigert.";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Der Dateiname ist zu lang.";
    QTest::newRow("ENOSPC") << ENOSPC << "Auf dem Laufwerk ist kein Speicherplatz mehr frei.";
    QTest::newRow("EROFS") << EROFS << "Das Laufwerk ist schreibgeschützt.";
    QTest::newRow("ENOENT") << ENOENT << "Der Ordner wurde nicht gefunden.";
    QTest::newRow("EISDIR") << EISDIR << "Unter diesem Namen gibt es bereits einen Ordner.";
    QTest::newRow("EFBIG") << EFBIG << "Die Datei wird zu groß.";
    QTest::newRow("unknown number named")
        << 9999 << "Das System meldet einen Fehler mit der Nummer 9999.";
    // The expected number is filled in from the constant, since its value depends on the platform.
    QTest::newRow("EPROTO falls back")
        << EPROTO
        << QStringLiteral("Das System meldet einen Fehler mit der Nummer %1.").arg(EPROTO);
}

void FileReplaceTest::errorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(FileErrorText(error), text);
}

// Whatever the number, the text is our own, never the C library's (English) one, and one whole
// sentence: it starts with a capital letter, ends with a full stop and holds no other.
void FileReplaceTest::noErrorShowsTheSystemText()
{
    // Starts at 1 because 0 means no error.
    for (int error = 1; error < 134; ++error) {
        const QString text = FileErrorText(error);
        QVERIFY(!text.isEmpty());
        QVERIFY2(text != QString::fromLocal8Bit(std::strerror(error)), qPrintable(text));
        QVERIFY2(text.front().isUpper(), qPrintable(text));
        // A full stop followed by a space would mean a second sentence; the closing one has no
        // space after it and is not counted.
        QVERIFY2(text.endsWith(u'.') && text.count(QStringLiteral(". ")) == 0, qPrintable(text));
    }
}

// With a umask of 027 a new file gets 0666 less 027, which is 0640.
void FileReplaceTest::newFileFollowsUmask()
{
    // The umask belongs to the whole process. It is put back before the first check, because a
    // failing check leaves the function at once.
    const mode_t oldMask = ::umask(027);
    const QString target = dir->filePath(QStringLiteral("neu.htm"));
    const FileResult result = WriteFileReplacing(target, kNewBytes);
    ::umask(oldMask);

    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(ReadAll(target), kNewBytes);
    QCOMPARE(IdentityOf(target).mode, mode_t(0640));
    QCOMPARE(IdentityOf(target).owner, ::geteuid());
    QCOMPARE(Entries(dir->path()), QStringList{"neu.htm"}); // no temporary file left
}

void FileReplaceTest::existingFileKeepsIdentity_data()
{
    QTest::addColumn<Existing>("existing");
    // True demands the same inode afterwards; false only means that the inode is not checked.
    QTest::addColumn<bool>("sameInode");

    QTest::newRow("own file: replaced by rename") << Existing::OwnFile << false;
    QTest::newRow("second hard link: rewritten in place") << Existing::SecondLink << true;
    QTest::newRow("other owner: rewritten in place") << Existing::OtherOwner << true;
    QTest::newRow("symbolic link stays a link") << Existing::ThroughSymlink << false;
}

// Prepares one kind of existing file, notes its identity, exports over the name and expects new
// content under the old owner, group, mode and link count.
void FileReplaceTest::existingFileKeepsIdentity()
{
    QFETCH(Existing, existing);
    QFETCH(bool, sameInode);

    const QString target = dir->filePath(QStringLiteral("bericht.htm"));
    QString file = target; // the regular file behind the name
    QStringList entries{"bericht.htm"};
    switch (existing) {
    case Existing::OwnFile:
        // The modes used here, 0640, 0664 and 0600, all differ from the 0644 a new file would get
        // under a umask of 022, so a mode that is not carried over shows up.
        WriteFile(target, kOldBytes, 0640);
        break;
    case Existing::SecondLink:
        WriteFile(target, kOldBytes, 0640);
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir->filePath("zweit.htm")).constData()),
                 0);
        entries << "zweit.htm";
        break;
    case Existing::OtherOwner:
        if (!IsRoot())
            QSKIP("only root can give a file to another user");
        WriteFile(target, kOldBytes, 0664);
        // Run by root, a newly created file would belong to root; the changed owner and group
        // reveal whether the old ones survive.
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
        break;
    case Existing::ThroughSymlink:
        file = dir->filePath(QStringLiteral("echt.htm"));
        WriteFile(file, kOldBytes, 0600);
        // The link holds a relative name, which the system resolves from the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("echt.htm"), target));
        entries << "echt.htm";
        break;
    }
    entries.sort();
    // Taken only after the setup is complete, so that the count of 2 for a file with a second link
    // is already included.
    const Identity before = IdentityOf(file);

    const FileResult result = WriteFileReplacing(target, kNewBytes);

    QVERIFY2(result.ok, qPrintable(result.reason));
    QVERIFY(result.reason.isEmpty());
    QCOMPARE(ReadAll(target), kNewBytes);
    const Identity after = IdentityOf(file);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(after.mode, before.mode);
    QCOMPARE(after.links, before.links);
    if (sameInode)
        QCOMPARE(after.inode, before.inode);
    // Both names must show the new page. Had the target been replaced by rename, the second name
    // would still lead to the old bytes.
    if (existing == Existing::SecondLink)
        QCOMPARE(ReadAll(dir->filePath("zweit.htm")), kNewBytes);
    // Renaming onto the link's own name would have turned it into a regular file.
    if (existing == Existing::ThroughSymlink)
        QVERIFY(QFileInfo(target).isSymLink());
    QCOMPARE(Entries(dir->path()), entries);
}

// The cases pass through the data table as int, so this enum needs no metatype declaration. The
// last two hit the same size limit on the two ways of writing, by rename and in place.
enum class Failure {
    TargetIsFolder,
    FolderMissing,
    ParentIsFile,
    NameTooLong,
    SizeLimitRename,
    SizeLimitInPlace
};

void FileReplaceTest::failuresLeaveTheOldFile_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");

    QTest::newRow("target is a folder")
        << int(Failure::TargetIsFolder) << "Unter diesem Namen gibt es bereits einen Ordner.";
    QTest::newRow("folder missing")
        << int(Failure::FolderMissing) << "Der Ordner wurde nicht gefunden.";
    QTest::newRow("parent is a file")
        << int(Failure::ParentIsFile) << "Ein Teil des Pfades ist kein Ordner.";
    QTest::newRow("name too long") << int(Failure::NameTooLong) << "Der Dateiname ist zu lang.";
    QTest::newRow("size limit, own file")
        << int(Failure::SizeLimitRename) << "Die Datei wird zu groß.";
    QTest::newRow("size limit, file with a second link")
        << int(Failure::SizeLimitInPlace) << "Die Datei wird zu groß.";
}

// Every case must fail with its own text and leave the folder's listing as it was; where a regular
// file existed, its bytes and inode must be unchanged as well.
void FileReplaceTest::failuresLeaveTheOldFile()
{
    QFETCH(int, failure);
    QFETCH(QString, text);

    QString target = dir->filePath(QStringLiteral("bericht.htm"));
    switch (Failure(failure)) {
    case Failure::TargetIsFolder:
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("bericht.htm")));
        break;
    case Failure::FolderMissing:
        target = dir->filePath(QStringLiteral("fehlt/bericht.htm"));
        break;
    case Failure::ParentIsFile:
        WriteFile(dir->filePath(QStringLiteral("daten")), kOldBytes);
        target = dir->filePath(QStringLiteral("daten/bericht.htm"));
        break;
    case Failure::NameTooLong:
        // 300 letters plus ".htm" make 304 bytes, above the 255 that Linux file systems usually
        // allow for one name.
        target = dir->filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".htm"));
        break;
    case Failure::SizeLimitRename:
        WriteFile(target, kOldBytes);
        break;
    case Failure::SizeLimitInPlace:
        WriteFile(target, kOldBytes);
        // The second hard link is what makes the export rewrite the file in place.
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                        QFile::encodeName(dir->filePath("zweit.htm")).constData()),
                 0);
        break;
    }
    const QStringList entriesBefore = Entries(dir->path());
    // True only for the two size limit cases; in the others the target is a folder, is missing or
    // cannot exist.
    const bool existed = QFileInfo(target).isFile();
    const ino_t inode = existed ? IdentityOf(target).inode : 0;

    // Declared outside the block so that it outlives the limit object, which is destroyed before
    // the checks.
    FileResult result;
    {
        FileSizeLimit limit(200); // the new page has more than 1000 bytes
        result = WriteFileReplacing(target, kNewBytes);
    }

    QVERIFY(!result.ok);
    // Only the beginning is compared, because a reason may go on with a further sentence, such as
    // the one about the restored content.
    QVERIFY2(result.reason.startsWith(text), qPrintable(result.reason));
    QCOMPARE(Entries(dir->path()), entriesBefore); // no partial or temporary file
    if (existed) {
        QCOMPARE(ReadAll(target), kOldBytes);
        QCOMPARE(IdentityOf(target).inode, inode);
    }
}

void FileReplaceTest::failedRewriteRestoresOldBytes_data()
{
    QTest::addColumn<QByteArray>("oldBytes");
    QTest::addColumn<qint64>("failAfter");

    // 30 of the 1080 new bytes are written, fewer than the 47 old ones, so the file could be left
    // with a mixture of both.
    QTest::newRow("new page longer, fails in the middle") << kOldBytes << qint64(30);
    QTest::newRow("new page longer, fails at once") << kOldBytes << qint64(0);
    // The old content has 3240 bytes and the failure comes after 1079 of 1080 new ones. Restoring
    // must bring back the old length as well as the overwritten beginning.
    QTest::newRow("new page shorter, fails near its end")
        << kNewBytes.repeated(3) << kNewBytes.size() - 1;
}

// A rewrite in place that fails part-way puts the old bytes back and says so.
void FileReplaceTest::failedRewriteRestoresOldBytes()
{
    QFETCH(QByteArray, oldBytes);
    QFETCH(qint64, failAfter);

    const QString target = dir->filePath(QStringLiteral("bericht.htm"));
    WriteFile(target, oldBytes);
    const QString secondLink = dir->filePath(QStringLiteral("zweit.htm"));
    // Without this link the file would be replaced by rename and the in-place fault would not be
    // reached.
    QCOMPARE(
        ::link(QFile::encodeName(target).constData(), QFile::encodeName(secondLink).constData()),
        0);
    const Identity before = IdentityOf(target);

    FileReplaceFault fault;
    fault.inPlaceWriteFailsAfter = failAfter;
    const FileResult result = WriteFileReplacingWithFault(target, kNewBytes, {}, fault);

    QVERIFY(!result.ok);
    QCOMPARE(result.reason,
             QStringLiteral("Das Gerät meldet einen Ein-/Ausgabefehler. Die Datei hat wieder "
                            "ihren alten Inhalt."));
    QCOMPARE(ReadAll(target), oldBytes);
    QCOMPARE(ReadAll(secondLink), oldBytes);
    // The old bytes must return in the same file; a fresh copy under the name would cut it off
    // from the second link.
    QCOMPARE(IdentityOf(target).inode, before.inode);
    QCOMPARE(IdentityOf(target).links, before.links);
}

// A file its mode protects is not replaced, even in a folder that would allow it.
void FileReplaceTest::writeProtectedFileRefused()
{
    // Root is not bound by the permission bits, so mode 0444 would not stop the write.
    if (IsRoot())
        QSKIP("root may write any file; the ordinary user's case runs in windows_overwrite_test");
    const QString target = dir->filePath(QStringLiteral("bericht.htm"));
    WriteFile(target, kOldBytes, 0444);

    const FileResult result = WriteFileReplacing(target, kNewBytes);

    QVERIFY(!result.ok);
    QCOMPARE(result.reason, QStringLiteral("Der Zugriff wurde verweigert."));
    QCOMPARE(ReadAll(target), kOldBytes);
}

// Whether the folder's file system makes files without a name (O_TMPFILE).
static bool MakesUnnamedFiles(const QString& folder)
{
    // O_TMPFILE takes the folder's path and creates a file with no entry in it. Closing the
    // descriptor removes the file, so the probe leaves nothing behind for the later listings.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void FileReplaceTest::temporaryFileIsPrivate_data()
{
    QTest::addColumn<bool>("existing");     // an export of mode 644 is there
    QTest::addColumn<bool>("unnamed");      // the file system makes unnamed files
    QTest::addColumn<QString>("temporary"); // FileWriteOptions::temporaryPath
    QTest::addColumn<bool>("killed");       // killed once the content is written
    QTest::addColumn<QString>("left");      // the hidden file left: empty for none

    // Crosses existing or new export with four ways of writing, eight rows in all, to which the
    // two rows with a given temporary name are added.
    for (const bool existing : {false, true}) {
        const char* const what = existing ? "existing export" : "new export";
        // A file without a name disappears with its last descriptor, so nothing is expected to be
        // left even after a kill.
        QTest::addRow("%s, unnamed file, killed", what) << existing << true << "" << true << "";
        QTest::addRow("%s, named file, killed", what)
            << existing << false << "" << true << ".mirelo-*.tmp";
        QTest::addRow("%s, unnamed file", what) << existing << true << "" << false << "";
        QTest::addRow("%s, named file", what) << existing << false << "" << false << "";
    }
    // The given name is left behind only when a named temporary file is used; in the row after
    // this one the unnamed file wins and the name never appears.
    QTest::newRow("given name, named file, killed")
        << false << false << "bericht.htm.new" << true << "bericht.htm.new";
    QTest::newRow("given name, unnamed file, killed")
        << false << true << "bericht.htm.new" << true << "";
}

// Simulates the kill through the fault object, then checks three things: whether the export itself
// is there, what else lies in the folder, and the content and mode of each.
void FileReplaceTest::temporaryFileIsPrivate()
{
    // Client names are health data: a program killed while it writes leaves no copy that
    // another user can read, and the file itself gets its mode as before.
    QFETCH(bool, existing);
    QFETCH(bool, unnamed);
    QFETCH(QString, temporary);
    QFETCH(bool, killed);
    QFETCH(QString, left);

    // Only rows that need unnamed files are skipped; the others force named ones and run on any
    // file system.
    if (unnamed && !MakesUnnamedFiles(dir->path()))
        QSKIP("the file system of the temporary folder makes no unnamed files");
    const QString target = dir->filePath(QStringLiteral("bericht.htm"));
    if (existing)
        WriteFile(target, kOldBytes, 0644);
    FileWriteOptions options;
    if (!temporary.isEmpty())
        options.temporaryPath = dir->filePath(temporary);
    FileReplaceFault fault;
    fault.noUnnamedFiles = !unnamed;
    fault.killedAfterWrite = killed;

    // 0666 less 022 gives 0644, the same mode the existing export has, so one expected value
    // serves both cases.
    const mode_t oldMask = ::umask(022);
    const FileResult result = WriteFileReplacingWithFault(target, kNewBytes, options, fault);
    ::umask(oldMask);

    QCOMPARE(result.ok, !killed);
    QStringList entries = Entries(dir->path());
    // The export's name is missing in just one situation: there was none before and the program
    // was killed.
    QCOMPARE(entries.contains(QStringLiteral("bericht.htm")), existing || !killed);
    entries.removeAll(QStringLiteral("bericht.htm"));
    if (left.isEmpty()) {
        QCOMPARE(entries, QStringList());
    } else {
        QCOMPARE(entries.size(), 1);
        // The expected name may be a wildcard pattern, since part of the program's own temporary
        // names varies.
        QVERIFY2(QDir::match(left, entries.front()), qPrintable(entries.front()));
        const QString path = dir->filePath(entries.front());
        QCOMPARE(ReadAll(path), kNewBytes); // complete, and still the user's alone
        // The export would end up with 0644, so 0600 here shows that the wider mode is not given
        // before the content is complete.
        QCOMPARE(IdentityOf(path).mode, mode_t(0600));
    }
    if (killed && existing)
        QCOMPARE(ReadAll(target), kOldBytes);
    if (!killed) {
        QCOMPARE(ReadAll(target), kNewBytes);
        QCOMPARE(IdentityOf(target).mode, mode_t(0644)); // the old mode, or 666 less the umask
    }
}

void FileReplaceTest::staleTemporariesGo()
{
    // What killed programs left beside an export goes at the next export into that folder:
    // only regular files of this program's own temporary names, and only old ones, since a
    // fresh one may belong to a program writing now.
    enum class Kind { File, Link, Folder };
    // Each row states what to create, whether to age it, and whether it must survive the export.
    // Only the first two go: regular, old and named as the program names its files.
    const struct {
        const char* name;
        Kind kind;
        bool old;
        bool stays;
    } entries[] = {
        {".mirelo-1abc.tmp", Kind::File, true, false},
        {".mirelo-zz9.tmp", Kind::File, true, false},
        {".mirelo-2def.tmp", Kind::File, false, true},  // perhaps a save running now
        {".mirelo-3ghi.tmp", Kind::Link, true, true},   // a link is never removed
        {".mirelo-4jkl.tmp", Kind::Folder, true, true}, // nor a folder
        {".mirelo-5mno.tmp.bak", Kind::File, true, true},
        {"x.mirelo-6pqr.tmp", Kind::File, true, true},
        {".mirelo-7STU.tmp", Kind::File, true, true}, // not a name the program makes
        {".mirelo-.tmp", Kind::File, true, true},
        {"bericht.htm.new", Kind::File, true, true},
    };
    // The file the symbolic link leads to. It is aged as well, so its own time would not protect
    // it if the link were followed.
    const QString outside = dir->filePath(QStringLiteral("ziel.txt"));
    WriteFile(outside, kOldBytes);
    // One hour back, as access time and modification time.
    const timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    // "bericht.htm" is expected although nothing creates it here: the export below does.
    QStringList expected{"bericht.htm", "ziel.txt"};
    for (const auto& entry : entries) {
        const QString path = dir->filePath(QLatin1String(entry.name));
        switch (entry.kind) {
        case Kind::File:
            WriteFile(path, kOldBytes, 0600);
            break;
        case Kind::Link:
            QVERIFY(QFile::link(outside, path));
            break;
        case Kind::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        }
        // lutimes changes the time of a link itself, where utimes would change the file behind it.
        // It comes after the creation, which sets the current time.
        if (entry.old)
            QCOMPARE(::lutimes(QFile::encodeName(path).constData(), hourAgo), 0);
        if (entry.stays)
            expected << QLatin1String(entry.name);
    }
    ::utimes(QFile::encodeName(outside).constData(), hourAgo);

    const FileResult result =
        WriteFileReplacing(dir->filePath(QStringLiteral("bericht.htm")), kNewBytes);
    QVERIFY2(result.ok, qPrintable(result.reason));
    expected.sort();
    // Comparing the whole listing catches both a stale file that stayed and an entry that was
    // wrongly removed.
    QCOMPARE(Entries(dir->path()), expected);
    QCOMPARE(ReadAll(outside), kOldBytes);
}

QTEST_GUILESS_MAIN(FileReplaceTest)
#include "filereplace_test.moc"
