// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/restoreplan.h"

#include "records/files/fileerrors.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>

namespace mirelo
{

RestorePlan PlanRestore(const QString& folder, const QDateTime& now)
{
    RestorePlan plan;
    if (!QDir(folder).exists())
        return plan;
    plan.expired = ExpiredSetAside(folder, now);
    std::vector<std::unique_ptr<EarlierJournal>> found = EarlierJournal::Find(folder, &plan.left);
    // The rows of the journals left, for telling the user what waits where.
    for (const WaitingJournal& waiting : plan.left)
        plan.leftTables.push_back(ReadJournalFile(waiting.path).tables);
    for (std::unique_ptr<EarlierJournal>& journal : found) {
        EarlierJournal* const j = journal.get();
        bool needed = false; // whether the plan still acts on it
        if (!j->TornNew().isEmpty()) {
            plan.unreadable.push_back({j, j->TornNew(), DamagedFileText(), true});
            needed = true;
        }
        if (j->Exists()) {
            // Newest first: until a journal is offered, the next one may be it and is read in
            // full. Of those after it, only what they hold decides, which costs a fraction.
            std::optional<JournalReading> reading;
            JournalSummary summary;
            if (plan.offer == nullptr) {
                reading = j->Read();
                summary = {ContentOf(*reading), reading->reason};
            } else {
                summary = j->Summarise();
            }
            switch (summary.content) {
            case JournalContent::Newer:
                // Left as it is: the newer program offers it again. This one reads no rows of it.
                plan.left.push_back(
                    {j->Path(), QStringLiteral("Sie stammt von einer neueren Version von Mirelo, "
                                               "die sie wiederherstellen kann. Sie bleibt "
                                               "unverändert liegen.")});
                plan.leftTables.push_back(std::nullopt);
                break;
            case JournalContent::Unreadable:
                plan.unreadable.push_back({j, j->Path(), summary.reason, false});
                needed = true;
                break;
            case JournalContent::NoRowReadable:
                // Rows were there, and none can be read: kept aside like an unreadable file.
                plan.unreadable.push_back(
                    {j, j->Path(), QStringLiteral("Keine Zeile der Datei ist lesbar."), false});
                needed = true;
                break;
            case JournalContent::NoRows:
                plan.empty.push_back(j);
                needed = true;
                break;
            case JournalContent::Rows:
                if (plan.offer != nullptr) {
                    ++plan.laterOffers; // stays, for a later start to offer
                    break;
                }
                plan.offer = j;
                plan.offerTables = std::move(*reading->tables);
                plan.offerLosses = std::move(reading->losses);
                plan.offerCaseFile = reading->caseFile;
                // What cannot come back stays aside for a while, whatever the answer.
                if (!plan.offerLosses.empty())
                    j->MarkIncomplete();
                needed = true;
                break;
            }
        }
        if (needed)
            plan.held.push_back(std::move(journal));
    }
    return plan; // the journals not held release their locks here
}

std::vector<UnreadableJournal> CarryOutWithoutQuestion(RestorePlan& plan)
{
    for (const QString& path : plan.expired)
        QFile::remove(path);
    plan.expired.clear();
    for (EarlierJournal* journal : plan.empty)
        journal->Remove();
    plan.empty.clear();
    std::vector<UnreadableJournal> done;
    for (const RestorePlan::Unreadable& file : plan.unreadable) {
        const QString aside =
            file.tornNew ? file.journal->SetAsideTornNew() : file.journal->SetAside();
        done.push_back({file.path, file.reason, aside});
    }
    plan.unreadable.clear();
    return done;
}

std::unique_ptr<EarlierJournal> TakeOffer(RestorePlan& plan)
{
    const auto it = std::find_if(
        plan.held.begin(), plan.held.end(),
        [&plan](const std::unique_ptr<EarlierJournal>& j) { return j.get() == plan.offer; });
    if (plan.offer == nullptr || it == plan.held.end())
        return nullptr;
    std::unique_ptr<EarlierJournal> offered = std::move(*it);
    plan.held.erase(it);
    plan.offer = nullptr;
    return offered;
}

} // namespace mirelo
