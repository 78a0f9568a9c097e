// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/sessionguard.h"

#include "app/caseactions.h"
#include "gui/asker.h"
#include "gui/busycursor.h"
#include "records/report/wording.h"
#include "records/resulttables.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>

namespace mirelo
{

// Both are held as QPointer and turn null when the object is destroyed, so each use of the tables
// has to be preceded by a check, and again after every box, whose event loop may have let them go.
SessionGuard::SessionGuard(ResultTables& tables, QWidget* window)
    : tables_(&tables), window_(window)
{
    connect(&tables, &ResultTables::journalWriteFailed, this, &SessionGuard::reportWriteFailure);
}

// One entry per table in the order of kTableKinds, or none when the tables are gone. mayQuitCase()
// indexes the result by KindNumber(), so no kind may be skipped here.
std::vector<TableChanges> SessionGuard::changes() const
{
    std::vector<TableChanges> result;
    if (!tables_)
        return result;
    for (const TableKind kind : kTableKinds) {
        const RecordModel& table = tables_->Table(kind);
        const RecordStore& store = table.Records();
        result.push_back({table.Title(), store.UnexportedCount()});
    }
    return result;
}

void SessionGuard::reportWriteFailure(const QString& error)
{
    if (writeFailureShown_)
        return;
    // Set before the box is queued, not when it shows: a second failure arriving in between would
    // otherwise queue a second box.
    writeFailureShown_ = true;
    // After the change that failed to be saved has finished.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            Message message;
            message.name = QStringLiteral("JournalWriteFailure");
            message.icon = QMessageBox::Warning;
            message.text = QStringLiteral("Die Ergebnisse können nicht gesichert werden.");
            message.informative =
                error + QStringLiteral("\n\nDas Programm arbeitet weiter. Endet es aber "
                                       "unerwartet, sind die nicht exportierten Zeilen verloren. "
                                       "Diese Meldung erscheint nur einmal.");
            Ask(window_, message);
        },
        Qt::QueuedConnection);
}

// Goes from the plan, through the steps that need no answer, to at most two notices and then the
// one question. The references below point into `plan`, which therefore has to stay in place until
// the end of the function.
void SessionGuard::OfferRestore()
{
    if (!tables_)
        return;
    const QString folder = tables_->JournalFolder();
    RestorePlan plan = PlanRestore(folder, QDateTime::currentDateTime());
    const std::vector<UnreadableJournal> broken = CarryOutWithoutQuestion(plan);
    const std::vector<WaitingJournal>& waiting = plan.left;
    const int laterOffers = plan.laterOffers;
    const TableStores& offeredTables = plan.offerTables;
    const std::vector<JournalRowLoss>& offeredLosses = plan.offerLosses;
    const QString& offeredCase = plan.offerCaseFile;
    // Taken out of the plan before `held` is cleared, because this journal must stay held until
    // the question is answered and its rows are taken over.
    std::unique_ptr<EarlierJournal> offered = TakeOffer(plan);
    plan.held.clear(); // releases the locks of the journals no longer needed

    if (!broken.empty()) {
        const auto [text, details] = UnreadableJournalsText(broken, folder);
        Ask(window_,
            Notice(QStringLiteral("JournalUnreadable"), QMessageBox::Warning, text, details));
    }
    if (!waiting.empty()) {
        std::vector<QString> rows;
        // Where the rows of a waiting journal are not known, an empty string takes their place, so
        // that positions in `rows` keep matching those in `leftTables`.
        for (const std::optional<TableStores>& tables : plan.leftTables)
            rows.push_back(tables ? RestoreDetailsText(changes(), *tables) : QString());
        const auto [text, details] = WaitingJournalsText(waiting, rows, folder);
        Ask(window_, Notice(QStringLiteral("JournalWaiting"), QMessageBox::Warning, text, details));
    }
    // The notices above appear even when there is nothing to restore.
    if (!offered)
        return;

    QString details = QStringLiteral("Die letzte Sitzung wurde nicht ordnungsgemäß beendet. "
                                     "Gesichert sind:\n\n") +
                      RestoreDetailsText(changes(), offeredTables);
    if (!offeredCase.isEmpty())
        details += QStringLiteral("\n\nSie gehören zum Fall %1.")
                       .arg(Quoted(QFileInfo(offeredCase).fileName()));
    if (!offeredLosses.empty())
        details += QStringLiteral("\n\nNicht vollständig zurück:\n") +
                   RestoreLossText(changes(), offeredLosses) +
                   QStringLiteral("\n\nDie Sicherung wird danach umbenannt und %1 Tage lang "
                                  "aufbewahrt.")
                       .arg(kSetAsideDays);
    if (laterOffers == 1)
        details += QStringLiteral("\n\nEine weitere Sitzung hat Zeilen hinterlassen; sie wird "
                                  "beim nächsten Start angeboten.");
    else if (laterOffers > 1)
        details += QStringLiteral("\n\nWeitere %1 Sitzungen haben Zeilen hinterlassen; sie "
                                  "werden bei den nächsten Starts angeboten, eine nach der "
                                  "anderen.")
                       .arg(laterOffers);
    // Closing the box does not throw the results away.
    const QMessageBox::ButtonRole answer =
        Ask(window_, {QStringLiteral("RestoreQuestion"),
                      QMessageBox::Question,
                      QStringLiteral("Mirelo"),
                      QStringLiteral("Ergebnisse der letzten Sitzung wiederherstellen?"),
                      details,
                      {{QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole},
                       {QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole}},
                      QMessageBox::AcceptRole,
                      QMessageBox::AcceptRole});
    // The tables may have gone while the question was open. Remove() is not called on this way
    // out, as nobody chose to discard the rows.
    if (!tables_)
        return;
    if (answer != QMessageBox::DestructiveRole) {
        // The old journal stays, held by this program, until this program's journal holding its
        // rows is on the disk; the window waits for that and says so.
        const BusyCursor busy;
        // Hands over ownership of the old journal, so `offered` must not be used afterwards.
        // Restored() follows because the case it shows in the title arrives with this call.
        tables_->TakeOver(offeredTables, offeredCase, std::move(offered));
        if (caseActions_)
            caseActions_->Restored();
        return;
    }
    // Reached only through "Verwerfen"; every other answer has restored the rows and returned
    // above.
    offered->Remove();
}

