// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The font configuration read ahead on a second thread at start-up: the toolkit takes it over
// instead of reading its own, the program's fonts come out of it, and the thread never outlives
// its owner. The test starts as the program does: the read-ahead before the application object.
#include "app/platform/fontconfigwarmup.h"
#include "app/platform/platform.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

namespace
{

// Whether the read-ahead read the configuration, and fontconfig's configuration right after it,
// before the toolkit asked for a font.
bool g_read = false;
FcConfig* g_readAhead = nullptr;

} // namespace

class FontConfigWarmUpTest : public QObject
{
    Q_OBJECT

private slots:
    void toolkitTakesOverTheConfiguration();
    void programFontsComeOutOfIt_data();
    void programFontsComeOutOfIt();
    void ownerEndsWithoutWaiting();
};

void FontConfigWarmUpTest::toolkitTakesOverTheConfiguration()
{
    QVERIFY(g_read);
    QVERIFY(g_readAhead != nullptr);
    // The toolkit's font set-up (it lists every font) finds the configuration in place and
    // neither reads nor replaces it.
    QVERIFY(!QFontDatabase::families().isEmpty());
    QCOMPARE(FcConfigGetCurrent(), g_readAhead);
}

void FontConfigWarmUpTest::programFontsComeOutOfIt_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("default") << 11;
    QTest::newRow("group boxes") << 13;
}

void FontConfigWarmUpTest::programFontsComeOutOfIt()
{
    QFETCH(int, pixelSize);
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    const QFontInfo info(font);
    QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(info.pixelSize(), pixelSize);
    QVERIFY(info.exactMatch());
}

void FontConfigWarmUpTest::ownerEndsWithoutWaiting()
{
    // An owner that ends before anybody waits (a start that is given up) waits in its
    // destructor: a thread still running there would end the process.
    for (int i = 0; i < 3; ++i) {
        mirelo::FontConfigWarmUp warmUp;
    }
    mirelo::FontConfigWarmUp warmUp;
    QVERIFY(warmUp.Wait());
    QVERIFY(warmUp.Wait()); // a second wait answers at once
    QCOMPARE(FcConfigGetCurrent(), g_readAhead);
}

int main(int argc, char* argv[])
{
    mirelo::FontConfigWarmUp warmUp;
    QApplication app(argc, argv);
    mirelo::ApplyAppLook(app);
    g_read = warmUp.Wait();
    g_readAhead = FcConfigGetCurrent();
    FontConfigWarmUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fontconfigwarmup_test.moc"
