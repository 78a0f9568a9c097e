// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the collected results of a run safe: writes the journal after every change of a table,
// offers at start to restore what an earlier run left behind, and asks before the program ends
// with rows that no export or case file holds. What it asks and says is worded in
// records/files/sessionmessages.h; what the case file holds, the tables' case decides
// (records/opencase.h).
#pragma once

#include "records/files/sessionmessages.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QSessionManager;
class QWidget;

namespace mirelo
{

class CaseActions;
class ResultTables;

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

    // The case actions, which save the case: with them the guard counts the tables' case
    // (ResultTables::Case). Rows its file holds are lost by no end, even rows that no export
    // holds; with a case file and changes it does not hold, the question before the end offers
    // to save them. Rows restored from a journal come back with their case, which the actions
    // then show in the title. The guard does not keep them alive.
    void SetCaseActions(CaseActions* actions);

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
    // The program ends without a question (a termination signal: a logout, "kill PID"): when
    // the open case holds every row, the end is confirmed and the journal goes with the
    // tables; otherwise the journal stays for the next start.
    void EndWithoutQuestion();

private:
    void reportWriteFailure(const QString& error);
    std::vector<TableChanges> changes() const;
    // Whether ending now loses no row: the case file holds them all. The end then removes the
    // journal.
    bool savedInCase();
    // The case file's name, when the rows belong to one and it does not hold them all (with the
    // case actions only, which can save them).
    std::optional<QString> unsavedCase() const;
    // The question before the end with changes the case file does not hold.
    bool mayQuitCase(const QString& caseName);

    QPointer<ResultTables> tables_;
    QPointer<QWidget> window_;
    bool writeFailureShown_ = false;
    QPointer<CaseActions> caseActions_;
};

} // namespace mirelo
