// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings: what the windows keep from one program start to the next (the profile
// window's place and size and whether it shows the strengths and weaknesses), as values under
// keys in one small file of the user's own. No name or score of a client goes into it.
//
// Where: $XDG_CONFIG_HOME/mirelo/einstellungen.json (an absolute XDG_CONFIG_HOME only;
// otherwise ~/.config/mirelo/). The folder is made with mode 700, the file with 600; it is
// written with WriteFileReplacing, so that it is complete or unchanged.
//
// Format, version 1: UTF-8 JSON, one object:
//   {
//     "format": "mirelo-einstellungen",
//     "version": 1,
//     "values": { "profile/strengths": true, "profile/geometry": "AdnQywADAAAAAAF..." }
//   }
// A value is a string, a bool or a whole number; bytes are kept as a string in base64. A value
// the program does not know is kept as it is when the file is written again.
//
// Reading never writes. A missing file, and one that cannot be read as settings (not a regular
// file, a link, too large, no JSON, another format), reads as no settings: the windows open as
// they would the first time, and the next write replaces the file. A file of a newer version
// also reads as no settings but is never overwritten.
#pragma once

#include "records/files/filereplace.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace mirelo
{

// $XDG_CONFIG_HOME/mirelo, or ~/.config/mirelo.
QString SettingsFolder();

// The settings in a folder: read with Load(), changed by key in memory, written with Save().
// A window that changes a few keys loads the file anew right before, so that it keeps what
// other windows wrote meanwhile:
//
//     UserSettings settings;
//     settings.Load();
//     settings.SetBool(QStringLiteral("profile/strengths"), true);
//     (void)settings.Save();
class UserSettings
{
public:
    explicit UserSettings(QString folder = SettingsFolder());

    // Replaces what is held with what the file holds (see above: nothing when it cannot be
    // read). The file is only read.
    void Load();
    // Writes every value held, those read and those set, to the file. Refused (with a German
    // reason) when the file was written by a newer version of the program.
    [[nodiscard]] FileResult Save() const;
    QString FilePath() const;

    bool IsEmpty() const { return values_.isEmpty(); }
    bool Contains(const QString& key) const { return values_.contains(key); }

    // The value under `key`, or `fallback` when there is none or it is of another kind (a
    // number with a fraction or beyond int is no whole number).
    QString String(const QString& key, const QString& fallback = {}) const;
    bool Bool(const QString& key, bool fallback = false) const;
    int Int(const QString& key, int fallback = 0) const;
    // The bytes kept under `key`; empty when there are none or the text is no base64.
    QByteArray Bytes(const QString& key) const;

    void SetString(const QString& key, const QString& value);
    void SetBool(const QString& key, bool value);
    void SetInt(const QString& key, int value);
    void SetBytes(const QString& key, const QByteArray& value);
    void Remove(const QString& key);

private:
    QString folder_;
    QJsonObject values_;
    bool newer_ = false; // the file was written by a newer version: it stays as it is
};

} // namespace mirelo
