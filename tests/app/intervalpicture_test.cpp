// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The interval picture on its own: what it says in words, and what it draws, read back from
// the pixels at scale 1 and 2.
#include "app/intervalpicture.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <set>

using mirelo::ClassificationFacts;

Q_DECLARE_METATYPE(ClassificationFacts)

namespace
{

ClassificationFacts Facts(double score, double mean, double sd, double lower, double upper,
                          const char* left, const char* right, int decimals = 0)
{
    ClassificationFacts facts;
    facts.score = score;
    facts.mean = mean;
    facts.sd = sd;
    facts.reliabilityHundredths = 90;
    facts.decimals = decimals;
    facts.lower = lower;
    facts.upper = upper;
    facts.left = left;
    facts.right = right;
    facts.verdict = "durchschnittlich";
    return facts;
}

// The picture drawn on a transparent image at `scale` device pixels per pixel.
QImage Drawn(mirelo::IntervalPicture& picture, qreal scale)
{
    QImage image(picture.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    picture.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int CountInRow(const QImage& image, int y, QRgb colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

// Device rows and columns of the parts of a drawing.
struct Drawing {
    int axisRow = -1;  // the row of the axis line
    QList<int> ticks;  // the columns of the five ticks, left to right
    int barRow = -1;   // a row through the middle of the bar
    int barFirst = -1; // the bar's first and last column on that row
    int barLast = -1;
    std::set<QRgb> barColours; // every colour on the bar's row between the axis' ends
};

Drawing Analyse(const QImage& image, QRgb line, QRgb bar)
{
    Drawing d;
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        const int count = CountInRow(image, y, line);
        if (count > best) {
            best = count;
            d.axisRow = y;
        }
    }
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, d.axisRow + 1) == line) {
            d.ticks.append(x);
        }
    }
    QList<int> barRows;
    for (int y = 0; y < d.axisRow; ++y) {
        if (CountInRow(image, y, bar) > 0) {
            barRows.append(y);
        }
    }
    if (barRows.isEmpty()) {
        return d;
    }
    d.barRow = barRows[barRows.size() / 2];
    int axisFirst = image.width();
    int axisLast = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, d.axisRow) == line) {
            axisFirst = std::min(axisFirst, x);
            axisLast = std::max(axisLast, x);
        }
    }
    // The bar on the scale; an arrow head beyond the scale's ends is not part of it.
    for (int x = axisFirst; x <= axisLast; ++x) {
        if (image.pixel(x, d.barRow) == bar) {
            d.barFirst = d.barFirst < 0 ? x : d.barFirst;
            d.barLast = x;
        }
        d.barColours.insert(image.pixel(x, d.barRow));
    }
    return d;
}

} // namespace

class IntervalPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyAtFirstAndAfterClear();
    void words_data();
    void words();
    void drawing_data();
    void drawing();
    void noScaleWithoutSpread();
    void everyTickLabelled_data();
    void everyTickLabelled();
};

void IntervalPictureTest::emptyAtFirstAndAfterClear()
{
    mirelo::IntervalPicture picture;
    picture.resize(picture.sizeHint());
    QCOMPARE(picture.sizeHint(), QSize(200, 80));
    QVERIFY(picture.isEmpty());
    QVERIFY(picture.toolTip().isEmpty());
    QVERIFY(picture.accessibleDescription().isEmpty());
    QImage blank(Drawn(picture, 1));
    QImage transparent(blank.size(), blank.format());
    transparent.fill(Qt::transparent);
    QCOMPARE(blank, transparent);

    picture.setFacts(Facts(65, 50, 10, 60, 70, "60", "70"));
    QVERIFY(!picture.isEmpty());
    QVERIFY(Drawn(picture, 1) != transparent);

    picture.clear();
    QVERIFY(picture.isEmpty());
    QVERIFY(picture.toolTip().isEmpty());
    QVERIFY(picture.accessibleDescription().isEmpty());
    QCOMPARE(Drawn(picture, 1), transparent);
}

