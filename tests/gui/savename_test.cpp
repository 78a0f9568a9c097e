// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The name an export is saved under: ".htm" completed by rule, in the save dialog too.
#include "gui/filedialogs.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelo;

// Checks how a typed file name gets its ending and how AskFileName passes a question to a dialog.
// The suffix functions are tested alone against tables, then the same rule is tested through a
// save dialog on a temporary folder. FileDialogDriver works the dialog and BoxAnswerer the
// overwrite question, while FileDialogAnswerer takes the dialog's place and keeps the questions it
// was asked. Each of these helpers has to exist before AskFileName is called and acts until its
// block ends.
class SaveNameTest : public QObject
{
    Q_OBJECT

private slots:
    void withHtmSuffix_data();
    void withHtmSuffix();
    void withSaveSuffix_data();
    void withSaveSuffix();
    void dialogCompletesDottedName_data();
    void dialogCompletesDottedName();
    void installedDialogsAnswer();
    void openDialogOffersTypes_data();
    void openDialogOffersTypes();
};

void SaveNameTest::withHtmSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");

    // What follows the last dot is "2024", which is no HTML ending, so the whole name is kept and
    // ".htm" is added.
    QTest::newRow("date with dots") << "Klient Meier 12.03.2024"
                                    << "Klient Meier 12.03.2024.htm";
    QTest::newRow("no dot") << "/daten/bericht"
                            << "/daten/bericht.htm";
    QTest::newRow(".htm kept") << "/daten/bericht.htm"
                               << "/daten/bericht.htm";
    QTest::newRow(".html kept") << "bericht.html"
                                << "bericht.html";
    QTest::newRow(".HTM kept") << "bericht.HTM"
                               << "bericht.HTM";
    QTest::newRow(".Html kept") << "bericht.Html"
                                << "bericht.Html";
    // A foreign ending is never replaced: "bericht.txt" keeps its ".txt" and gets ".htm" after it.
    QTest::newRow("other extension gets .htm") << "bericht.txt"
                                               << "bericht.txt.htm";
    QTest::newRow(".htm inside the name") << "a.htm.bak"
                                          << "a.htm.bak.htm";
    QTest::newRow(".htmx is no .htm") << "bericht.htmx"
                                      << "bericht.htmx.htm";
    // The last dot already serves as the dot of the ending, so the result is "bericht.htm" and not
    // "bericht..htm".
    QTest::newRow("trailing dot not doubled") << "bericht."
                                              << "bericht.htm";
    // The dot in the folder "v1.2" must not be taken for the start of an ending.
    QTest::newRow("dotted folder, plain name") << "/daten/v1.2/bericht"
                                               << "/daten/v1.2/bericht.htm";
    QTest::newRow("only the extension") << ".htm"
                                        << ".htm";
    // An empty name must not turn into a file called ".htm".
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void SaveNameTest::withHtmSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    QCOMPARE(WithHtmSuffix(name), saved);
}

void SaveNameTest::dialogCompletesDottedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // Whether a file with the completed name is already there when the dialog opens.
    QTest::addColumn<bool>("exists");

    QTest::newRow("date in the name") << "Klient Meier 12.03.2024"
                                      << "Klient Meier 12.03.2024.htm" << false;
    QTest::newRow("name without a dot") << "bericht"
                                        << "bericht.htm" << false;
    QTest::newRow(".html as typed") << "bericht.html"
                                    << "bericht.html" << false;
    // The overwrite question is asked for the file that will be written, once, in the
    // program's words.
    QTest::newRow("completed name exists: asked, then replaced")
        << "Klient Meier 12.03.2024"
        << "Klient Meier 12.03.2024.htm" << true;
    QTest::newRow("name as typed exists: asked, then replaced") << "bericht.htm"
                                                                << "bericht.htm" << true;
}

void SaveNameTest::dialogCompletesDottedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(bool, exists);

    QTemporaryDir dir;
    // The old file gets the completed name, not the typed one. For "Klient Meier 12.03.2024" the
    // question therefore comes only if the check for an existing file runs after ".htm" was added.
    if (exists) {
        QFile old(dir.filePath(saved));
        QVERIFY(old.open(QIODevice::WriteOnly));
    }
    // The answerer is there in every row, even when no question is expected, so a count of 0 shows
    // that none was asked.
    BoxAnswerer question(QStringLiteral("Ersetzen"));
    FileDialogDriver dialog(dir.filePath(typed));

    const std::optional<QString> answer = AskFileName(nullptr, SaveQuestion({HtmFileType()}));

    // One dialog is enough: agreeing to replace the file does not open it again.
    QCOMPARE(dialog.Asked(), 1);
    QCOMPARE(answer, std::optional<QString>(dir.filePath(saved)));
    QCOMPARE(question.count, exists ? 1 : 0);
    if (exists) {
        // The message names the file without its folder, since "saved" is the bare name from the
        // table.
        QCOMPARE(
            question.text,
            QStringLiteral("Die Datei „%1“ gibt es bereits.\nSoll sie ersetzt werden?").arg(saved));
        QCOMPARE(question.buttons, (QStringList{"Ersetzen", "Nicht ersetzen"}));
    }
}

