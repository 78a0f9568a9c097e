// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue as its edit window shows it: every cell is read with the input rules of its
// column and checked with the catalogue's rules; a refused value leaves the cell and the file
// as they were and says why; the rows follow every change of the catalogue.
#include "records/catalogue/cataloguemodel.h"
#include "tests/support/recordfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelo;

namespace
{

// Without a sample size the field stays unset, which the model shows as an empty cell.
CatalogueEntry Entry(QString test, QString subtest, int reliability,
                     std::optional<int> sample = std::nullopt)
{
    CatalogueEntry entry;
    entry.test = std::move(test);
    entry.subtest = std::move(subtest);
    entry.mean = QStringLiteral("10");
    entry.sd = QStringLiteral("3");
    entry.reliability = reliability;
    entry.sampleSize = sample;
    return entry;
}

// Reads the cells through the display role, so the tests compare the text a user would see and not
// the stored values.
QStringList Row(const QAbstractItemModel& model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.index(row, column).data().toString();
    return cells;
}

} // namespace

class CatalogueModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void cellsAndHeader();
    void setData_data();
    void setData();
    void sameTextChangesNothing();
    void newEntriesAreNumbered();
    void rowsFollowTheCatalogue();

private:
    // Members are destroyed in reverse order: the model first, then the catalogue it was built on,
    // then the folder with the file. Keep this order when adding members.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Catalogue> store;
    std::unique_ptr<CatalogueModel> model;
};

// Qt Test calls this before every test function and before every data row, so each row of
// setData() starts from the same two entries in a new folder.
void CatalogueModelTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    store = std::make_unique<Catalogue>(dir->filePath("mirelo"));
    model = std::make_unique<CatalogueModel>(*store);
    // Both entries share the test name and differ in the subtest. The first is the one setData()
    // edits; the second serves as the possible duplicate and as the row that must not change.
    // Replace() also writes the file that later checks read.
    QVERIFY(model
                ->Replace({Entry("Intelligenztest A", "Rechnen", 87, 1200),
                           Entry("Intelligenztest A", "Figuren", 80)})
                .ok);
}

