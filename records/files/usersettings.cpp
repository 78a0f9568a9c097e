// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/usersettings.h"

#include "records/files/fileerrors.h"
#include "records/files/fileread.h"
#include "records/files/userfolders.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <utility>

namespace mirelo
{

namespace
{

// Save writes this text and Load compares against it, so changing it makes existing files read as
// no settings.
const QString kFormat = QStringLiteral("mirelo-einstellungen");
constexpr int kVersion = 1;
const QString kFileName = QStringLiteral("einstellungen.json");
// Settings are a few dozen values; a larger file is none the program wrote.
constexpr qint64 kMaxFileSize = 1024 * 1024;

} // namespace

QString SettingsFolder()
{
    return ProgramFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

UserSettings::UserSettings(QString folder) : folder_(std::move(folder)) {}

QString UserSettings::FilePath() const
{
    return folder_ + u'/' + kFileName;
}

void UserSettings::Load()
{
    // Both are reset before the first check, so each early return below leaves an empty set, never
    // values from an earlier Load.
    values_ = {};
    newer_ = false;
    // The program's own folder: a link in the file's place was planted, a pipe or a device
    // must not stop the program.
    const FileReading file = ReadRegularFile(FilePath(), kMaxFileSize, LinkRule::Refuse);
    if (!file.bytes)
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*file.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject object = document.object();
    // The format is checked before the version: a foreign file with a high version number must not
    // count as newer settings, which would block Save.
    if (object.value(QLatin1StringView("format")).toString() != kFormat)
        return;
    const QJsonValue version = object.value(QLatin1StringView("version"));
    if (!version.isDouble() || version.toDouble() < 1)
        return;
    // Compared as a double, so 1.5 counts as newer too. Only the flag is kept, no values; it makes
    // Save refuse.
    if (version.toDouble() > kVersion) {
        newer_ = true;
        return;
    }
    // A missing "values", or one that is no object, becomes an empty object.
    values_ = object.value(QLatin1StringView("values")).toObject();
}

// The protection of a newer file rests on the flag that Load sets, so Load must come before Save.
// The values are written as one whole, which is how keys unknown to this program survive.
FileResult UserSettings::Save() const
{
    if (newer_) {
        return FileResult::Failure(QStringLiteral("Die Einstellungen „%1“ wurden von einer neueren "
                                                  "Version des Programms geschrieben und werden "
                                                  "darum nicht überschrieben.")
                                       .arg(QDir::toNativeSeparators(FilePath())));
    }
    // Comes after the version check, so a refused save creates no folder. A non-zero result is the
    // error that FileErrorText puts into words.
    if (const int error = MakePrivateFolder(folder_))
        return FileResult::Failure(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden. ")
                                       .arg(QDir::toNativeSeparators(folder_)) +
                                   FileErrorText(error));
    QJsonObject object;
    object.insert(QStringLiteral("format"), kFormat);
    object.insert(QStringLiteral("version"), kVersion);
    object.insert(QStringLiteral("values"), values_);
    FileWriteOptions options;
    options.newFileMode = 0600;
    // A link in the program's own folder is replaced, never followed.
    options.followLink = false;
    return WriteFileReplacing(FilePath(), QJsonDocument(object).toJson(QJsonDocument::Indented),
                              options);
}

QString UserSettings::String(const QString& key, const QString& fallback) const
{
    const QJsonValue value = values_.value(key);
    return value.isString() ? value.toString() : fallback;
}

bool UserSettings::Bool(const QString& key, bool fallback) const
{
    const QJsonValue value = values_.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

int UserSettings::Int(const QString& key, int fallback) const
{
    const QJsonValue value = values_.value(key);
    if (!value.isDouble())
        return fallback;
    // JSON numbers are held as doubles. The range is tested before the cast because converting a
    // double beyond int is undefined in C++. 2.0 gives 2; 2.5 and 3000000000 give the fallback.
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(number);
}

QByteArray UserSettings::Bytes(const QString& key) const
{
    const QJsonValue value = values_.value(key);
    if (!value.isString())
        return {};
    // Decoding stops at the first invalid character, so a damaged text gives nothing instead of
    // part of the bytes. A stored empty value looks the same as a missing one; Contains tells them
    // apart.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

// The setters change memory only, until Save. An existing value is replaced even when it was of
// another kind.
void UserSettings::SetString(const QString& key, const QString& value)
{
    values_.insert(key, value);
}

void UserSettings::SetBool(const QString& key, bool value)
{
    values_.insert(key, value);
}

void UserSettings::SetInt(const QString& key, int value)
{
    values_.insert(key, value);
}

void UserSettings::SetBytes(const QString& key, const QByteArray& value)
{
    // JSON has no type for raw bytes; base64 is plain ASCII, so the Latin-1 step loses nothing and
    // Bytes gets the same bytes back.
    values_.insert(key, QString::fromLatin1(value.toBase64()));
}

void UserSettings::Remove(const QString& key)
{
    values_.remove(key);
}

} // namespace mirelo
