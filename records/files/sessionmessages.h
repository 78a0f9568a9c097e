// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The German texts that keep the session's rows from being lost without a word: the question
// before the program ends with rows that no export or case file holds, and the messages of the
// restore at start about what the journals of earlier runs hold and what becomes of them
// (records/files/restoreplan.h). The session's guard asks and shows them.
#pragma once

#include "records/files/restoreplan.h"
#include "records/files/sessionjournal.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace mirelo
{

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

} // namespace mirelo
