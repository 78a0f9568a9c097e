// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings: where the file goes, every kind of value written and read back (values of
// another program version kept), a value of the wrong kind read as the fallback, the folder and
// file for the user alone, and a file that cannot be read taken as no settings without being
// touched by the read.
#include "records/files/usersettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mirelo;

namespace
{

// The permission bits of `path` (a link itself, not what it points to).
mode_t ModeOf(const QString& path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class UserSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void folder_data();
    void folder();
    void roundTrip();
    void wrongKindReadsAsFallback();
    void unreadableFile_data();
    void unreadableFile();
};

void UserSettingsTest::folder_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected"); // "HOME/" stands for the home folder

    QTest::newRow("absolute") << QByteArray("/srv/konfiguration/") << "/srv/konfiguration/mirelo";
    QTest::newRow("unset") << QByteArray() << "HOME/.config/mirelo";
    QTest::newRow("relative") << QByteArray("konfiguration") << "HOME/.config/mirelo";
}

void UserSettingsTest::folder()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
    const QString folder = SettingsFolder();
    if (had)
        qputenv("XDG_CONFIG_HOME", old);
    else
        qunsetenv("XDG_CONFIG_HOME");
    expected.replace("HOME/", QDir::homePath() + u'/');
    QCOMPARE(folder, expected);
    QCOMPARE(UserSettings(folder).FilePath(), folder + "/einstellungen.json");
}

// Every kind of value comes back as it was set, in a folder made for it (the folders above
// included) for the user alone; a key another version wrote stays when the file is written
// again, and a removed key is gone.
void UserSettingsTest::roundTrip()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString folder = home.filePath("konfiguration/mirelo");
    const QByteArray geometry("\x01\xd9\xd0\xcb\x00\x03\x00\x00\xff\x7f\n\"", 12);

    UserSettings written(folder);
    written.Load();
    QVERIFY(written.IsEmpty());
    written.SetString("report/decimalSeparator", "„,“ – Komma");
    written.SetBool("profile/strengths", true);
    written.SetInt("profile/rows", -7);
    written.SetBytes("profile/geometry", geometry);
    written.SetBool("profile/removed", true);
    written.Remove("profile/removed");
    const FileResult saved = written.Save();
    QVERIFY2(saved.ok, qPrintable(saved.reason));

    QCOMPARE(ModeOf(folder), mode_t(0700));
    QCOMPARE(ModeOf(home.filePath("konfiguration")), mode_t(0700));
    QCOMPARE(ModeOf(written.FilePath()), mode_t(0600));

    UserSettings read(folder);
    read.Load();
    QCOMPARE(read.String("report/decimalSeparator"), QString("„,“ – Komma"));
    QCOMPARE(read.Bool("profile/strengths"), true);
    QCOMPARE(read.Int("profile/rows"), -7);
    QCOMPARE(read.Bytes("profile/geometry"), geometry);
    QVERIFY(!read.Contains("profile/removed"));
    QCOMPARE(read.Bool("profile/removed", true), true);

    // A key of another version survives a write by this one, and the file keeps its mode.
    QByteArray bytes = ReadFile(read.FilePath());
    bytes.replace("\"values\": {", "\"values\": {\n        \"future/key\": [1, 2],");
    QVERIFY(WriteFile(read.FilePath(), bytes));
    UserSettings again(folder);
    again.Load();
    QCOMPARE(again.Bool("profile/strengths"), true);
    again.SetBool("profile/strengths", false);
    QVERIFY(again.Save().ok);
    QVERIFY(ReadFile(again.FilePath()).contains("\"future/key\""));
    QCOMPARE(ModeOf(again.FilePath()), mode_t(0600));
    UserSettings last(folder);
    last.Load();
    QCOMPARE(last.Bool("profile/strengths", true), false);
    QCOMPARE(last.Bytes("profile/geometry"), geometry);
}