void IntervalPictureTest::words_data()
{
    QTest::addColumn<ClassificationFacts>("facts");
    QTest::addColumn<QString>("words");

    QTest::newRow("across the band")
        << Facts(65, 50, 10, 60, 70, "60", "70")
        << "Konfidenzintervall 60 bis 70 (PR 84 bis 98), Durchschnittsbereich 40 bis 60";
    QTest::newRow("inside, two decimals")
        << Facts(100, 100, 15, 91, 109, "91.00", "109.00", 2)
        << "Konfidenzintervall 91.00 bis 109.00 (PR 27 bis 73), Durchschnittsbereich 85.00 bis "
           "115.00";
    QTest::newRow("beyond +3 SD")
        << Facts(88, 50, 10, 83, 93, "83", "93")
        << "Konfidenzintervall 83 bis 93 (PR >99 bis >99), Durchschnittsbereich 40 bis 60";
}

void IntervalPictureTest::words()
{
    QFETCH(ClassificationFacts, facts);
    QFETCH(QString, words);
    mirelo::IntervalPicture picture;
    picture.setFacts(facts);
    QCOMPARE(picture.toolTip(), words);
    QCOMPARE(picture.accessibleDescription(), words);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&picture);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Description), words);
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
}

void IntervalPictureTest::drawing_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<ClassificationFacts>("facts");
    QTest::addColumn<int>("firstTick"); // the ticks the bar starts and ends on (0: M - 2 SD)
    QTest::addColumn<int>("lastTick");  // -1 and 5: beyond the scale's left and right edge

    for (const qreal scale : {1.0, 2.0}) {
        const QByteArray at = " at scale " + QByteArray::number(scale);
        QTest::newRow("across: from M + SD to M + 2 SD" + at)
            << scale << Facts(65, 50, 10, 60, 70, "60", "70") << 3 << 4;
        QTest::newRow("inside: from M - SD to M + SD" + at)
            << scale << Facts(50, 50, 10, 40, 60, "40", "60") << 1 << 3;
        QTest::newRow("beyond +3 SD" + at)
            << scale << Facts(76, 50, 10, 70, 82, "70", "82") << 4 << 5;
        QTest::newRow("wholly beyond -3 SD" + at)
            << scale << Facts(15, 50, 10, 10, 20, "10", "20") << -1 << -1;
        QTest::newRow("from beyond -3 SD to beyond +3 SD" + at)
            << scale << Facts(50, 50, 1, -1e300, 1e300, "-1E+300", "1E+300") << -1 << 5;
    }
}

void IntervalPictureTest::drawing()
{
    QFETCH(qreal, scale);
    QFETCH(ClassificationFacts, facts);
    QFETCH(int, firstTick);
    QFETCH(int, lastTick);

    mirelo::IntervalPicture picture;
    picture.resize(picture.sizeHint());
    picture.setFacts(facts);
    const QImage image = Drawn(picture, scale);
    const QRgb line = picture.palette().color(QPalette::WindowText).rgba();
    const QRgb bar = picture.palette().color(QPalette::Highlight).rgba();
    const Drawing d = Analyse(image, line, bar);

    QCOMPARE(d.ticks.size(), 5);
    const int sdWidth = d.ticks[1] - d.ticks[0];
    for (int k = 1; k < 4; ++k) {
        QCOMPARE(d.ticks[k + 1] - d.ticks[k], sdWidth); // evenly spaced
    }
    QVERIFY(d.barRow >= 0);
    const auto tickColumn = [&](int tick) {
        // The scale ends one SD beyond the outer ticks.
        if (tick < 0) {
            return d.ticks[0] - sdWidth;
        }
        if (tick > 4) {
            return d.ticks[4] + sdWidth;
        }
        return d.ticks[tick];
    };
    // On whole pixels, the bar starts on the tick's column and ends on the pixel(s) of its
    // last one. (An interval wholly beyond an edge is no more than the score's mark there.)
    if (firstTick != lastTick) {
        QVERIFY2(d.barFirst == tickColumn(firstTick),
                 qPrintable(QString("bar starts at %1, tick at %2")
                                .arg(d.barFirst)
                                .arg(tickColumn(firstTick))));
        // (Cut at the scale's right end, the bar is looked at up to the axis' last pixel.)
        const int last = lastTick > 4 ? tickColumn(5) : tickColumn(lastTick) + int(scale) - 1;
        QVERIFY2(d.barLast == last,
                 qPrintable(QString("bar ends at %1, expected %2").arg(d.barLast).arg(last)));
        // Crisp: between the axis' ends the bar's row holds the bar, the score's mark, the
        // shaded band and the background only, nothing blended at the bar's edges.
        QVERIFY2(d.barColours.size() <= 4, qPrintable(QString::number(d.barColours.size())));
        QCOMPARE(d.barColours.count(bar), 1U);
    }

    // An arrow beyond the scale's edge where the interval is cut there.
    const int leftEdge = tickColumn(-1);
    const int rightEdge = tickColumn(5);
    const auto drawnAt = [&](int x) { return qAlpha(image.pixel(x, d.barRow)) > 0; };
    QCOMPARE(drawnAt(leftEdge - 3 * int(scale)), firstTick < 0);
    QCOMPARE(drawnAt(rightEdge + 3 * int(scale)), lastTick > 4 || firstTick > 4);
}

