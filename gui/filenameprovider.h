// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window gets the name of the file to save to (the table's export, the profile). The
// window asks through this interface so that tests can answer without a modal dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

// A kind of file a save dialog offers: its text in the dialog's list of types and the suffixes
// (without the dot) a name of that kind may end in; the first is the one appended.
struct SaveFileType {
    QString filter; // e.g. "PNG-Bild (*.png)"
    QStringList suffixes;
};

// `fileName` as it is saved when `type` is chosen: unchanged when it already ends in a suffix of
// any of `types` (in any case: the user's typed ".pdf" wins over a chosen PNG), else with the
// first suffix of `type` appended, by the same rule as WithHtmSuffix:
//   WithSaveSuffix("Profil 12.03.2024", png, {png, pdf}) == "Profil 12.03.2024.png"
//   WithSaveSuffix("profil.PDF", png, {png, pdf})        == "profil.PDF"
QString WithSaveSuffix(const QString& fileName, const SaveFileType& type,
                       const std::vector<SaveFileType>& types);

// The save dialog: one file type " html (*.htm)", ".htm" appended to every name that does not
// end in ".htm" or ".html" (WithHtmSuffix), the program's own question (MayReplace) before an
// existing file is overwritten, asked for the name the file is saved under, in place of the
// dialog's own; resizable, no read-only box.
class DialogFileNameProvider : public FileNameProvider
{
public:
    DialogFileNameProvider();
    // The same dialog offering `types` (at least one) instead, the first chosen at the start;
    // the suffix appended is that of the type chosen when the dialog is accepted.
    explicit DialogFileNameProvider(std::vector<SaveFileType> types);

    std::optional<QString> askSaveFileName(QWidget* parent) override;

    // The dialog's title instead of "Speichern unter", and where it starts: a folder, or a
    // file whose folder it shows with its name proposed. Empty: the dialog's own choice.
    void SetStart(QString title, QString path)
    {
        title_ = std::move(title);
        start_ = std::move(path);
    }

    // The settings above, applied to `dialog`.
    static void Configure(QFileDialog& dialog);

private:
    std::vector<SaveFileType> types_;
    QString title_;
    QString start_;
};

} // namespace mirelo
