// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a window asks for the name of a file to open or to save to. By default a modal
// file dialog over the window; a test installs FileDialogs of its own (ScopedFileDialogs), which
// sees every question as data and answers it at once, as an installed asker answers the boxes
// (gui/asker.h):
//
//   struct Answer : FileDialogs {
//       std::optional<QString> AskFileName(QWidget*, const FileQuestion& q) override
//       { seen.push_back(q); return dir.filePath("bericht.htm"); }
//       std::vector<FileQuestion> seen;
//   } answer;
//   ScopedFileDialogs installed(answer);
//   saveButton->click(); // the table is saved to bericht.htm
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace mirelo
{

// A kind of file a dialog offers: its text in the dialog's list of types and the suffixes
// (without the dot) a name of that kind may end in; the first is the one a save appends.
struct FileType {
    QString filter; // e.g. "PNG-Bild (*.png)"
    QStringList suffixes;
};

// The page of a table's export: " html (*.htm)", ending in ".htm" or ".html". The dialog
// simplifies the text of a file type, so the leading blank does not show.
const FileType& HtmFileType();

// What a dialog asks for.
struct FileQuestion {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Save;
    QString title; // the dialog's title; empty: "Speichern unter", or the dialog's own to open
    QString start; // a folder, or a file whose folder is shown with its name proposed; empty:
                   // DialogStartFolder()
    std::vector<FileType> types; // in the dialog's list, the first chosen at the start; saving
                                 // with none offers HtmFileType()
};

// The questions the windows ask:
//   SaveQuestion({HtmFileType()})                        a table's page
//   SaveQuestion(types, "Fall speichern …", caseFile)    with a title and a proposed name
//   OpenQuestion("Fall öffnen", {caseType, allFiles}, folder)
FileQuestion SaveQuestion(std::vector<FileType> types, QString title = {}, QString start = {});
FileQuestion OpenQuestion(QString title, std::vector<FileType> types, QString start = {});

// Where a dialog begins that is not given a start: beside the open case (SetCaseFile), else in
// the folder of the last file named in a dialog of this run, else the user's documents folder
// (UserDocumentsFolder()). The last folder is kept in memory only: a folder's name may name a
// client.
QString DialogStartFolder();
// The open case's file, for DialogStartFolder(); empty when no case is open.
void SetCaseFile(const QString& path);
// The user's documents folder, or the home folder when there is none.
QString UserDocumentsFolder();

class FileDialogs
{
public:
    virtual ~FileDialogs();
    // The chosen file's name with its full path, or nothing when the user cancels. A name to
    // save to is complete (WithSaveSuffix) and, when the file exists, agreed to be replaced.
    virtual std::optional<QString> AskFileName(QWidget* parent, const FileQuestion& question) = 0;
};

// Asks through the dialogs installed last, or through a modal file dialog over `parent` when
// none are. The save dialog offers `question.types`, appends the suffix of the type chosen to a
// name that ends in none of theirs (WithSaveSuffix) and asks the program's own question
// (MayReplace) before an existing file is replaced, for the name the file is saved under, in
// place of the dialog's own; it is resizable and has no read-only box.
std::optional<QString> AskFileName(QWidget* parent, const FileQuestion& question);

// Installs `dialogs` for its own lifetime; the ones installed before come back afterwards.
class ScopedFileDialogs
{
public:
    explicit ScopedFileDialogs(FileDialogs& dialogs);
    ~ScopedFileDialogs();
    ScopedFileDialogs(const ScopedFileDialogs&) = delete;
    ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

private:
    FileDialogs* previous_;
};

// The name an export is saved under: `fileName` with ".htm" appended unless it already ends in
// ".htm" or ".html", in any case. A dot elsewhere does not count as an extension, so a date in
// the name keeps the page openable with a double-click:
//   WithHtmSuffix("Klient Meier 12.03.2024") == "Klient Meier 12.03.2024.htm"
//   WithHtmSuffix("bericht.HTML")            == "bericht.HTML"
//   WithHtmSuffix("bericht.")                == "bericht.htm"  (no doubled dot)
// An empty name stays empty.
QString WithHtmSuffix(const QString& fileName);

// `fileName` as it is saved when `type` is chosen: unchanged when it already ends in a suffix of
// any of `types` (in any case: the user's typed ".pdf" wins over a chosen PNG), else with the
// first suffix of `type` appended, by the same rule as WithHtmSuffix:
//   WithSaveSuffix("Profil 12.03.2024", png, {png, pdf}) == "Profil 12.03.2024.png"
//   WithSaveSuffix("profil.PDF", png, {png, pdf})        == "profil.PDF"
QString WithSaveSuffix(const QString& fileName, const FileType& type,
                       const std::vector<FileType>& types);

// The question before an existing file is replaced, naming the file (not its folder):
//   ReplaceQuestion("/home/a/bericht.htm")
//       == "Die Datei „bericht.htm“ gibt es bereits.\nSoll sie ersetzt werden?"
QString ReplaceQuestion(const QString& fileName);
// Asks it in a warning box with the buttons "Ersetzen" and "Nicht ersetzen" (the default);
// true for "Ersetzen".
bool MayReplace(QWidget* parent, const QString& fileName);

} // namespace mirelo