void SessionGuard::SetCaseActions(CaseActions* actions)
{
    caseActions_ = actions;
}

// More than a query: when it answers true it has also confirmed the end. Call it only where the
// program is really about to end. Without case actions the answer is false, whatever the case
// holds.
bool SessionGuard::savedInCase()
{
    if (!tables_ || !caseActions_ || tables_->Case().HasUnsavedRows())
        return false;
    tables_->ConfirmEnd();
    return true;
}

// The counterpart of savedInCase() that changes nothing, so it can be asked freely. A case without
// a file path gives no name, and MayQuit() then falls back to the question about unexported rows.
std::optional<QString> SessionGuard::unsavedCase() const
{
    if (!tables_ || !caseActions_ || tables_->Case().FilePath().isEmpty() ||
        !tables_->Case().HasUnsavedRows())
        return std::nullopt;
    return QFileInfo(tables_->Case().FilePath()).fileName();
}

bool SessionGuard::mayQuitCase(const QString& caseName)
{
    // Keeps the table titles from changes() but replaces the counts: a table with 5 unexported
    // rows for which RowsOnlyHere() gives 2 enters the question with 2.
    std::vector<TableChanges> onlyHere = changes();
    for (const TableKind kind : kTableKinds)
        onlyHere[KindNumber(kind)].unexported = tables_->Case().RowsOnlyHere(kind);
    const auto [text, details] = QuitCaseQuestionText(caseName, onlyHere);
    const QMessageBox::ButtonRole answer =
        Ask(window_, {QStringLiteral("QuitQuestion"),
                      QMessageBox::Warning,
                      QStringLiteral("Mirelo beenden"),
                      text,
                      details,
                      {{QStringLiteral("Speichern"), QMessageBox::AcceptRole},
                       {QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole},
                       {QStringLiteral("Abbrechen"), QMessageBox::RejectRole}},
                      QMessageBox::AcceptRole,
                      QMessageBox::RejectRole});
    // Checked anew after the box, since both are used below; without them the answer cannot be
    // carried out and the program does not end.
    if (!tables_ || !caseActions_)
        return false;
    // A successful save alone is not enough: savedInCase() checks that no unsaved row is left and
    // confirms the end. If the save fails, the program goes on.
    if (answer == QMessageBox::AcceptRole)
        return caseActions_->Save() && savedInCase();
    // "Abbrechen" and anything else that is not an explicit "Verwerfen" keeps the program running.
    if (answer != QMessageBox::DestructiveRole)
        return false;
    tables_->ConfirmEnd();
    return true;
}

// Tries the ways out that need no question first, then the question about the case file, then the
// one about unexported rows. At most one of the two questions is asked per call.
bool SessionGuard::MayQuit()
{
    if (!tables_ || tables_->EndConfirmed() || savedInCase())
        return true;
    if (const std::optional<QString> caseName = unsavedCase())
        return mayQuitCase(*caseName);
    // No text means there is nothing to ask. The end is not confirmed on this path, so a later
    // call looks at the rows afresh.
    const std::optional<QString> question = QuitQuestionText(changes());
    if (!question)
        return true;
    const QMessageBox::ButtonRole answer =
        Ask(window_, {QStringLiteral("QuitQuestion"),
                      QMessageBox::Warning,
                      QStringLiteral("Mirelo beenden"),
                      *question,
                      {},
                      {{QStringLiteral("Beenden"), QMessageBox::DestructiveRole},
                       {QStringLiteral("Abbrechen"), QMessageBox::RejectRole}},
                      QMessageBox::RejectRole,
                      QMessageBox::RejectRole});
    if (answer != QMessageBox::DestructiveRole || !tables_)
        return false;
    // Remembered by the tables, so the next MayQuit() or SessionMayEnd() returns true at its first
    // test.
    tables_->ConfirmEnd();
    return true;
}

// The first condition repeats, without opening a box, the cases in which MayQuit() would not ask.
// The two have to change together: `mayAsk` is to be called only when a question is really due.
bool SessionGuard::SessionMayEnd(const std::function<bool()>& mayAsk)
{
    if (!tables_ || tables_->EndConfirmed() || savedInCase() ||
        (!unsavedCase() && !QuitQuestionText(changes())))
        return true;
    // Ends without ConfirmEnd(), unlike a "Beenden" chosen by the user.
    if (!mayAsk())
        return true; // the journal keeps the rows for the next start
    return MayQuit();
}

void SessionGuard::EndWithoutQuestion()
{
    // The result is dropped because the program ends either way; what counts is that savedInCase()
    // confirms the end when the case holds every row. An end confirmed earlier is left as it is.
    if (tables_ && !tables_->EndConfirmed())
        (void)savedInCase();
}

// The session manager has to be answered before this returns, hence the direct connection in
// ProgramWindows. The lambda may hold `manager` by reference because SessionMayEnd() calls it at
// once and does not keep it. allowsInteraction() asks the session for permission, and cancel()
// asks it to stop the logout.
void SessionGuard::commitData(QSessionManager& manager)
{
    if (!SessionMayEnd([&manager] { return manager.allowsInteraction(); }))
        manager.cancel();
}

} // namespace mirelo
