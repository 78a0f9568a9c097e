// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The German texts of the question before the program ends and of the messages about the
// journals of earlier runs.
#include "records/files/sessionmessages.h"

#include <QTest>

using mirelo::TableChanges;

namespace
{

// A table's title as the boxes show it: quoted, its blanks non-breaking, so that no line of a
// box breaks inside it.
QString Quoted(const QString& title)
{
    // The copy is needed because QString::replace changes the string in place. In the title
    // "Invarianzberechnung nach Huber" both blanks become U+00A0, so an expected text with
    // ordinary blanks would not match.
    QString kept = title;
    kept.replace(u' ', QChar(0x00A0));
    return QStringLiteral("„%1“").arg(kept);
}

} // namespace

// Qt Test calls the _data function first and then runs its partner once for each row. Columns are
// fetched by name and type, so a change to a column has to be made in both functions.
class SessionMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void quitQuestionText_data();
    void quitQuestionText();
    void unreadableJournalsText_data();
    void unreadableJournalsText();
};

void SessionMessagesTest::quitQuestionText_data()
{
    QTest::addColumn<std::vector<TableChanges>>("tables");
    QTest::addColumn<QString>("lines"); // empty: no question

    const QString inv = QStringLiteral("Invarianzberechnung nach Huber");
    const QString kl = QStringLiteral("Klassifikation der Testwerte nach Westhoff und Kluck");
    // The list is not empty here: both tables are named with a count of 0, and that must give no
    // question at all.
    QTest::newRow("nothing") << std::vector<TableChanges>{{inv, 0}, {kl, 0}} << QString();
    // A table with 0 rows gets no line, and a count of 1 takes the singular "Zeile".
    QTest::newRow("one row") << std::vector<TableChanges>{{inv, 1}, {kl, 0}}
                             << Quoted(inv) + ": 1 Zeile nicht exportiert";
    // The lines follow the order of the list, with one newline between them and none after the
    // last.
    QTest::newRow("rows in both tables") << std::vector<TableChanges>{{inv, 3}, {kl, 12}}
                                         << Quoted(inv) + ": 3 Zeilen nicht exportiert\n" +
                                                Quoted(kl) + ": 12 Zeilen nicht exportiert";
}

void SessionMessagesTest::quitQuestionText()
{
    QFETCH(std::vector<TableChanges>, tables);
    QFETCH(QString, lines);

    const std::optional<QString> text = mirelo::QuitQuestionText(tables);
    // An empty expected text demands that no value comes back. The comparison of the whole text
    // below is then skipped, as there is nothing to dereference.
    QCOMPARE(text.has_value(), !lines.isEmpty());
    if (text) {
        QCOMPARE(*text, "Nicht alle Ergebnisse sind exportiert:\n\n" + lines +
                            "\n\nBeim Beenden gehen diese Zeilen verloren. Trotzdem beenden?");
    }
}

void SessionMessagesTest::unreadableJournalsText_data()
{
    QTest::addColumn<int>("files");
    // With 3 files and 1 failure, journal-3.json is the one that keeps its name.
    QTest::addColumn<int>("renameFails"); // of the files, the last ones
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("details"); // parts the details hold
    QTest::addColumn<QStringList>("never");   // parts they must not hold

    const QString one =
        QStringLiteral("Die Zeilen einer früheren Sitzung können nicht wiederhergestellt werden.");
    QTest::newRow("one, set aside")
        << 1 << 0 << one
        << QStringList{"„/z/mirelo/journal-1.json“:\nDie Datei ist unvollständig oder "
                       "beschädigt. Sie wurde umbenannt in „journal-1.json.broken-20261216-101010“ "
                       "und wird 30 Tage lang aufbewahrt, danach gelöscht."}
        << QStringList{"zur Seite"};
    // The barred words belong to a rename that worked, so the details must not promise a new name
    // or the 30 days for a file that stays where it is.
    QTest::newRow("one, the rename failed")
        << 1 << 1 << one
        << QStringList{"„/z/mirelo/journal-1.json“:\nDie Datei ist unvollständig oder "
                       "beschädigt. Sie konnte nicht umbenannt werden und liegt weiter unter "
                       "ihrem Namen."}
        << QStringList{"umbenannt in", "zur Seite", "aufbewahrt"};
    QTest::newRow("three are listed")
        << 3 << 1 << "Die Zeilen von 3 früheren Sitzungen können nicht wiederhergestellt werden."
        << QStringList{"journal-1.json.broken-", "journal-2.json.broken-",
                       "„/z/mirelo/journal-3.json“"}
        << QStringList{};
    // Of 24 files, 2 keep their names, which leaves the 22 named as renamed. The barred file name
    // and newline hold the details to one paragraph without a list of files.
    QTest::newRow("24 are summarised")
        << 24 << 2 << "Die Zeilen von 24 früheren Sitzungen können nicht wiederhergestellt werden."
        << QStringList{"24 Dateien im Ordner „/z/mirelo“ können nicht gelesen werden.",
                       "22 davon wurden umbenannt", "30 Tage lang aufbewahrt",
                       "2 davon konnten nicht umbenannt werden"}
        << QStringList{"journal-1.json", "\n"};
}

void SessionMessagesTest::unreadableJournalsText()
{
    QFETCH(int, files);
    QFETCH(int, renameFails);
    QFETCH(QString, text);
    QFETCH(QStringList, details);
    QFETCH(QStringList, never);

    std::vector<mirelo::UnreadableJournal> list;
    for (int n = 1; n <= files; ++n) {
        const QString path = QStringLiteral("/z/mirelo/journal-%1.json").arg(n);
        // An empty third value tells of a failed rename. For 24 files with 2 failures the
        // condition is n > 22, so files 23 and 24 get it.
        list.push_back({path, QStringLiteral("Die Datei ist unvollständig oder beschädigt."),
                        n > files - renameFails
                            ? QString()
                            : path + QStringLiteral(".broken-20261216-101010")});
    }
    const auto [gotText, gotDetails] =
        mirelo::UnreadableJournalsText(list, QStringLiteral("/z/mirelo"));
    // The text must match as a whole, the details only in the parts named by the row. An empty
    // list of parts checks nothing.
    QCOMPARE(gotText, text);
    for (const QString& part : details)
        QVERIFY2(gotDetails.contains(part), qPrintable(gotDetails));
    for (const QString& part : never)
        QVERIFY2(!gotDetails.contains(part), qPrintable(gotDetails));
}

QTEST_GUILESS_MAIN(SessionMessagesTest)
#include "sessionmessages_test.moc"