// Without a spread there is no scale: the picture says why there is no interval instead of
// staying blank.
void IntervalPictureTest::noScaleWithoutSpread()
{
    mirelo::IntervalPicture picture;
    picture.resize(picture.sizeHint());
    picture.setFacts(Facts(0, 0, 0, 0, 0, "0", "0"));
    QCOMPARE(picture.toolTip(),
             QString("Konfidenzintervall 0 bis 0, Durchschnittsbereich 0 bis 0"));
    QCOMPARE(picture.note(), QStringLiteral("Ohne Streuung (SD = 0) gibt es kein Intervall."));
    QImage transparent(picture.size(), QImage::Format_ARGB32_Premultiplied);
    transparent.fill(Qt::transparent);
    QVERIFY(Drawn(picture, 1) != transparent);

    // With a spread, no note; cleared, nothing.
    picture.setFacts(Facts(65, 50, 10, 60, 70, "60", "70"));
    QCOMPARE(picture.note(), QString());
    picture.clear();
    QCOMPARE(picture.note(), QString());
}

// Every tick has its value written below it, also on a scale whose M +/- SD are no short
// doubles (0.3 + 0.1 is 0.30000000000000004, too wide for its place when written in full).
void IntervalPictureTest::everyTickLabelled_data()
{
    QTest::addColumn<ClassificationFacts>("facts");
    QTest::newRow("T-scale") << Facts(65, 50, 10, 60, 70, "60", "70");
    QTest::newRow("M 0.3, SD 0.1") << Facts(0.3, 0.3, 0.1, 0.2, 0.4, "0.2", "0.4", 1);
    QTest::newRow("M 1.1, SD 0.7") << Facts(1.1, 1.1, 0.7, 0.5, 1.7, "0.5", "1.7", 1);
}

void IntervalPictureTest::everyTickLabelled()
{
    QFETCH(ClassificationFacts, facts);
    mirelo::IntervalPicture picture;
    picture.resize(picture.sizeHint());
    picture.setFacts(facts);
    const QImage image = Drawn(picture, 1);
    const QRgb line = picture.palette().color(QPalette::WindowText).rgba();
    const Drawing d = Analyse(image, line, picture.palette().color(QPalette::Highlight).rgba());
    QCOMPARE(d.ticks.size(), 5);
    // Below the longest tick, text is drawn around every tick's column.
    const int labelTop = d.axisRow + 7;
    for (const int tick : d.ticks) {
        int inked = 0;
        for (int y = labelTop; y < image.height(); ++y) {
            for (int x = std::max(0, tick - 3); x <= std::min(image.width() - 1, tick + 3); ++x) {
                inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
            }
        }
        QVERIFY2(inked > 0, qPrintable(QString("no label at column %1").arg(tick)));
    }
}

QTEST_MAIN(IntervalPictureTest)
#include "intervalpicture_test.moc"
