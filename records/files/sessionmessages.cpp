// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/sessionmessages.h"

#include "records/report/wording.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace mirelo
{

namespace
{

// Keeps the noun in step with the number for the texts below: 1 gives "1 Zeile", while 0 and 5
// give "0 Zeilen" and "5 Zeilen".
QString Rows(int n)
{
    return n == 1 ? QStringLiteral("1 Zeile") : QStringLiteral("%1 Zeilen").arg(n);
}

} // namespace

// An empty optional is the sign that no question is needed, so callers test it before they show
// anything. A table without unexported rows adds no line: counts of 0 and 3 give a question with
// one line, about the second table.
std::optional<QString> QuitQuestionText(const std::vector<TableChanges>& tables)
{
    QStringList lines;
    for (const TableChanges& table : tables) {
        if (table.unexported > 0)
            lines << QuotedUnbroken(table.title) + QStringLiteral(": ") + Rows(table.unexported) +
                         QStringLiteral(" nicht exportiert");
    }
    if (lines.isEmpty())
        return std::nullopt;
    return QStringLiteral("Nicht alle Ergebnisse sind exportiert:\n\n") + lines.join(u'\n') +
           QStringLiteral("\n\nBeim Beenden gehen diese Zeilen verloren. Trotzdem beenden?");
}

// Unlike QuitQuestionText this has no "nothing to ask" result: whether the case lacks changes must
// be settled before the call. Changes can exist without a row at risk, for example after a
// deletion.
std::pair<QString, QString> QuitCaseQuestionText(const QString& caseName,
                                                 const std::vector<TableChanges>& onlyHere)
{
    const QString text =
        QStringLiteral("Die Tabellen enthalten Änderungen, die nicht im Fall %1 gespeichert sind.")
            .arg(Quoted(caseName));
    QStringList lines;
    for (const TableChanges& table : onlyHere) {
        if (table.unexported > 0)
            lines << QuotedUnbroken(table.title) + QStringLiteral(": ") + Rows(table.unexported);
    }
    // The list of rows is left out when each count is 0; the details then hold the closing
    // question alone.
    QString details;
    if (!lines.isEmpty())
        details = QStringLiteral("Weder exportiert noch im Fall gespeichert sind:\n") +
                  lines.join(u'\n') + QStringLiteral("\n\n");
    details += QStringLiteral("Sollen die Änderungen vor dem Beenden gespeichert werden?");
    return {text, details};
}

// Titles and stores are paired by position, so both must be in the same table order. Only the
// title is read from each TableChanges; the counts come from the stores, and `unexported` is
// ignored here.
QString RestoreDetailsText(const std::vector<TableChanges>& titles, const TableStores& tables)
{
    QStringList lines;
    // Stops at the shorter of the two lists, so that neither index runs past its end.
    for (std::size_t i = 0; i < tables.size() && i < titles.size(); ++i) {
        const RecordStore& store = tables[i];
        if (store.RecordCount() == 0)
            continue;
        QString line =
            QuotedUnbroken(titles[i].title) + QStringLiteral(": ") + Rows(store.RecordCount());
        // The store counts what is not exported, so the exported part is the rest: 5 rows with 2
        // unexported give "davon 3 bereits exportiert". With a rest of 0 the bracket is dropped.
        const int exported = store.RecordCount() - store.UnexportedCount();
        if (exported > 0)
            line += QStringLiteral(" (davon %1 bereits exportiert)").arg(exported);
        lines << line;
    }
    return lines.join(u'\n');
}

// JournalRowLoss::table is used as a position in `titles`, so the titles must come in the
// journal's table order. The loops set the order of the lines: by table, then rows without a
// calculation before unreadable ones, then rows as they stand in `losses`.
QString RestoreLossText(const std::vector<TableChanges>& titles,
                        const std::vector<JournalRowLoss>& losses)
{
    QStringList lines;
    for (int table = 0; table < static_cast<int>(titles.size()); ++table) {
        // The kinds get separate lines because their outcome differs: one row comes back without
        // its calculation, the other not at all. Losses at rows 3 and 7 without source and row 5
        // left out give two lines for one table, the first naming 3 and 7. A kind missing from
        // this list would not be reported.
        for (const JournalRowLoss::Kind kind :
             {JournalRowLoss::Kind::WithoutSource, JournalRowLoss::Kind::LeftOut}) {
            QStringList rows;
            for (const JournalRowLoss& loss : losses) {
                if (loss.table == table && loss.kind == kind)
                    rows << QStringLiteral("Zeile %1").arg(loss.row);
            }
            if (rows.isEmpty())
                continue;
            const QString why = kind == JournalRowLoss::Kind::WithoutSource
                                    ? QStringLiteral(" ohne gespeicherte Berechnung: ")
                                    : QStringLiteral(" nicht lesbar, nicht wiederhergestellt: ");
            lines << QuotedUnbroken(titles[table].title) + QStringLiteral(": ") +
                         Rows(static_cast<int>(rows.size())) + why +
                         rows.join(QStringLiteral(", "));
        }
    }
    return lines.join(u'\n');
}

std::pair<QString, QString> UnreadableJournalsText(const std::vector<UnreadableJournal>& files,
                                                   const QString& folder)
{
    const QString text =
        files.size() == 1
            ? QStringLiteral("Die Zeilen einer früheren Sitzung können nicht wiederhergestellt "
                             "werden.")
            : QStringLiteral("Die Zeilen von %1 früheren Sitzungen können nicht "
                             "wiederhergestellt werden.")
                  .arg(files.size());
    // Begins with the verb because the sentences below put their own subject before it, "Sie wurde
    // umbenannt … und" for one file or "jede" for several. The number of days comes from the
    // constant that also governs the clean-up.
    const QString kept =
        QStringLiteral("wird %1 Tage lang aufbewahrt, danach gelöscht.").arg(kSetAsideDays);
    QStringList parts;
    // The limit itself still counts as few: 3 files are listed one by one, 4 are summarised.
    if (files.size() <= kUnreadableListed) {
        for (const UnreadableJournal& file : files) {
            // An empty `aside` stands for a failed rename, as SetAside answers it. Such a file
            // gets no promise of a time limit.
            const QString fate =
                file.aside.isEmpty()
                    ? QStringLiteral("Sie konnte nicht umbenannt werden und liegt weiter unter "
                                     "ihrem Namen.")
                    : QStringLiteral("Sie wurde umbenannt in „%1“ und ")
                              .arg(QFileInfo(file.aside).fileName()) +
                          kept;
            parts << QStringLiteral("„%1“:\n").arg(QDir::toNativeSeparators(file.path)) +
                         file.reason + u' ' + fate;
        }
        return {text, parts.join(QStringLiteral("\n\n"))};
    }
    // Many: a summary that fits on any screen.
    const auto failed = std::count_if(files.cbegin(), files.cend(),
                                      [](const UnreadableJournal& f) { return f.aside.isEmpty(); });
    // The cast makes the size signed like the result of count_if, so the subtraction stays in
    // signed numbers. Of 5 files with 2 failed renames, 3 were renamed.
    const auto renamed = static_cast<qsizetype>(files.size()) - failed;
    // The folder is filled in last on purpose: each arg() replaces the lowest marker left in the
    // text, so a "%1" inside a folder name must not be there while a number is still to be placed.
    parts << QStringLiteral("%1 Dateien im Ordner „%2“ können nicht gelesen werden.")
                 .arg(files.size())
                 .arg(QDir::toNativeSeparators(folder));
    if (renamed > 0)
        parts << (renamed == 1 ? QStringLiteral("Eine davon wurde umbenannt (ihr Name endet "
                                                "jetzt auf „.broken-“ mit Datum und Uhrzeit) "
                                                "und ") +
                                     kept
                               : QStringLiteral("%1 davon wurden umbenannt (ihr Name endet jetzt "
                                                "auf „.broken-“ mit Datum und Uhrzeit); jede ")
                                         .arg(renamed) +
                                     kept);
    if (failed > 0)
        parts << (failed == 1 ? QStringLiteral("Eine davon konnte nicht umbenannt werden und "
                                               "liegt weiter unter ihrem Namen.")
                              : QStringLiteral("%1 davon konnten nicht umbenannt werden und liegen "
                                               "weiter unter ihrem Namen.")
                                    .arg(failed));
    return {text, parts.join(u' ')};
}

// `rows` is matched to `journals` by position. An empty or absent entry means that the rows are
// unknown, and the part then goes straight from the path to the reason.
std::pair<QString, QString> WaitingJournalsText(const std::vector<WaitingJournal>& journals,
                                                const std::vector<QString>& rows,
                                                const QString& folder)
{
    const QString text =
        journals.size() == 1
            ? QStringLiteral("Gesicherte Zeilen einer früheren Sitzung können nicht übernommen "
                             "werden.")
            : QStringLiteral("Gesicherte Zeilen von %1 früheren Sitzungen können nicht "
                             "übernommen werden.")
                  .arg(journals.size());
    QStringList parts;
    if (journals.size() <= kUnreadableListed) {
        for (std::size_t i = 0; i < journals.size(); ++i) {
            QString part = QStringLiteral("„%1“:").arg(QDir::toNativeSeparators(journals[i].path));
            if (i < rows.size() && !rows[i].isEmpty())
                part += u'\n' + rows[i];
            parts << part + u'\n' + journals[i].reason;
        }
        return {text, parts.join(QStringLiteral("\n\n"))};
    }
    // Many: how many, where, and each reason once.
    QStringList reasons;
    // Only identical texts count as the same reason; the first occurrence fixes the place in the
    // list. Reasons A, B, A give A, B.
    for (const WaitingJournal& journal : journals) {
        if (!reasons.contains(journal.reason))
            reasons << journal.reason;
    }
    parts << QStringLiteral("%1 Sicherungen im Ordner „%2“ warten.")
                 .arg(journals.size())
                 .arg(QDir::toNativeSeparators(folder));
    constexpr qsizetype kReasonsShown = 3;
    // Appending a list adds each reason as a part of its own, so the join below puts a blank line
    // between them. mid() copes with a shorter list: 2 reasons give both.
    parts << reasons.mid(0, kReasonsShown);
    if (reasons.size() > kReasonsShown)
        parts << QStringLiteral("Dazu %1 weitere Gründe.").arg(reasons.size() - kReasonsShown);
    return {text, parts.join(QStringLiteral("\n\n"))};
}

} // namespace mirelo
