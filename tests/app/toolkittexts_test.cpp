// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's German texts: its catalogue is read when the first of its texts is asked for,
// not at start, and the start gives the windows the same writing direction as the catalogue
// would.
#include "tests/support/testwindows.h"

#include <QFile>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace
{

// Whether the toolkit's German catalogue is mapped into the process (the toolkit maps the file
// it reads).
bool CatalogueMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/qtbase_de.qm\n");
}

} // namespace

class ToolkitTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // In this order: the first test sees the process as the start leaves it.
    void firstFrameNeedsNoCatalogue();
    void catalogueWritesLeftToRight();
    void firstToolkitTextReadsTheCatalogue_data();
    void firstToolkitTextReadsTheCatalogue();
};

void ToolkitTextsTest::firstFrameNeedsNoCatalogue()
{
    TestWindows windows;
    QVERIFY(windows.Open());
    QTest::qWait(50); // the first paint
    QVERIFY(!CatalogueMapped());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(windows.MainProg().layoutDirection(), Qt::LeftToRight);
}

void ToolkitTextsTest::catalogueWritesLeftToRight()
{
    // The start answers the toolkit's question for the writing direction without the catalogue;
    // the catalogue's own answer must lead to the same direction.
    QTranslator catalogue;
    QVERIFY(catalogue.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                           QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QVERIFY(catalogue.translate("QGuiApplication", "QT_LAYOUT_DIRECTION") != u"RTL");
}

void ToolkitTextsTest::firstToolkitTextReadsTheCatalogue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("german");
    QTest::newRow("key names in a menu")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C).toString(QKeySequence::NativeText)
        << QStringLiteral("Strg+Umschalt+C");
    QTest::newRow("message box button")
        << QCoreApplication::translate("QPlatformTheme", "Cancel") << QStringLiteral("Abbrechen");
}

void ToolkitTextsTest::firstToolkitTextReadsTheCatalogue()
{
    QFETCH(QString, text);
    QFETCH(QString, german);
    QCOMPARE(text, german);
    QVERIFY(CatalogueMapped());
}

MIRELO_WINDOW_TEST_MAIN(ToolkitTextsTest)

#include "toolkittexts_test.moc"