void CatalogueModelTest::cellsAndHeader()
{
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->columnCount(), 8);
    QStringList header;
    for (int column = 0; column < model->columnCount(); ++column)
        header << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(header, (QStringList{"Test", "Untertest", "Kurzname", "M", "SD", "Reliabilität",
                                  "Stichprobengröße", "Anmerkung"}));
    // Row headers count from 1, so index 1 is "2". The message about a duplicate entry uses the
    // same numbering.
    QCOMPARE(model->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    // The reliability is held in hundredths and shown with two decimals: 87 becomes "0.87", and 80
    // in the next row becomes "0.80", not "0.8".
    QCOMPARE(Row(*model, 0),
             (QStringList{"Intelligenztest A", "Rechnen", "", "10", "3", "0.87", "1200", ""}));
    QCOMPARE(Row(*model, 1),
             (QStringList{"Intelligenztest A", "Figuren", "", "10", "3", "0.80", "", ""}));
    QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

void CatalogueModelTest::setData_data()
{
    // Each row types one text into one column of the first entry. For a refused text, "shown" is
    // the value from init().
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason"); // empty: taken
    QTest::addColumn<QString>("shown");  // the cell afterwards

    QTest::newRow("test name") << int(CTest) << " Rechentest "
                               << ""
                               << "Rechentest";
    // The blank is trimmed first, so this counts as an empty name, and a test name may not be
    // empty.
    QTest::newRow("test name emptied") << int(CTest) << " "
                                       << "Der Name des Tests fehlt."
                                       << "Intelligenztest A";
    // A cell holds a single line: the break becomes a blank and the text is accepted.
    QTest::newRow("line break in a note") << int(CNote) << "Retest\nS. 54"
                                          << ""
                                          << "Retest S. 54";
    QTest::newRow("short name") << int(CShort) << "IA-R"
                                << ""
                                << "IA-R";
    // The comparison ignores case: "figuren" would give this entry the same test and subtest as
    // "Figuren" below it.
    QTest::newRow("same test and subtest as row 2") << int(CSubtest) << "figuren"
                                                    << "Test und Untertest stehen schon in Zeile 2."
                                                    << "Rechnen";
    QTest::newRow("mean with comma") << int(CMean) << "10,5"
                                     << ""
                                     << "10.5";
    // As the main window's field takes it: written out.
    QTest::newRow("mean with exponent") << int(CMean) << "1e1"
                                        << "Der Mittelwert „1e1“ ist keine Zahl."
                                        << "10";
    QTest::newRow("mean not a number") << int(CMean) << "zehn"
                                       << "Der Mittelwert „zehn“ ist keine Zahl."
                                       << "10";
    // The message quotes the text after commas have become points, "1.2.3"; the message for the
    // reliability further down quotes it as typed, "0,875".
    QTest::newRow("mean with two commas") << int(CMean) << "1,2,3"
                                          << "Der Mittelwert „1.2.3“ ist keine Zahl."
                                          << "10";
    // Zero is a readable number but outside the range, which starts above 0.
    QTest::newRow("SD zero") << int(CSd) << "0"
                             << "Die Standardabweichung „0“ ist keine Zahl größer als 0."
                             << "3";
    QTest::newRow("SD with comma") << int(CSd) << "2,5"
                                   << ""
                                   << "2.5";
    QTest::newRow("reliability with comma") << int(CReliability) << "0,78"
                                            << ""
                                            << "0.78";
    QTest::newRow("reliability without zero") << int(CReliability) << ".9"
                                              << ""
                                              << "0.90";
    // Two digits without a point are hundredths: 78 is stored as 78 and shown as "0.78".
    QTest::newRow("reliability in hundredths") << int(CReliability) << "78"
                                               << ""
                                               << "0.78";
    // A single digit is read as the first decimal, so "8" is stored as 80 and not as 8, which
    // would be 0.08.
    QTest::newRow("reliability, one digit is tenths") << int(CReliability) << "8"
                                                      << ""
                                                      << "0.80";
    QTest::newRow("reliability 1.5") << int(CReliability) << "1.5"
                                     << "Die Reliabilität „1.5“ ist keine Zahl wie 0.87."
                                     << "0.87";
    // A third decimal is refused, not rounded, because the value is kept in whole hundredths.
    QTest::newRow("reliability with three decimals")
        << int(CReliability) << "0,875"
        << "Die Reliabilität „0,875“ ist keine Zahl wie 0.87."
        << "0.87";
    // The form is right here, so the range check answers, with a different message from the one
    // for text that cannot be read.
    QTest::newRow("reliability 0.00") << int(CReliability) << "0.00"
                                      << "Die Reliabilität muss zwischen 0.01 und 0.99 liegen."
                                      << "0.87";
    QTest::newRow("sample size") << int(CSample) << " 250 "
                                 << ""
                                 << "250";
    // The sample size is optional: an empty text clears it and is no error.
    QTest::newRow("sample size removed") << int(CSample) << ""
                                         << ""
                                         << "";
    // One below the smallest allowed size, 4.
    QTest::newRow("sample 3") << int(CSample) << "3"
                              << "Die Stichprobengröße muss zwischen 4 und 9999999 liegen."
                              << "1200";
    // The point is neither dropped as a thousands separator, giving 1200, nor read as a decimal
    // point.
    QTest::newRow("sample with a point") << int(CSample) << "1.200"
                                         << "Die Stichprobengröße „1.200“ ist keine ganze Zahl."
                                         << "1200";
}

void CatalogueModelTest::setData()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    // Taken before the edit, so that a refused value can be shown to leave the file the same byte
    // for byte.
    const QByteArray before = ReadAll(store->FilePath());
    // The spies must exist before setData() is called, as they record just the signals sent after
    // their creation.
    QSignalSpy refused(model.get(), &CatalogueModel::refused);
    QSignalSpy changed(model.get(), &CatalogueModel::dataChanged);

    const QModelIndex cell = model->index(0, column);
    QCOMPARE(model->setData(cell, typed), reason.isEmpty());
    QCOMPARE(cell.data().toString(), shown);
    if (reason.isEmpty()) {
        QCOMPARE(refused.count(), 0);
        QCOMPARE(changed.count(), 1);
    } else {
        QCOMPARE(refused.count(), 1);
        // The first front() is the first recorded signal, the second its first argument, the
        // reason.
        QCOMPARE(refused.front().front().toString(), reason);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(ReadAll(store->FilePath()), before);
    }
    // What the cells show is what the file holds.
    Catalogue again(dir->filePath("mirelo"));
    // A second catalogue on the same folder reads the file from disk, so the comparison fails if
    // an accepted value changed only the memory.
    again.Load();
    QCOMPARE(again.Entries(), store->Entries());
    QCOMPARE(Row(*model, 1),
             (QStringList{"Intelligenztest A", "Figuren", "", "10", "3", "0.80", "", ""}));
}

