// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/filedialogs.h"

#include "gui/asker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace mirelo
{

namespace
{

// The save dialog, which completes the name before it checks for an existing file: its own
// default suffix would take the last dot of "12.03.2024" for an extension and add nothing.
class SuffixSaveDialog : public QFileDialog
{
public:
    // `types` is kept by reference: it must outlive the dialog, and it must not be empty, because
    // completed() falls back to its first entry.
    SuffixSaveDialog(QWidget* parent, const std::vector<mirelo::FileType>& types)
        : QFileDialog(parent), types_(types)
    {
    }

    // The name with the suffix of the type now chosen.
    QString completed(const QString& fileName) const
    {
        // Both sides are simplified before comparing, since the dialog may give back " html
        // (*.htm)" without its leading blank.
        const QString filter = selectedNameFilter();
        for (const mirelo::FileType& type : types_) {
            if (type.filter.simplified() == filter.simplified())
                return WithSaveSuffix(fileName, type, types_);
        }
        return WithSaveSuffix(fileName, types_.front(), types_);
    }

    // Runs when the user confirms inside Qt's own dialog. A single file name is completed and
    // checked first; a folder goes straight to the base class, so no suffix is added to it.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString complete = completed(files.first());
            if (complete != files.first())
                selectFile(complete);
            // The dialog's own question is left out (DontConfirmOverwrite): the program asks
            // its own, and "No" leaves the dialog open for another name.
            if (QFileInfo::exists(complete) && !MayReplace(this, complete))
                return;
            // Remembered so that askSave() does not ask a second time about the same name.
            confirmed_ = complete;
        }
        QFileDialog::accept();
    }

    // The file the user has agreed to replace, or to write anew.
    QString confirmed() const { return confirmed_; }

private:
    const std::vector<mirelo::FileType>& types_;
    QString confirmed_;
};

} // namespace

QString ReplaceQuestion(const QString& fileName)
{
    return QStringLiteral("Die Datei „%1“ gibt es bereits.\nSoll sie ersetzt werden?")
        .arg(QFileInfo(fileName).fileName());
}

// Only a press of "Ersetzen" gives true; Enter, Escape and closing the box all count as keeping
// the file.
bool MayReplace(QWidget* parent, const QString& fileName)
{
    const QString replace = QStringLiteral("Ersetzen");
    const QString keep = QStringLiteral("Nicht ersetzen");
    Message question =
        Notice(QStringLiteral("ReplaceQuestion"), QMessageBox::Warning, ReplaceQuestion(fileName));
    question.title = QStringLiteral("Speichern unter");
    question.buttons = {{replace, QMessageBox::YesRole}, {keep, QMessageBox::NoRole}};
    question.defaultButton = QMessageBox::NoRole;
    question.escapeButton = QMessageBox::NoRole;
    return Ask(parent, question) == QMessageBox::YesRole;
}

QString WithHtmSuffix(const QString& fileName)
{
    return WithSaveSuffix(fileName, HtmFileType(), {HtmFileType()});
}

