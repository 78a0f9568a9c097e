// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/caseactions.h"

#include "gui/asker.h"
#include "gui/errorreport.h"
#include "gui/filedialogs.h"
#include "records/files/casefile.h"
#include "records/report/wording.h"
#include "records/resulttables.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace mirelo
{

namespace
{

// Carries a case between the result tables and a file on disk, and asks before unsaved rows would
// be lost. Run turns a menu command into a call of one of the public methods. New, Open and
// OpenNamed pass mayReplaceRows before the tables are touched; OpenFile does the reading and
// saveTo the writing. Both of these, like New, end in setCase, which hands the tables the path and
// the rows that count as saved and then renews the window's title. No path and no unsaved flag is
// kept here: both are asked of tables_.Case() when needed.
const FileType kCaseType{QStringLiteral("Mirelo-Fall (*.mirelo)"), {QStringLiteral("mirelo")}};
const FileType kAllFiles{QStringLiteral("Alle Dateien (*)"), {}};

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

CaseActions::CaseActions(ResultTables& tables, TMainProg& main) : tables_(tables), main_(main)
{
    // The mark of unsaved changes depends on the rows, so a change in any of these tables renews
    // the title. The direct call below sets the first title, before any row has changed.
    for (const TableKind kind : kTableKinds)
        connect(&tables_.Table(kind), &RecordModel::recordsChanged, this, &CaseActions::showState);
    showState();
}

// The answers of Save and SaveAs are dropped on purpose: a failed write has already been shown by
// saveTo, and nothing here depends on the outcome.
void CaseActions::Run(CaseCommand command)
{
    switch (command) {
    case CaseCommand::New:
        New();
        break;
    case CaseCommand::Open:
        Open();
        break;
    case CaseCommand::Save:
        (void)Save();
        break;
    case CaseCommand::SaveAs:
        (void)SaveAs();
        break;
    }
}

void CaseActions::New()
{
    if (!mayReplaceRows())
        return;
    tables_.Restore(TableStores());
    // The empty path cuts the tie to the old file, so that the next Save asks for a name instead
    // of writing the new rows over the old case.
    setCase(QString(), TableStores());
}

void CaseActions::Open()
{
    // "Verwerfen" removes nothing yet. The rows go when OpenFile restores others, so a cancelled
    // file dialog or an unreadable file still leaves them in place.
    if (!mayReplaceRows())
        return;
    if (const std::optional<QString> name =
            AskFileName(&main_, OpenQuestion(QStringLiteral("Fall öffnen"), {kCaseType, kAllFiles},
                                             tables_.Case().FilePath())))
        (void)OpenFile(*name);
}

void CaseActions::OpenNamed(const QString& path)
{
    if (mayReplaceRows())
        (void)OpenFile(path);
}

bool CaseActions::OpenFile(const QString& path)
{
    // The file is read completely before the tables are touched; that is what keeps the present
    // rows when reading fails.
    CaseReading reading = ReadCaseFile(path);
    if (!reading.tables) {
        ShowErrorBox(&main_, QStringLiteral("Der Fall „%1“ kann nicht geöffnet werden.\n\n%2")
                                 .arg(Native(path), reading.reason));
        return false;
    }
    // Restore has to come first: the next line moves the stores away, and they serve both as the
    // rows shown and as the saved state.
    tables_.Restore(*reading.tables);
    // Made absolute because the path may come relative from the command line, and a later Save
    // must reach the same file whatever the working directory is then.
    setCase(QFileInfo(path).absoluteFilePath(), std::move(*reading.tables));
    return true;
}

void CaseActions::Restored()
{
    showState();
}

bool CaseActions::Save()
{
    const QString path = tables_.Case().FilePath();
    if (path.isEmpty())
        return SaveAs();
    if (tables_.Case().FileChangedElsewhere()) {
        // Another program saved over the case since this one opened or saved it: writing now
        // would throw its rows away unasked.
        const QMessageBox::ButtonRole answer = Ask(
            &main_, {QStringLiteral("CaseChangedQuestion"),
                     QMessageBox::Warning,
                     QStringLiteral("Mirelo"),
                     QStringLiteral("Der Fall „%1“ wurde geändert, seit er hier geöffnet oder "
                                    "gespeichert wurde, etwa in einem anderen Mirelo-Fenster.")
                         .arg(QFileInfo(path).fileName()),
                     QStringLiteral("Wird er überschrieben, gehen die dort gespeicherten "
                                    "Änderungen verloren."),
                     {{QStringLiteral("Unter anderem Namen speichern …"), QMessageBox::AcceptRole},
                      {QStringLiteral("Überschreiben"), QMessageBox::DestructiveRole},
                      {QStringLiteral("Abbrechen"), QMessageBox::RejectRole}},
                     QMessageBox::AcceptRole,
                     QMessageBox::RejectRole});
        if (answer == QMessageBox::AcceptRole)
            return SaveAs();
        // Cancelling counts as not saved. mayReplaceRows passes this false on, so a pending New or
        // Open stops too.
        if (answer != QMessageBox::DestructiveRole)
            return false;
    }
    return saveTo(path);
}

bool CaseActions::SaveAs()
{
    // The file holds names and scores of clients: the title says so where the folder is chosen.
    const std::optional<QString> name = AskFileName(
        &main_,
        SaveQuestion({kCaseType}, QStringLiteral("Fall speichern – enthält Namen und Testwerte"),
                     saveStart()));
    // A cancelled dialog gives no name and so false, without any write.
    return name && saveTo(*name);
}

bool CaseActions::saveTo(const QString& path)
{
    // Taken once and used twice: what is written is exactly what setCase later records as saved.
    // After a failed write setCase is not reached, so the old path and the unsaved state stay as
    // they were.
    const TableStores contents = tables_.Contents();
    const FileResult written = WriteCaseFile(path, contents);
    if (!written) {
        ShowErrorBox(&main_,
                     QStringLiteral("Der Fall konnte nicht in die Datei „%1“ gespeichert werden."
                                    "\n\n%2")
                         .arg(Native(path), written.reason));
        return false;
    }
    setCase(QFileInfo(path).absoluteFilePath(), contents);
    return true;
}

void CaseActions::setCase(const QString& path, TableStores saved)
{
    // showState reads the path and the saved rows back from the tables, so it must follow SetCase.
    tables_.SetCase(path, std::move(saved));
    showState();
}

bool CaseActions::mayReplaceRows()
{
    if (!tables_.Case().HasUnsavedRows())
        return true;
    const QString& path = tables_.Case().FilePath();
    const QString text =
        path.isEmpty()
            ? QStringLiteral("Die Tabellen enthalten Zeilen, die in keinem Fall gespeichert sind.")
            : QStringLiteral("Die Tabellen enthalten Änderungen, die nicht im Fall „%1“ "
                             "gespeichert sind.")
                  .arg(QFileInfo(path).fileName());
    const QMessageBox::ButtonRole answer =
        Ask(&main_, {QStringLiteral("UnsavedCaseQuestion"),
                     QMessageBox::Warning,
                     QStringLiteral("Mirelo"),
                     text,
                     QStringLiteral("Sollen sie vorher gespeichert werden?"),
                     {{QStringLiteral("Speichern"), QMessageBox::AcceptRole},
                      {QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole},
                      {QStringLiteral("Abbrechen"), QMessageBox::RejectRole}},
                     QMessageBox::AcceptRole,
                     QMessageBox::RejectRole});
    // Only a save that succeeded lets the rows go; a failed write or a cancelled dialog keeps
    // them.
    if (answer == QMessageBox::AcceptRole)
        return Save();
    return answer == QMessageBox::DestructiveRole;
}

void CaseActions::showState()
{
    const OpenCase& open = tables_.Case();
    const QString name =
        open.FilePath().isEmpty() ? QString() : QFileInfo(open.FilePath()).fileName();
    // Without a case file the caption stands alone and no mark is set, even if the tables hold
    // unsaved rows; mayReplaceRows still asks about those.
    QString title = TMainProg::Caption();
    // "[*]" is where the window shows its mark of unsaved changes; one in the name is doubled,
    // which the window shows as it is.
    if (!name.isEmpty())
        title += QStringLiteral(" – ") +
                 CellText(name).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")) +
                 QStringLiteral("[*]");
    // The title goes in before the modified state is set, because the window needs the "[*]" in
    // its title to show that state.
    main_.setWindowTitle(title);
    SetCaseFile(open.FilePath());
    // On every change of a row: a comparison that stops at the first difference, and at once
    // when a row was added or deleted.
    main_.setWindowModified(!name.isEmpty() && !open.MatchesSaved(TableCompare::Everything));
}

QString CaseActions::saveStart() const
{
    if (const QString& path = tables_.Case().FilePath(); !path.isEmpty())
        return path;
    // The user's own documents, never a shared or temporary folder; a name that says what the
    // file is, and no file of that name yet, so that Enter neither replaces nor asks.
    const QDir folder(UserDocumentsFolder());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString name = QStringLiteral("Fall %1.mirelo").arg(day);
    // The name is tested before each step. If "Fall 2026-03-05.mirelo" and "Fall 2026-03-05
    // (2).mirelo" exist, n = 2 gives "(2)", n = 3 gives "(3)", and the test at n = 4 finds that
    // name free and stops. The search ends at "(999)", which is returned untested.
    for (int n = 2; QFileInfo::exists(folder.filePath(name)) && n < 1000; ++n)
        name = QStringLiteral("Fall %1 (%2).mirelo").arg(day).arg(n);
    return folder.filePath(name);
}

} // namespace mirelo
