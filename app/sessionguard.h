// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the collected results of a run safe: writes the journal after every change of a table,
// offers at start to restore what an earlier run left behind, and asks before the program ends
// with rows that no export holds.
#pragma once

#include "records/files/restoreplan.h"
#include "records/files/sessionjournal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QSessionManager;
class QWidget;

namespace mirelo
{

class CaseActions;
class ResultTables;

// What a table holds that no export holds: the rows that ending the program would lose. Rows
// deleted after an export are an ordinary clean-up and lose nothing.
struct TableChanges {
    QString title;
    int unexported = 0; // records added since the last export (or ever, without one)
};

// The question before the program ends, or nothing when no row would be lost:
//   {"Invarianzberechnung nach Huber", 3} gives a line
//   "„Invarianzberechnung nach Huber“: 3 Zeilen nicht exportiert"
// A table's title is kept on one line (its blanks do not break).
std::optional<QString> QuitQuestionText(const std::vector<TableChanges>& tables);
// The question before the program ends with changes that the case file `caseName` does not
// hold: its text and its details, which name the rows that neither an export nor the case holds
// (`onlyHere`, per table), for example
//   "Die Tabellen enthalten Änderungen, die nicht im Fall „Fall Meier.mirelo“ gespeichert sind."
//   "Weder exportiert noch im Fall gespeichert sind:\n„Invarianzberechnung nach Huber“: 1 Zeile
//    \n\nSollen die Änderungen vor dem Beenden gespeichert werden?"
std::pair<QString, QString> QuitCaseQuestionText(const QString& caseName,
                                                 const std::vector<TableChanges>& onlyHere);
// The restore question's details: the rows of each table the journal holds, for example
//   "„Invarianzberechnung nach Huber“: 2 Zeilen (davon 1 bereits exportiert)".
QString RestoreDetailsText(const std::vector<TableChanges>& titles, const TableStores& tables);

// The restore question's lines on the rows that do not come back whole, one line for each
// table and kind, for example
//   "„Klassifikation …“: 2 Zeilen ohne gespeicherte Berechnung: Zeile 3, Zeile 7"
//   "„Invarianzberechnung …“: 1 Zeile nicht lesbar, nicht wiederhergestellt: Zeile 5"
// (rows numbered as in the journal); empty when nothing is lost.
QString RestoreLossText(const std::vector<TableChanges>& titles,
                        const std::vector<JournalRowLoss>& losses);

// Up to this many unreadable journals are listed one by one; more are summarised.
inline constexpr std::size_t kUnreadableListed = 3;
// The message about journals whose rows cannot be restored: its text and its details. It says
// that the rows cannot be restored, where each file is now and how long it is kept, or, when
// it could not be renamed, that it stays where it was. More than kUnreadableListed files
// are summarised (how many, in which folder), so that the box stays on the screen.
std::pair<QString, QString> UnreadableJournalsText(const std::vector<UnreadableJournal>& files,
                                                   const QString& folder);

// The message about journals of earlier runs that wait but cannot be taken over: for each its
// file, the rows it holds (`rows`, in the same order; empty when unknown) and why; more than
// kUnreadableListed are summarised (how many, in which folder, each reason once).
std::pair<QString, QString> WaitingJournalsText(const std::vector<WaitingJournal>& journals,
                                                const std::vector<QString>& rows,
                                                const QString& folder);

class SessionGuard : public QObject
{
    Q_OBJECT

public:
    // `tables`: the results of the run, whose journal lives in their journal folder (they
    // remove it at an orderly end). `window`: the main window, over which the questions
    // appear. The guard keeps neither alive and may outlive both.
    SessionGuard(ResultTables& tables, QWidget* window);

    // At start: if an earlier run left a journal with rows in the tables' journal folder,
    // asks whether to restore them and does so, and says how many more wait for later starts.
    // Journals that cannot be read are set aside, and the user is told once; journals that
    // wait but cannot be taken over (a newer version's, a read-only folder, a lock of another
    // machine) are left as they are, and the user is told which rows wait where and why.
    void OfferRestore();

    // The case actions, which know whether the rows of the tables are those the case file holds:
    // then ending loses nothing, even rows that no export holds. With a case file and changes it
    // does not hold, the question before the end offers to save them. Rows restored from a
    // journal are handed to them with the case file they belonged to. The guard does not keep
    // them alive.
    void SetCase(CaseActions* actions);

    // Whether the program may end now: true without a question when no row would be lost that
    // no export or case file holds; otherwise asks, and true when the user chooses "Beenden"
    // (with a case file: "Speichern" and the save succeeds, or "Verwerfen"). The choice is
    // remembered, so that the windows closing afterwards do not ask again.
    bool MayQuit();
    // The desktop session is ending: whether it may. When there is something to ask,
    // `mayAsk` tells whether the session lets the program ask. Without a chance to ask the
    // session may end, and the journal keeps the rows for the next start.
    bool SessionMayEnd(const std::function<bool()>& mayAsk);
    // For QGuiApplication::commitDataRequest.
    void commitData(QSessionManager& manager);

private:
    void reportWriteFailure(const QString& error);
    std::vector<TableChanges> changes() const;
    // Whether ending now loses no row: the case file holds them all. The end then removes the
    // journal.
    bool savedInCase();
    // The case file's name, when the rows belong to one and it does not hold them all.
    std::optional<QString> unsavedCase() const;
    // The question before the end with changes the case file does not hold.
    bool mayQuitCase(const QString& caseName);

    QPointer<ResultTables> tables_;
    QPointer<QWidget> window_;
    bool writeFailureShown_ = false;
    QPointer<CaseActions> case_;
};

} // namespace mirelo