// A value of another kind, or none, is the fallback the caller gives.
void UserSettingsTest::wrongKindReadsAsFallback()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    UserSettings settings(home.path());
    QVERIFY(WriteFile(settings.FilePath(), R"({"format": "mirelo-einstellungen", "version": 1,
        "values": {"text": "ja", "flag": true, "fraction": 2.5, "huge": 1e12, "whole": 42,
                   "notBase64": "*?*", "list": [1]}})"));
    settings.Load();
    QVERIFY(!settings.IsEmpty());
    QCOMPARE(settings.Bool("text", true), true);
    QCOMPARE(settings.Bool("text", false), false);
    QCOMPARE(settings.Int("flag", -1), -1);
    QCOMPARE(settings.Int("fraction", -1), -1);
    QCOMPARE(settings.Int("huge", -1), -1);
    QCOMPARE(settings.Int("whole", -1), 42);
    QCOMPARE(settings.String("whole", "nichts"), QString("nichts"));
    QCOMPARE(settings.String("list", "nichts"), QString("nichts"));
    QCOMPARE(settings.Bytes("notBase64"), QByteArray());
    QCOMPARE(settings.Bytes("missing"), QByteArray());
    QCOMPARE(settings.String("missing", "nichts"), QString("nichts"));
}

void UserSettingsTest::unreadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("overwritable"); // a later Save replaces it

    const QByteArray good = R"({"format": "mirelo-einstellungen", "version": 1,
        "values": {"profile/strengths": true}})";
    QTest::newRow("missing") << "missing" << QByteArray() << true;
    QTest::newRow("empty") << "file" << QByteArray() << true;
    QTest::newRow("cut short") << "file" << good.left(40) << true;
    QTest::newRow("no JSON") << "file" << QByteArray("profile/strengths=true\n") << true;
    QTest::newRow("a list") << "file" << QByteArray("[true]") << true;
    QTest::newRow("another format")
        << "file" << QByteArray(good).replace("mirelo-einstellungen", "mirelo-testkatalog") << true;
    QTest::newRow("no version") << "file" << QByteArray(good).replace("\"version\": 1,", "")
                                << true;
    QTest::newRow("version as text")
        << "file" << QByteArray(good).replace("\"version\": 1", "\"version\": \"1\"") << true;
    QTest::newRow("too large") << "file" << QByteArray(2 * 1024 * 1024, ' ') + good << true;
    QTest::newRow("a link to settings") << "link" << good << true;
    QTest::newRow("a folder") << "folder" << QByteArray() << false;
    QTest::newRow("a newer version")
        << "file" << QByteArray(good).replace("\"version\": 1", "\"version\": 2") << false;
}

// A file that cannot be read as settings is no settings, and reading leaves it as it is; a
// later write replaces it, unless it is a newer version's (or no file at all).
void UserSettingsTest::unreadableFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, overwritable);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    UserSettings settings(home.path());
    const QString path = settings.FilePath();
    if (kind == "file") {
        QVERIFY(WriteFile(path, bytes));
    } else if (kind == "link") {
        const QString target = home.filePath("anderswo.json");
        QVERIFY(WriteFile(target, bytes));
        QVERIFY(QFile::link(target, path));
    } else if (kind == "folder") {
        QVERIFY(QDir(home.path()).mkdir("einstellungen.json"));
    }

    settings.Load();
    QVERIFY(settings.IsEmpty());
    QCOMPARE(settings.Bool("profile/strengths", false), false);
    if (kind == "missing")
        QVERIFY(!QFileInfo::exists(path));
    if (kind == "file")
        QCOMPARE(ReadFile(path), bytes);
    if (kind == "link")
        QVERIFY(QFileInfo(path).isSymLink());

    settings.SetBool("profile/strengths", false);
    const FileResult saved = settings.Save();
    QCOMPARE(saved.ok, overwritable);
    if (!overwritable) {
        QVERIFY(!saved.reason.isEmpty());
        if (kind == "file")
            QCOMPARE(ReadFile(path), bytes);
        return;
    }
    // A link in the program's folder is replaced by the file, not followed.
    QVERIFY(!QFileInfo(path).isSymLink());
    if (kind == "link")
        QCOMPARE(ReadFile(home.filePath("anderswo.json")), bytes);
    UserSettings read(home.path());
    read.Load();
    QCOMPARE(read.Bool("profile/strengths", true), false);
}

QTEST_GUILESS_MAIN(UserSettingsTest)
#include "usersettings_test.moc"
