// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionguard.h"

#include "resulttables.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

namespace mirelo
{

namespace
{

QString Rows(int n)
{
    return n == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(n);
}

QString Quoted(const QString& title)
{
    return QStringLiteral("„%1“").arg(title);
}

} // namespace

std::optional<QString> QuitQuestionText(const std::vector<TableChanges>& tables)
{
    QStringList lines;
    for (const TableChanges& table : tables) {
        QStringList what;
        if (table.unexported > 0)
            what << Rows(table.unexported) + QStringLiteral(" nicht exportiert");
        if (table.deleted > 0)
            what << Rows(table.deleted) + QStringLiteral(" seit dem letzten Export gelöscht");
        if (!what.isEmpty())
            lines << Quoted(table.title) + QStringLiteral(": ") + what.join(QStringLiteral(", "));
    }
    if (lines.isEmpty())
        return std::nullopt;
    return QStringLiteral("Nicht alle Ergebnisse sind exportiert:\n\n") + lines.join(u'\n') +
           QStringLiteral("\n\nBeim Beenden gehen diese Änderungen verloren. Trotzdem beenden?");
}

QString RestoreDetailsText(const std::vector<TableChanges>& titles, const JournalTables& tables)
{
    QStringList lines;
    for (std::size_t i = 0; i < tables.size() && i < titles.size(); ++i) {
        const RecordStore& store = tables[i];
        if (store.RecordCount() == 0)
            continue;
        QString line = Quoted(titles[i].title) + QStringLiteral(": ") + Rows(store.RecordCount());
        const int exported = store.RecordCount() - store.UnexportedCount();
        if (exported > 0)
            line += QStringLiteral(" (davon %1 bereits exportiert)").arg(exported);
        lines << line;
    }
    return lines.join(u'\n');
}

SessionGuard::SessionGuard(ResultTables& tables, QWidget* window)
    : tables_(&tables), window_(window)
{
    connect(&tables, &ResultTables::journalWriteFailed, this, &SessionGuard::reportWriteFailure);
}

std::vector<TableChanges> SessionGuard::changes() const
{
    std::vector<TableChanges> result;
    if (!tables_)
        return result;
    for (int mode = 0; mode < 2; ++mode) {
        const RecordModel& table = tables_->Table(mode);
        const RecordStore& store = table.Records();
        result.push_back({table.Title(), store.UnexportedCount(), store.DeletedSinceExport()});
    }
    return result;
}

void SessionGuard::reportWriteFailure(const QString& error)
{
    if (writeFailureShown_)
        return;
    writeFailureShown_ = true;
    // After the change that failed to be saved has finished.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Mirelo"),
                            QStringLiteral("Die Ergebnisse können nicht gesichert werden."),
                            QMessageBox::Ok, window_);
            box.setObjectName(QStringLiteral("JournalWriteFailure"));
            box.setInformativeText(
                error + QStringLiteral("\n\nDas Programm arbeitet weiter. Endet es aber "
                                       "unerwartet, sind die nicht exportierten Zeilen verloren. "
                                       "Diese Meldung erscheint nur einmal."));
            box.exec();
        },
        Qt::QueuedConnection);
}

void SessionGuard::OfferRestore()
{
    if (!tables_ || !QDir(tables_->JournalFolder()).exists())
        return;
    std::vector<std::unique_ptr<EarlierJournal>> earlier =
        EarlierJournal::Find(tables_->JournalFolder());
    std::unique_ptr<EarlierJournal> offered;
    JournalTables offeredTables;
    QStringList broken;
    for (std::unique_ptr<EarlierJournal>& journal : earlier) {
        const JournalReading reading = journal->Read();
        if (!reading.tables) {
            const QString aside = journal->SetAside();
            broken << QDir::toNativeSeparators(journal->Path()) + QStringLiteral(": ") +
                          reading.problem + QStringLiteral("\n") +
                          (aside.isEmpty() ? QStringLiteral("Sie konnte nicht umbenannt werden.")
                                           : QStringLiteral("Sie liegt jetzt unter „%1“.")
                                                 .arg(QDir::toNativeSeparators(aside)));
            continue;
        }
        const bool hasRows = std::any_of(reading.tables->cbegin(), reading.tables->cend(),
                                         [](const RecordStore& s) { return s.RecordCount() > 0; });
        if (!hasRows) {
            journal->Remove();
        } else if (!offered) {
            offered = std::move(journal);
            offeredTables = *reading.tables;
        }
        // Further journals with rows stay, for the next start to offer.
    }
    earlier.clear(); // releases the locks of those not offered

    if (!broken.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Mirelo"),
                        QStringLiteral("Gesicherte Ergebnisse einer früheren Sitzung konnten "
                                       "nicht gelesen werden. Die Datei wurde zur Seite gelegt "
                                       "und wird nicht mehr verwendet."),
                        QMessageBox::Ok, window_);
        box.setObjectName(QStringLiteral("JournalUnreadable"));
        box.setInformativeText(broken.join(QStringLiteral("\n\n")));
        box.exec();
    }
    if (!offered)
        return;

    QMessageBox box(QMessageBox::Question, QStringLiteral("Mirelo"),
                    QStringLiteral("Ergebnisse der letzten Sitzung wiederherstellen?"),
                    QMessageBox::NoButton, window_);
    box.setObjectName(QStringLiteral("RestoreQuestion"));
    box.setInformativeText(
        QStringLiteral("Die letzte Sitzung wurde nicht ordnungsgemäß beendet. Gesichert "
                       "sind:\n\n") +
        RestoreDetailsText(changes(), offeredTables));
    QPushButton* restore =
        box.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    // Closing the box does not throw the results away.
    box.setEscapeButton(restore);
    box.exec();
    if (!tables_)
        return;
    if (box.clickedButton() == restore || box.clickedButton() == nullptr) {
        tables_->Restore(offeredTables);
        // The rows are in this program's journal now; without it the old one stays.
        if (tables_->JournalPath().isEmpty())
            return;
    }
    offered->Remove();
}

bool SessionGuard::MayQuit()
{
    if (!tables_ || tables_->EndConfirmed())
        return true;
    const std::optional<QString> question = QuitQuestionText(changes());
    if (!question)
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Mirelo beenden"), *question,
                    QMessageBox::NoButton, window_);
    box.setObjectName(QStringLiteral("QuitQuestion"));
    QPushButton* quit = box.addButton(QStringLiteral("Beenden"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() != quit || !tables_)
        return false;
    tables_->ConfirmEnd();
    return true;
}

bool SessionGuard::SessionMayEnd(const std::function<bool()>& mayAsk)
{
    if (!tables_ || tables_->EndConfirmed() || !QuitQuestionText(changes()))
        return true;
    if (!mayAsk())
        return true; // the journal keeps the rows for the next start
    return MayQuit();
}

void SessionGuard::commitData(QSessionManager& manager)
{
    if (!SessionMayEnd([&manager] { return manager.allowsInteraction(); }))
        manager.cancel();
}

} // namespace mirelo