void SaveNameTest::withSaveSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chosen"); // 0 PNG, 1 PDF
    QTest::addColumn<QString>("saved");

    QTest::newRow("PNG chosen, date with dots")
        << "Profil 12.03.2024" << 0 << "Profil 12.03.2024.png";
    QTest::newRow("PDF chosen") << "profil" << 1 << "profil.pdf";
    // A typed ending that belongs to one of the offered types wins over the chosen type, and its
    // case is kept.
    QTest::newRow("typed .PDF wins over PNG") << "profil.PDF" << 0 << "profil.PDF";
    QTest::newRow("typed .png kept under PDF") << "profil.png" << 1 << "profil.png";
    QTest::newRow("trailing dot not doubled") << "profil." << 1 << "profil.pdf";
    // Only the endings of the offered types count here. ".htm" belongs to neither, so it stays
    // part of the name and ".png" follows it.
    QTest::newRow(".htm is not a picture") << "profil.htm" << 0 << "profil.htm.png";
}

void SaveNameTest::withSaveSuffix()
{
    QFETCH(QString, name);
    QFETCH(int, chosen);
    QFETCH(QString, saved);
    const std::vector<FileType> types = {{"PNG-Bild (*.png)", {"png"}},
                                         {"PDF-Dokument (*.pdf)", {"pdf"}}};
    // The full list goes in beside the chosen type, because an ending typed for the other type
    // must be recognised too.
    QCOMPARE(WithSaveSuffix(name, types[static_cast<size_t>(chosen)], types), saved);
}

void SaveNameTest::installedDialogsAnswer()
{
    const FileQuestion open = OpenQuestion(QStringLiteral("Fall öffnen"),
                                           {{QStringLiteral("Mirelo-Fall (*.mirelo)"), {"mirelo"}}},
                                           QStringLiteral("/daten"));
    FileDialogAnswerer outer(QStringLiteral("/daten/a.mirelo"));
    QCOMPARE(AskFileName(nullptr, open), std::optional<QString>("/daten/a.mirelo"));
    {
        // An answerer without a path stands for a cancelled dialog, which AskFileName reports as
        // no value.
        FileDialogAnswerer inner(std::nullopt);
        QCOMPARE(AskFileName(nullptr, SaveQuestion({HtmFileType()})), std::nullopt);
        QCOMPARE(inner.Asked(), 1);
        QCOMPARE(inner.questions.front().purpose, FileQuestion::Purpose::Save);
    }
    // The ones installed before are back, and saw the question as it was asked.
    QCOMPARE(AskFileName(nullptr, open), std::optional<QString>("/daten/a.mirelo"));
    // Two, not three: the save question in the block went to the inner answerer alone.
    QCOMPARE(outer.Asked(), 2);
    const FileQuestion& seen = outer.questions.front();
    QCOMPARE(seen.purpose, FileQuestion::Purpose::Open);
    QCOMPARE(seen.title, QStringLiteral("Fall öffnen"));
    QCOMPARE(seen.start, QStringLiteral("/daten"));
    QCOMPARE(seen.types.size(), std::size_t(1));
    QCOMPARE(seen.types.front().filter, QStringLiteral("Mirelo-Fall (*.mirelo)"));
}

void SaveNameTest::openDialogOffersTypes_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("a file chosen") << true;
    QTest::newRow("cancelled") << false;
}

void SaveNameTest::openDialogOffersTypes()
{
    QFETCH(bool, chosen);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fall Müller.mirelo"));
    QFile file(path);
    // The file is made first so that the path to choose exists; its name holds a blank and an
    // umlaut, which must come back unchanged.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Without a path the driver cancels the dialog.
    FileDialogDriver dialog(chosen ? std::optional<QString>(path) : std::nullopt);
    const std::optional<QString> answer =
        AskFileName(nullptr, OpenQuestion(QStringLiteral("Fall öffnen"),
                                          {{QStringLiteral("Mirelo-Fall (*.mirelo)"), {"mirelo"}},
                                           {QStringLiteral("Alle Dateien (*)"), {}}},
                                          dir.path()));
    QCOMPARE(dialog.Asked(), 1);
    // Two types are offered, and the dialog starts with the first one.
    QCOMPARE(dialog.Filter(), QStringLiteral("Mirelo-Fall (*.mirelo)"));
    QCOMPARE(answer, chosen ? std::optional<QString>(path) : std::nullopt);
}

QTEST_MAIN(SaveNameTest)
#include "savename_test.moc"