void CatalogueModelTest::sameTextChangesNothing()
{
    // The text the cell shows already: nothing is written.
    QVERIFY(QFile::remove(store->FilePath()));
    // With the file removed, any save would create it again, so its absence at the end shows that
    // none took place. The unchanged text still counts as accepted: setData() returns true and
    // nothing is refused.
    QSignalSpy refused(model.get(), &CatalogueModel::refused);
    QVERIFY(model->setData(model->index(0, CReliability), QStringLiteral("0.87")));
    QCOMPARE(refused.count(), 0);
    QVERIFY(!QFile::exists(store->FilePath()));
}

void CatalogueModelTest::newEntriesAreNumbered()
{
    QVERIFY(model->AddNew().ok);
    QVERIFY(model->AddNew().ok);
    QCOMPARE(model->rowCount(), 4);
    // The new entries follow the two from init(), at rows 2 and 3. The second gets a number
    // because the name without one is in use.
    QCOMPARE(Row(*model, 2), (QStringList{"Neuer Test", "", "", "100", "15", "0.90", "", ""}));
    QCOMPARE(Row(*model, 3).front(), QStringLiteral("Neuer Test 2"));
    // A name freed again is taken again.
    QVERIFY(model->Remove({2}).ok);
    // Removing row 2 moves "Neuer Test 2" up to its place, so the next new entry lands in row 3
    // and finds the plain name free.
    QVERIFY(model->AddNew().ok);
    QCOMPARE(Row(*model, 3).front(), QStringLiteral("Neuer Test"));
}

void CatalogueModelTest::rowsFollowTheCatalogue()
{
    QSignalSpy inserted(model.get(), &CatalogueModel::rowsInserted);
    QSignalSpy removed(model.get(), &CatalogueModel::rowsRemoved);
    // No entry has this test name yet, so Put() adds a third row.
    QVERIFY(model->Put(Entry("Wortschatz", "", 90)).ok);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(inserted.count(), 1);
    // Both numbers refer to the rows before the removal: of 0, 1 and 2 only "Figuren" stays. The
    // two rows are not adjacent, yet one rowsRemoved signal is expected.
    QVERIFY(model->Remove({0, 2}).ok);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(Row(*model, 0).mid(0, 2), (QStringList{"Intelligenztest A", "Figuren"}));
    // A change made to the catalogue past the model shows after Refresh.
    QVERIFY(store->Replace({}).ok);
    // Until Refresh() the model keeps its earlier row count although the catalogue is empty. A
    // view may still ask for such a row, so data() has to answer with an invalid value and not
    // reach past the entries.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data(), QVariant());
    model->Refresh();
    QCOMPARE(model->rowCount(), 0);
}

QTEST_GUILESS_MAIN(CatalogueModelTest)
#include "cataloguemodel_test.moc"