QString WithSaveSuffix(const QString& fileName, const FileType& type,
                       const std::vector<FileType>& types)
{
    // A type without suffixes has nothing to append, so the name stays as typed.
    if (fileName.isEmpty() || type.suffixes.isEmpty())
        return fileName;
    // The dot is part of the comparison: "berichthtm" does not count as ending in "htm" and
    // becomes "berichthtm.htm".
    for (const FileType& known : types) {
        for (const QString& suffix : known.suffixes) {
            if (fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
                return fileName;
        }
    }
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + type.suffixes.front();
    return fileName + QLatin1Char('.') + type.suffixes.front();
}

FileDialogs::~FileDialogs() = default;

namespace
{

// The dialogs of the running program.
class ShownFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> AskFileName(QWidget* parent, const FileQuestion& question) override
    {
        if (question.purpose == FileQuestion::Purpose::Open)
            return askOpen(parent, question);
        return askSave(parent, question);
    }

private:
    static QStringList Filters(const std::vector<FileType>& types)
    {
        QStringList filters;
        for (const FileType& type : types)
            filters << type.filter;
        return filters;
    }

    static std::optional<QString> askOpen(QWidget* parent, const FileQuestion& question)
    {
        // Qt expects the file types in one string, separated by ";;".
        const QString name =
            QFileDialog::getOpenFileName(parent, question.title, question.start,
                                         Filters(question.types).join(QStringLiteral(";;")));
        // Qt answers a cancelled dialog with an empty name, which becomes "no value" here.
        if (name.isEmpty())
            return std::nullopt;
        return name;
    }

    static std::optional<QString> askSave(QWidget* parent, const FileQuestion& question)
    {
        // Never empty, as SuffixSaveDialog and the front() below need. It is declared before the
        // dialog, which refers to it, and so is destroyed after it.
        const std::vector<FileType> types =
            question.types.empty() ? std::vector<FileType>{HtmFileType()} : question.types;
        SuffixSaveDialog dialog(parent, types);
        dialog.setWindowTitle(question.title.isEmpty() ? QStringLiteral("Speichern unter")
                                                       : question.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(Filters(types));
        // value(0) gives an empty string for a type without suffixes, where front() would have no
        // element to return.
        dialog.setDefaultSuffix(types.front().suffixes.value(0));
        // Without this Qt would ask about an existing file as well, in addition to MayReplace().
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setSizeGripEnabled(true);
        if (!question.start.isEmpty()) {
            const QFileInfo start(question.start);
            // A path that does not exist is not a folder either, so it takes the second branch:
            // "/home/a/bericht.htm" opens "/home/a" and proposes "bericht.htm", whether or not the
            // file is there yet.
            if (start.isDir()) {
                dialog.setDirectory(start.absoluteFilePath());
            } else {
                dialog.setDirectory(start.absolutePath());
                dialog.selectFile(start.fileName());
            }
        }
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return std::nullopt;
        // A dialog of the desktop does not pass through accept() above: complete the name here
        // and ask the question there.
        const QString fileName = dialog.completed(files.first());
        // After accept() has run, the name equals confirmed() and no second question appears.
        // Otherwise confirmed() is still empty and the question is asked here; the dialog is
        // already closed by then, so "Nicht ersetzen" ends the whole request like a cancel.
        if (fileName != dialog.confirmed() && QFileInfo::exists(fileName) &&
            !MayReplace(parent, fileName))
            return std::nullopt;
        return fileName;
    }
};

ShownFileDialogs shownDialogs;
// Not owned. It is never null: it starts at shownDialogs, and ScopedFileDialogs sets it from a
// reference or back to the earlier value.
FileDialogs* installed = &shownDialogs;
QString caseFolder; // beside the open case
QString lastFolder; // of the last file named in a dialog

} // namespace

const FileType& HtmFileType()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // callers that keep it.
    static const FileType type{QStringLiteral(" html (*.htm)"),
                               {QStringLiteral("htm"), QStringLiteral("html")}};
    return type;
}

FileQuestion SaveQuestion(std::vector<FileType> types, QString title, QString start)
{
    // The values follow the member order of FileQuestion. Title and start are both strings, so
    // swapping those members would still compile and exchange the two.
    return {FileQuestion::Purpose::Save, std::move(title), std::move(start), std::move(types)};
}

FileQuestion OpenQuestion(QString title, std::vector<FileType> types, QString start)
{
    return {FileQuestion::Purpose::Open, std::move(title), std::move(start), std::move(types)};
}

QString UserDocumentsFolder()
{
    // The system may name a documents folder that does not exist, hence the check with isDir()
    // besides the one for an empty path.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString DialogStartFolder()
{
    // The order sets the priority, the case before the last dialog. A folder that was removed in
    // the meantime is skipped rather than offered.
    for (const QString& folder : {caseFolder, lastFolder}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return UserDocumentsFolder();
}

void SetCaseFile(const QString& path)
{
    // Closing the case clears the folder, so that DialogStartFolder() moves on to lastFolder.
    caseFolder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

std::optional<QString> AskFileName(QWidget* parent, const FileQuestion& question)
{
    // The start is filled in on a copy before the call, so installed dialogs of a test also see
    // the folder that would be shown.
    FileQuestion asked = question;
    if (asked.start.isEmpty())
        asked.start = DialogStartFolder();
    std::optional<QString> answer = installed->AskFileName(parent, asked);
    // A cancelled dialog leaves lastFolder as it was. An answer "/home/a/bericht.htm" sets it to
    // "/home/a", for opening and saving alike.
    if (answer)
        lastFolder = QFileInfo(*answer).absolutePath();
    return answer;
}

// previous_ is taken in the initializer, before the body overwrites `installed`. `dialogs` is only
// pointed to and must outlive this scope.
ScopedFileDialogs::ScopedFileDialogs(FileDialogs& dialogs) : previous_(installed)
{
    installed = &dialogs;
}

ScopedFileDialogs::~ScopedFileDialogs()
{
    // Nested scopes must end in reverse order. If an outer one ended first, the inner one would
    // afterwards put the outer one's dialogs back, which may be gone by then.
    installed = previous_;
}

} // namespace mirelo
