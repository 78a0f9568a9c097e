// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the table window gets the name of the file to export to. The window asks through this
// interface so that tests can answer without a modal dialog.
#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace mirelo
{

class FileNameProvider
{
public:
    virtual ~FileNameProvider() = default;

    // The chosen file name with its full path, or nothing when the user cancels.
    virtual std::optional<QString> askSaveFileName(QWidget* parent) = 0;
};

// The name an export is saved under: `fileName` with ".htm" appended unless it already ends in
// ".htm" or ".html", in any case. A dot elsewhere does not count as an extension, so a date in
// the name keeps the page openable with a double-click:
//   WithHtmSuffix("Klient Meier 12.03.2024") == "Klient Meier 12.03.2024.htm"
//   WithHtmSuffix("bericht.HTML")            == "bericht.HTML"
//   WithHtmSuffix("bericht.")                == "bericht.htm"  (no doubled dot)
// An empty name stays empty.
QString WithHtmSuffix(const QString& fileName);

// The question before an existing file is replaced, naming the file (not its folder):
//   ReplaceQuestion("/home/a/bericht.htm")
//       == "Die Datei „bericht.htm“ gibt es bereits.\nSoll sie ersetzt werden?"
QString ReplaceQuestion(const QString& fileName);
// Asks it in a warning box with the buttons "Ersetzen" and "Nicht ersetzen" (the default);
// true for "Ersetzen".
bool MayReplace(QWidget* parent, const QString& fileName);

// The save dialog: one file type " html (*.htm)", ".htm" appended to every name that does not
// end in ".htm" or ".html" (WithHtmSuffix), the program's own question (MayReplace) before an
// existing file is overwritten, asked for the name the file is saved under, in place of the
// dialog's own; resizable, no read-only box.
class DialogFileNameProvider : public FileNameProvider
{
public:
    std::optional<QString> askSaveFileName(QWidget* parent) override;

    // The settings above, applied to `dialog`.
    static void Configure(QFileDialog& dialog);
};

} // namespace mirelo
