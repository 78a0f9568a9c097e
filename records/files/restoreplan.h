// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the start does with the journals earlier runs left in the journal folder: which one it
// offers to restore, which it sets aside as unreadable, which it deletes, and which it leaves
// for another program, each with its reason. Decided here, without a window; the window asks
// its questions and carries the plan out.
#pragma once

#include "records/files/sessionjournal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace mirelo
{

// A journal of an earlier run that could not be read, and where it went.
struct UnreadableJournal {
    QString path;   // where it was found
    QString reason; // why it cannot be read, a German sentence
    QString aside;  // where it was set aside; empty when the rename failed and it stays
};

struct RestorePlan {
    // The journals decided on, each held by this program's lock until the plan is carried out
    // (journals left for later starts are released at once).
    std::vector<std::unique_ptr<EarlierJournal>> held;

    // The journal to offer: the newest one with rows, what it holds and which of its rows do
    // not come back whole. Null when there is none; TakeOffer hands it over.
    EarlierJournal* offer = nullptr;
    TableStores offerTables;
    std::vector<JournalRowLoss> offerLosses;
    QString offerCaseFile; // the case file its rows belong to; empty without one
    // Further journals with rows, left for later starts.
    int laterOffers = 0;

    // Unreadable journals, and ".new" files cut off while they were written: to be set aside,
    // with why.
    struct Unreadable {
        EarlierJournal* journal = nullptr;
        QString path; // the journal, or its torn ".new"
        QString reason;
        bool tornNew = false;
    };
    std::vector<Unreadable> unreadable;
    // Journals without a row: to be deleted.
    std::vector<EarlierJournal*> empty;
    // Set-aside journals older than kSetAsideDays days: to be deleted.
    QStringList expired;
    // Journals left as they are for another program (a newer version, a lock that cannot be
    // taken), with why, and the rows each holds where they can be read (same order).
    std::vector<WaitingJournal> left;
    std::vector<std::optional<TableStores>> leftTables;
};

// Looks at `folder` and decides, as of `now`. Takes the locks of the journals it decides on
// and completes an interrupted write (a complete ".new" takes its journal's place) but
// deletes and renames nothing: that is for the calls below. A missing folder gives an empty
// plan.
RestorePlan PlanRestore(const QString& folder, const QDateTime& now);

// Carries out what the plan decided without a question: deletes the expired and the empty
// journals, and sets the unreadable ones aside, answering where each went.
std::vector<UnreadableJournal> CarryOutWithoutQuestion(RestorePlan& plan);

// Hands the offered journal over (for ResultTables::TakeOver, or to remove it); null when the
// plan offers none.
std::unique_ptr<EarlierJournal> TakeOffer(RestorePlan& plan);

} // namespace mirelo
