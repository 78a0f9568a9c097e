// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file whole: a regular file only, never blocking on a pipe or a device under its
// name, the size limit held while reading (a file the system gives no size for included), links
// followed only where the user chose the file.
#include "records/files/fileread.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mirelo;

class FileReadTest : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
};

void FileReadTest::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("links"); // LinkRule
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArray>("bytes"); // what is read; empty when refused
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("reason");

    const int refuse = int(LinkRule::Refuse);
    const int follow = int(LinkRule::Follow);
    QTest::newRow("regular file") << "file" << refuse << qint64(100) << QByteArray("Inhalt\n")
                                  << false << "";
    QTest::newRow("empty file") << "empty" << refuse << qint64(100) << QByteArray() << false << "";
    QTest::newRow("larger than the limit")
        << "file" << refuse << qint64(3) << QByteArray() << true << "";
    // The system gives no size for it, yet it holds more than the limit.
    QTest::newRow("no size, more than the limit")
        << "proc" << follow << qint64(16) << QByteArray() << true << "";
    QTest::newRow("pipe") << "fifo" << follow << qint64(100) << QByteArray() << false
                          << "Die Datei ist keine gewöhnliche Datei.";
    QTest::newRow("link to a device, followed")
        << "zero" << follow << qint64(100) << QByteArray() << false
        << "Die Datei ist keine gewöhnliche Datei.";
    QTest::newRow("link to a file, followed")
        << "link" << follow << qint64(100) << QByteArray("Inhalt\n") << false << "";
    QTest::newRow("link in the program's folder")
        << "link" << refuse << qint64(100) << QByteArray() << false
        << "Die Datei ist eine symbolische Verknüpfung.";
    QTest::newRow("missing") << "missing" << follow << qint64(100) << QByteArray() << false
                             << "Die Datei wurde nicht gefunden.";
    QTest::newRow("folder") << "folder" << follow << qint64(100) << QByteArray() << false
                            << "Die Datei ist keine gewöhnliche Datei.";
}

void FileReadTest::kinds()
{
    QFETCH(QString, kind);
    QFETCH(int, links);
    QFETCH(qint64, limit);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, tooLarge);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString file = dir.filePath("datei.txt");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("Inhalt\n");
    out.close();
    QString path = dir.filePath(kind);
    if (kind == "file") {
        path = file;
    } else if (kind == "empty") {
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    } else if (kind == "proc") {
        path = QStringLiteral("/proc/self/status");
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "zero") {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == "link") {
        QVERIFY(QFile::link(file, path));
    } else if (kind == "folder") {
        path = dir.path();
    }

    // A pipe with no writer would block an ordinary open: this returns at once.
    const FileReading read = ReadRegularFile(path, limit, static_cast<LinkRule>(links));
    QCOMPARE(read.tooLarge, tooLarge);
    QCOMPARE(read.reason, reason);
    const bool readable = !tooLarge && reason.isEmpty();
    QCOMPARE(read.bytes.has_value(), readable);
    if (readable)
        QCOMPARE(*read.bytes, bytes);
}

QTEST_GUILESS_MAIN(FileReadTest)
#include "fileread_test.moc"
