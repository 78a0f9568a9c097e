// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile: its layout on its own and drawn at scale 1 and 2, the pairs it lists, what
// "Kopieren" puts on the clipboard, the PDF it writes, the window following its table, and the
// strengths and weaknesses against the person's own mean: rows chosen, the correction, the
// marks in the picture, the table and sentences copied and written; the window kept inside the
// screen, its place, size and analysis kept in the settings, and its access keys.
#include "calc/difference.h"
#include "records/files/usersettings.h"
#include "records/recordmodel.h"
#include "records/report/ipsativeprofile.h"
#include "records/report/reportsentences.h"
#include "records/report/scorecomparison.h"
#include "tests/support/testsupport.h"
#include "windows/profilefiles.h"
#include "windows/profilelayout.h"
#include "windows/profilepicture.h"
#include "windows/profilewindow.h"
#include "windows/tabelle.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace mirelo;

namespace
{

struct Row {
    const char* name;
    double score, mean, sd;
    double lower, upper;
    int reliability; // 0: the row keeps no source (a row of an older journal)
    const char* verdict;
};

// What `program` with `arguments` prints, or nothing when it cannot be run or fails.
std::optional<QString> Output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

TabRecord Cells(const Row& row)
{
    const auto text = [](double v) { return QString::number(v, 'g', 12); };
    return {QString::fromUtf8(row.name),
            text(row.score),
            text(row.mean),
            text(row.sd),
            text(row.lower),
            text(row.upper),
            QStringLiteral("P-M-K"),
            QString::fromUtf8(row.verdict)};
}

void Fill(RecordModel& model, const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        std::optional<ClassificationSource> source;
        if (row.reliability > 0)
            source = ClassificationSource{row.score, row.mean, row.sd, row.reliability, 10, 0};
        QVERIFY(model.AddRecord(Cells(row), source));
    }
}

const std::vector<Row> kSixTScores = {
    {"Wortschatz", 62, 50, 10, 58, 66, 90, "durchschnittlich - überdurchschnittlich"},
    {"Rechnen", 45, 50, 10, 40, 50, 90, "durchschnittlich"},
    {"Gemeinsamkeiten finden", 50, 50, 10, 40, 60, 80, "durchschnittlich"},
    {"Zahlen nachsprechen", 38, 50, 10, 33, 43, 90, "unterdurchschnittlich - durchschnittlich"},
    {"Mosaik-Test", 71, 50, 10, 67, 75, 92, "überdurchschnittlich"},
    {"Symbolsuche", 55, 50, 10, 50, 60, 85, "durchschnittlich"},
};

// The worked example of the analysis: four IQ scores, two strengths and two weaknesses at 5 %
// under every correction; then a questionnaire's T score that should not be weighed with them.
const std::vector<Row> kIqAndQuestionnaire = {
    {"Wortschatz", 118, 100, 15, 111, 124, 96, "überdurchschnittlich"},
    {"Allgemeines Wissen", 107, 100, 15, 100, 114, 95, "durchschnittlich"},
    {"Rechnen", 77, 100, 15, 70, 85, 94, "unterdurchschnittlich"},
    {"Zahlen nachsprechen", 68, 100, 15, 60, 77, 90, "unterdurchschnittlich"},
    {"Fragebogen Angst", 70, 50, 10, 64, 76, 88, "überdurchschnittlich"},
};

// The controls of the strengths and weaknesses in a profile window.
struct StrengthControls {
    QCheckBox* on;
    QComboBox* correction;
    QListWidget* rows;
    QTableWidget* table;
    QPlainTextEdit* text;
    QWidget* part;

    explicit StrengthControls(const ProfileWindow& window)
        : on(window.findChild<QCheckBox*>("StaerkenSchwaechen")),
          correction(window.findChild<QComboBox*>("korrektursel")),
          rows(window.findChild<QListWidget*>("ZeilenWahl")),
          table(window.findChild<QTableWidget*>("IpsativTabelle")),
          text(window.findChild<QPlainTextEdit*>("IpsativText")),
          part(window.findChild<QWidget*>("IpsativTeil"))
    {
    }
    bool found() const { return on && correction && rows && table && text && part; }
    // The cells of the table's column `column`, top to bottom.
    QStringList column(int column) const
    {
        QStringList cells;
        for (int r = 0; r < table->rowCount(); ++r)
            cells << table->item(r, column)->text();
        return cells;
    }
};

// `model` set to the classification table and filled with `rows`.
RecordModel& Filled(RecordModel& model, const std::vector<Row>& rows)
{
    model.SetMode(TableKind::Classification);
    Fill(model, rows);
    return model;
}

std::vector<ProfileRow> RowsOf(const std::vector<Row>& rows)
{
    RecordModel model;
    return ProfileRows(Filled(model, rows).Records());
}

enum class Shown { Yes, No };

// A profile window on a classification table of `rows`, made once the rows are in, and the
// controls of its strengths and weaknesses. Shown and exposed unless `shown` says no: a window
// that is only saved or asked for its text stays hidden. Stops the test program when the window
// is never exposed. `opener`, when given, is the window it is opened from and must outlive it.
// A test binds the three parts to names of its own:
//
//     auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire);
//     controls.on->setChecked(true);
struct OpenProfile {
    explicit OpenProfile(const std::vector<Row>& rows, Shown shown = Shown::Yes,
                         QWidget* opener = nullptr)
        : window(Filled(model, rows), opener), controls(window)
    {
        if (shown == Shown::No)
            return;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("profile window not exposed");
    }

    RecordModel model; // before the window: it outlives it
    ProfileWindow window;
    const StrengthControls controls;
};

// The permission bits of `path`.
mode_t ModeOf(const QString& path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Where `window` is, frame included, against the available area of its screen.
QString Placement(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect area = window.screen()->availableGeometry();
    return QString("frame %1,%2 %3x%4 in the area %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

bool Inside(const QWidget& window)
{
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

std::vector<Row> Many(int count)
{
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const Row& base = kSixTScores[static_cast<size_t>(i) % kSixTScores.size()];
        rows.push_back(base);
    }
    return rows;
}

} // namespace

// What a refresh test does to the table.
enum class TableStep { Add, ThreeAdds, Delete, Export, Restore, RestoreSame };

Q_DECLARE_METATYPE(std::vector<Row>)
Q_DECLARE_METATYPE(TableStep)

class ProfileWindowTest : public QObject
{
    Q_OBJECT

    // Each test's windows keep their settings in a folder of its own: none reads what another
    // left, and none writes into the user's.
    std::unique_ptr<QTemporaryDir> config_;
    std::optional<QByteArray> configBefore_; // XDG_CONFIG_HOME as the test program found it

private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void drawing_data();
    void drawing();
    void pairs_data();
    void pairs();
    void reasons();
    void longListLeadsWithNeighbours();
    void sameWordsAsTheComparison();
    void ticksAsTheMainWindowWritesThem();
    void longNamesStandWhole();
    void copyPutsPictureAndPairs();
    void copyDrawsThePictureWhenAsked();
    void refreshesOnlyWhenNeeded_data();
    void refreshesOnlyWhenNeeded();
    void savesPdfAndPng();
    void pdfOnA4_data();
    void pdfOnA4();
    void followsTheTable();
    void strengthsOffLeavesTheWindowAsItWas();
    void strengthsAndWeaknesses_data();
    void strengthsAndWeaknesses();
    void rowChoiceStaysWithItsRow();
    void strengthsNeedThreeRows();
    void strengthsFollowTheTableWhenShown();
    void strengthsInThePdfAndPng();
    void marksHaveTheirOwnColumn_data();
    void marksHaveTheirOwnColumn();
    void fitsTheScreen_data();
    void fitsTheScreen();
    void remembersAcrossStarts_data();
    void remembersAcrossStarts();
    void brokenSettingsAreNone_data();
    void brokenSettingsAreNone();
    void accessKeys();
};

void ProfileWindowTest::init()
{
    if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        configBefore_ = qgetenv("XDG_CONFIG_HOME");
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
}

void ProfileWindowTest::cleanup()
{
    if (configBefore_)
        qputenv("XDG_CONFIG_HOME", *configBefore_);
    else
        qunsetenv("XDG_CONFIG_HOME");
    configBefore_.reset();
    config_.reset();
}

void ProfileWindowTest::layout_data()
{
    QTest::addColumn<std::vector<Row>>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("inScalePoints");

    QTest::newRow("6 rows, one scale") << kSixTScores << 680 << true;
    QTest::newRow("1 row") << std::vector<Row>{kSixTScores[0]} << 680 << true;
    QTest::newRow("100 rows") << Many(100) << 680 << true;
    QTest::newRow("narrow: ranks instead of verdicts") << kSixTScores << 420 << true;
    QTest::newRow("mixed scales in z units")
        << std::vector<Row>{kSixTScores[0],
                            {"IQ gesamt", 115, 100, 15, 108, 122, 95, "durchschnittlich"},
                            {"Stanine Lesen", 3, 5, 2, 2, 4, 80, "unterdurchschnittlich"}}
        << 680 << false;
    QTest::newRow("a row beyond 3 SD")
        << std::vector<Row>{kSixTScores[0],
                            {"Rechenflüssigkeit", 88, 50, 10, 83, 93, 90, "überdurchschnittlich"}}
        << 680 << true;
}

// The layout on its own: names, bars and remarks in their columns, lines one below the other,
// the height from the number of rows alone.
void ProfileWindowTest::layout()
{
    QFETCH(std::vector<Row>, rows);
    QFETCH(int, width);
    QFETCH(bool, inScalePoints);

    const std::vector<ProfileRow> profile = RowsOf(rows);
    const ProfileAxis axis = CommonAxis(profile);
    QCOMPARE(axis.inScalePoints, inScalePoints);
    const QFontMetrics metrics(ProfileFont());
    const ProfileLayout layout = LayoutProfile(profile, axis, metrics, width);

    QCOMPARE(layout.lines.size(), rows.size());
    QCOMPARE(layout.height, ProfileHeight(static_cast<int>(rows.size()), ProfileFont()));
    QCOMPARE(layout.verdicts, width >= 600);
    QVERIFY(layout.scale.sdPixels >= 20);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const ProfileLayout::Line& line = layout.lines[i];
        QCOMPARE(line.top, layout.plotTop + static_cast<int>(i) * layout.rowHeight);
        // Name, the scale with its arrow heads, the remark: left to right, apart.
        QVERIFY(line.nameBox.right() < layout.scale.left - kIntervalArrowRoom);
        QVERIFY(line.remarkBox.left() > layout.scale.right() + kIntervalArrowRoom);
        QVERIFY(line.remarkBox.right() < width);
        QVERIFY(line.nameBox.left() >= 0);
        QVERIFY(metrics.horizontalAdvance(line.name) <= line.nameBox.width());
        QVERIFY(metrics.horizontalAdvance(line.remark) <= line.remarkBox.width());
        // Bar and texts inside the line's rows.
        QVERIFY(line.barTop - kIntervalMarkOverhang >= line.top);
        QVERIFY(line.barTop + kIntervalBarHeight + kIntervalMarkOverhang <=
                line.top + layout.rowHeight);
        QVERIFY(line.nameBox.top() >= line.top);
        QVERIFY(line.nameBox.bottom() < line.top + layout.rowHeight);
        if (!layout.verdicts)
            QVERIFY2(line.remark.startsWith("PR "), qPrintable(line.remark));
    }
    QCOMPARE(layout.axisY, layout.plotTop + static_cast<int>(rows.size()) * layout.rowHeight);
    QVERIFY(layout.captionBox.top() > layout.labelTop);
    QVERIFY(layout.captionBox.bottom() < layout.height);
    QCOMPARE(layout.caption.startsWith("z-Wert"), !inScalePoints);
}

void ProfileWindowTest::drawing_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("rowCount");
    for (const qreal scale : {1.0, 2.0}) {
        for (const int count : {1, 6, 100}) {
            QTest::addRow("%d rows at scale %g", count, scale) << scale << count;
        }
    }
}

// Drawn: every bar starts and ends on the column of the tick it stands on; a bar cut at the
// scale's edge has its arrow beyond it.
void ProfileWindowTest::drawing()
{
    QFETCH(qreal, scale);
    QFETCH(int, rowCount);

    std::vector<Row> rows;
    const Row onTicks[] = {
        {"M-SD..M+SD", 50, 50, 10, 40, 60, 90, "durchschnittlich"},
        {"M-2SD..M", 45, 50, 10, 30, 50, 90, "unterdurchschnittlich - durchschnittlich"},
        {"M+SD..beyond", 76, 50, 10, 60, 82, 90, "überdurchschnittlich"},
    };
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(onTicks[i % 3]);
    const std::vector<ProfileRow> profile = RowsOf(rows);
    const int width = 680;
    const QImage image = ProfileImage(profile, width, scale);
    const ProfileLayout layout =
        LayoutProfile(profile, CommonAxis(profile), QFontMetrics(ProfileFont()), width);
    QCOMPARE(image.size(), QSize(layout.width, layout.height) * scale);

    const auto isBar = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.blue() > 150 && c.red() < 100; // the report's blue, on white or the band
    };
    const int firsts[] = {-1, -2, 1};
    const int lasts[] = {1, 0, 3};
    for (int i = 0; i < rowCount; i += std::max(1, rowCount / 7)) {
        const ProfileLayout::Line& line = layout.lines[static_cast<size_t>(i)];
        const int y = int((line.barTop + 2) * scale);
        const int first = int(layout.scale.xAt(firsts[i % 3]) * scale);
        QVERIFY2(isBar(first, y) && !isBar(first - 1, y),
                 qPrintable(QString("row %1: bar does not start at %2").arg(i).arg(first)));
        if (lasts[i % 3] <= 2) {
            const int last = int(layout.scale.xAt(lasts[i % 3]) * scale + scale - 1);
            QVERIFY2(isBar(last, y) && !isBar(last + 1, y),
                     qPrintable(QString("row %1: bar does not end at %2").arg(i).arg(last)));
        } else {
            // Cut at the right edge, with the arrow head beyond it.
            QVERIFY(isBar(int((layout.scale.right() + 3) * scale), y));
        }
    }
}

void ProfileWindowTest::pairs_data()
{
    QTest::addColumn<std::vector<Row>>("rows");
    QTest::addColumn<int>("probability"); // index into "10%", "5%", "1%"
    QTest::addColumn<int>("correction");  // index into "keine", "Bonferroni", "Bonferroni-Holm"
    QTest::addColumn<QString>("text");

    const Row vocabulary = {"Wortschatz", 62, 50, 10, 58, 66, 90, "x"};
    const Row arithmetic = {"Rechnen", 45, 50, 10, 40, 50, 90, "x"};
    // 17 points against z * 10 * sqrt(.2): 7.36 (10%), 8.77 (5%), 11.52 (1%).
    QTest::newRow("T 62 against T 45 at 5%")
        << std::vector<Row>{vocabulary, arithmetic} << 1 << 2
        << QString("Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 5\u00a0% "
                   "(Korrektur: Bonferroni-Holm; 1 Vergleich):\n"
                   "„Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, "
                   "kritische Differenz 9 Punkte.");
    // 4 points against 8.77: not significant.
    QTest::newRow("T 49 against T 45: none")
        << std::vector<Row>{{"A", 49, 50, 10, 45, 53, 90, "x"}, arithmetic} << 1 << 2
        << QString(
               "Kein Unterschied ist bei einer Irrtumswahrscheinlichkeit von 5\u00a0% (Korrektur: "
               "Bonferroni-Holm; 1 Vergleich) bedeutsam.");
    // IQ 130 (+2 SD) against T 45 (-0.5 SD): 2.5 z against 2.576 * sqrt(2 - .95 - .9) = 1.00.
    QTest::newRow("different scales in z at 1%")
        << std::vector<Row>{arithmetic, {"IQ", 130, 100, 15, 124, 136, 95, "x"}} << 2 << 2
        << QString("Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 1\u00a0% "
                   "(Korrektur: Bonferroni-Holm; 1 Vergleich):\n"
                   "„Rechnen“ (45; M = 50, SD = 10) liegt unter „IQ“ (130; M = 100, SD = 15): "
                   "Unterschied 2.50 z-Einheiten, kritische Differenz 1.00 z-Einheiten.");
    QTest::newRow("a row without reliability is left out, with a note")
        << std::vector<Row>{vocabulary, {"Alt", 30, 50, 10, 25, 35, 0, "x"}, arithmetic} << 0 << 2
        << QString("Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 10\u00a0% "
                   "(Korrektur: Bonferroni-Holm; 1 Vergleich):\n"
                   "„Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, "
                   "kritische Differenz 7 Punkte.\n"
                   "Nicht verglichen, weil ihre Reliabilität nicht gespeichert ist (Zeilen einer "
                   "älteren Sitzung): „Alt“.");
    QTest::newRow("one comparable row")
        << std::vector<Row>{vocabulary, {"Alt", 30, 50, 10, 25, 35, 0, "x"}} << 1 << 2
        << QString("Für einen Vergleich braucht es mindestens zwei Zeilen mit bekannter "
                   "Reliabilität.\n"
                   "Nicht verglichen, weil ihre Reliabilität nicht gespeichert ist (Zeilen einer "
                   "älteren Sitzung): „Alt“.");
    QTest::newRow("no spread: no bar, no comparison")
        << std::vector<Row>{vocabulary, arithmetic, {"Null", 0, 0, 0, 0, 0, 90, "x"}} << 1 << 2
        << QString("Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 5\u00a0% "
                   "(Korrektur: Bonferroni-Holm; 1 Vergleich):\n"
                   "„Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, "
                   "kritische Differenz 9 Punkte.\n"
                   "Nicht verglichen und ohne Balken, weil die Skala keine Streuung hat (SD 0): "
                   "„Null“.");
    // Three rows, three pairs: 17, 7 and 10 points, p .0001, .118 and .025. Each on its own at
    // 5 % (critical 8.77), two differ; Bonferroni-Holm tests the 17 at .05 / 3 (critical 10.71)
    // and the 10 at .05 / 2 (critical 10.02), which it does not pass.
    const Row third = {"C", 55, 50, 10, 50, 60, 90, "x"};
    QTest::newRow("three rows, no correction")
        << std::vector<Row>{vocabulary, arithmetic, third} << 1 << 0
        << QString("Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 5\u00a0% "
                   "(Korrektur: keine; 3 Vergleiche):\n"
                   "„Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, "
                   "kritische Differenz 9 Punkte.\n"
                   "„Rechnen“ (45) liegt unter „C“ (55): Unterschied 10 Punkte, kritische "
                   "Differenz 9 Punkte.");
    QTest::newRow("three rows, Bonferroni-Holm")
        << std::vector<Row>{vocabulary, arithmetic, third} << 1 << 2
        << QString("Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 5\u00a0% "
                   "(Korrektur: Bonferroni-Holm; 3 Vergleiche):\n"
                   "„Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, "
                   "kritische Differenz 11 Punkte.");
}

// The list below the picture, read from the window after choosing the probability.
void ProfileWindowTest::pairs()
{
    QFETCH(std::vector<Row>, rows);
    QFETCH(int, probability);
    QFETCH(int, correction);
    QFETCH(QString, text);

    auto&& [model, window, controls] = OpenProfile(rows, Shown::No);
    auto* alpha = window.findChild<QComboBox*>("alphasel");
    QCOMPARE(alpha->currentText(), QString("5%"));
    QCOMPARE(alpha->count(), 3);
    alpha->setCurrentIndex(probability);
    auto* corrections = window.findChild<QComboBox*>("paarkorrektursel");
    QCOMPARE(corrections->currentText(), QString("Bonferroni-Holm"));
    corrections->setCurrentIndex(correction);
    QCOMPARE(window.PairsText(), text);
    // (The text field shows the non-breaking spaces as blanks.)
    QCOMPARE(window.findChild<QPlainTextEdit*>("PaarListe")->toPlainText(),
             QString(text).replace(QChar(0xa0), QChar(' ')));
}

// Every row and pair left out is named with its true reason.
void ProfileWindowTest::reasons()
{
    RecordModel model;
    model.SetMode(TableKind::Classification);
    Fill(model, {kSixTScores[0], kSixTScores[1]});
    // A valid calculation, but bounds that cannot be read: not "SD 0".
    TabRecord cells = Cells(kSixTScores[2]);
    cells[4] = "abc";
    QVERIFY(model.AddRecord(cells, ClassificationSource{50, 50, 10, 80, 10, 0}));
    // Two rows on a scale so tiny that their difference leaves the number range.
    for (const char* name : {"Winzig A", "Winzig B"}) {
        const double score = name[7] == 'A' ? 1e300 : -1e300;
        TabRecord tiny = Cells({name, score, 0, 1e-300, score, score, 90, "x"});
        QVERIFY(model.AddRecord(tiny, ClassificationSource{score, 0, 1e-300, 90, 10, 0}));
    }
    const std::vector<ProfileRow> rows = ProfileRows(model.Records());
    QCOMPARE(rows[2].gap, ProfileGap::Unreadable);
    QCOMPARE(NoBarRemark(rows[2]), QString("kein Balken: Zahlen nicht lesbar"));
    const QString text =
        PairsText(rows, ComparePairs(rows, 5, kZTwoSided5Percent, Correction::None), 5);
    QVERIFY2(!text.contains("SD 0"), qPrintable(text));
    QVERIFY2(text.contains("weil ihre Zahlen nicht lesbar sind: „Gemeinsamkeiten finden“."),
             qPrintable(text));
    QVERIFY2(text.contains("weil ihr Unterschied den Zahlenbereich übersteigt: „Wortschatz“ und "
                           "„Winzig A“;"),
             qPrintable(text));
    QVERIFY2(text.endsWith("; „Winzig A“ und „Winzig B“."), qPrintable(text));
    QVERIFY2(text.startsWith("Bedeutsame Unterschiede"), qPrintable(text));

    // Only the pair beyond the range: not called "kein Unterschied ist bedeutsam".
    RecordModel tinyOnly;
    tinyOnly.SetMode(TableKind::Classification);
    for (const double score : {1e300, -1e300}) {
        QVERIFY(tinyOnly.AddRecord(Cells({"W", score, 0, 1e-300, score, score, 90, "x"}),
                                   ClassificationSource{score, 0, 1e-300, 90, 10, 0}));
    }
    const std::vector<ProfileRow> tinyRows = ProfileRows(tinyOnly.Records());
    const QString tinyText =
        PairsText(tinyRows, ComparePairs(tinyRows, 5, kZTwoSided5Percent, Correction::None), 5);
    QVERIFY2(!tinyText.startsWith("Kein Unterschied"), qPrintable(tinyText));
}

// A hundred rows: the list leads with the neighbouring rows and still holds every pair.
void ProfileWindowTest::longListLeadsWithNeighbours()
{
    const std::vector<ProfileRow> rows = RowsOf(Many(100));
    const PairFindings findings = ComparePairs(rows, 5, kZTwoSided5Percent, Correction::None);
    QVERIFY(static_cast<int>(findings.significant.size()) > kPairsListedPlainly);
    const QStringList lines = PairsText(rows, findings, 5).split('\n');
    QVERIFY2(lines[0].startsWith(QString::number(findings.significant.size()) +
                                 " bedeutsame Unterschiede"),
             qPrintable(lines[0]));
    QCOMPARE(lines[1], QString("Zwischen benachbarten Zeilen:"));
    const qsizetype others = lines.indexOf("Alle weiteren Paare:");
    QVERIFY(others > 2);
    // Every pair once: the two parts together.
    QCOMPARE(lines.size() - 3, static_cast<qsizetype>(findings.significant.size()));
}

// The comparison window and the profile say the same of the same pair.
void ProfileWindowTest::sameWordsAsTheComparison()
{
    const std::vector<Row> pairs[] = {
        {{"A", 62.4, 50, 10, 55, 69, 80, "x"}, {"B", 50, 50, 10, 43, 57, 80, "x"}},
        {{"A", 62, 50, 10, 58, 66, 90, "x"}, {"B", 45, 50, 10, 40, 50, 80, "x"}},
        {{"A", 130, 100, 15, 124, 136, 95, "x"}, {"B", 45, 50, 10, 40, 50, 90, "x"}},
        {{"A", 51, 50, 10, 47, 55, 99, "x"}, {"B", 50, 50, 10, 46, 54, 99, "x"}},
    };
    for (const std::vector<Row>& pair : pairs) {
        RecordModel model;
        model.SetMode(TableKind::Classification);
        Fill(model, pair);
        const ScoreComparison comparison =
            CompareRows(ComparedRowOf(model.Records(), 1), ComparedRowOf(model.Records(), 2), 1);
        const std::vector<ProfileRow> rows = ProfileRows(model.Records());
        const QString text =
            PairsText(rows, ComparePairs(rows, 5, kZTwoSided5Percent, Correction::None), 5);
        QCOMPARE(text.startsWith("Bedeutsame"), comparison.significant);
        if (comparison.significant) {
            QVERIFY2(text.contains(QString("Unterschied %1, kritische Differenz %2.")
                                       .arg(comparison.difference, comparison.critical)),
                     qPrintable(text + " / " + comparison.sentence));
        }
    }
}

// The axis of the profile is written as the main window's picture writes it: the scale's own
// decimals, not those of the rows' bounds.
void ProfileWindowTest::ticksAsTheMainWindowWritesThem()
{
    RecordModel model;
    model.SetMode(TableKind::Classification);
    TabRecord cells = Cells(kSixTScores[0]);
    cells[4] = "58.00";
    cells[5] = "66.00";
    QVERIFY(model.AddRecord(cells, ClassificationSource{62, 50, 10, 90, 10, 2}));
    const ProfileAxis axis = CommonAxis(ProfileRows(model.Records()));
    const auto ticks = AxisTickTexts(axis);
    for (int k = -2; k <= 2; ++k)
        QCOMPARE(ticks[k + 2].value(), QString::fromStdString(ScaleValueText(50, 10, k)));
    QCOMPARE(ticks[0].value(), QString("30"));
    QCOMPARE(AxisCaption(axis), QString("Testwert (M = 50, SD = 10)"));
}

// A name as long as the table allows stands whole in the report picture, which grows for it.
void ProfileWindowTest::longNamesStandWhole()
{
    const QString name = QString("Gedächtnis für Zahlenfolgen rückwärts, Teil B").left(45);
    QCOMPARE(name.size(), 45);
    const QByteArray utf8 = name.toUtf8();
    for (const int width : {680, 420, 300}) {
        const std::vector<ProfileRow> rows =
            RowsOf({{utf8.constData(), 62, 50, 10, 58, 66, 90, "durchschnittlich"}});
        const QFontMetrics metrics(ProfileFont());
        const ProfileLayout report =
            LayoutProfile(rows, CommonAxis(rows), metrics, width, LongNames::WidenPicture);
        QCOMPARE(report.lines[0].name, name);
        QVERIFY(report.width >= width);
        QVERIFY(report.lines[0].nameBox.right() < report.scale.left);
        QVERIFY(report.lines[0].remarkBox.right() < report.width);
        QCOMPARE(ProfileImage(rows, width, 1).width(), report.width);
        // On screen the name is cut to the width it has.
        const ProfileLayout screen = LayoutProfile(rows, CommonAxis(rows), metrics, width);
        QCOMPARE(screen.width, width);
        QVERIFY(metrics.horizontalAdvance(screen.lines[0].name) <= screen.lines[0].nameBox.width());
    }
}

void ProfileWindowTest::copyPutsPictureAndPairs()
{
    auto&& [model, window, controls] = OpenProfile(kSixTScores);
    QApplication::clipboard()->clear();

    QTest::mouseClick(window.findChild<QPushButton*>("BKopieren"), Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY2(data->hasFormat("image/png"), qPrintable(data->formats().join(",")));
    QVERIFY(data->hasText());
    QCOMPARE(data->text(), window.PairsText());
    QVERIFY(data->text().contains("„Mosaik-Test“"));
    QImage image;
    QVERIFY(image.loadFromData(data->data("image/png"), "PNG"));
    auto* picture = window.findChild<ProfilePicture*>("ProfilBild");
    const qreal ratio = window.devicePixelRatio() * 2;
    QCOMPARE(image.size(), QSize(picture->width(), picture->height()) * ratio);

    // Ctrl+C does the same.
    QApplication::clipboard()->clear();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat("image/png"));
}

// A paste that takes text gets it without the picture being drawn; a paste that takes the
// picture gets the same image as drawn for the report, opaque.
void ProfileWindowTest::copyDrawsThePictureWhenAsked()
{
    auto&& [model, window, controls] = OpenProfile(kSixTScores);

    const std::unique_ptr<QMimeData> data = window.ClipboardData();
    auto* profile = qobject_cast<ProfileMimeData*>(data.get());
    QVERIFY(profile != nullptr);
    QVERIFY(profile->formats().contains("image/png"));
    QVERIFY(profile->hasFormat("image/png"));
    QCOMPARE(profile->text(), window.PairsText());
    QVERIFY(!profile->pngEncoded());

    const QByteArray png = profile->data("image/png");
    QVERIFY(profile->pngEncoded());
    QCOMPARE(profile->data("image/png"), png);
    QImage image;
    QVERIFY(image.loadFromData(png, "PNG"));
    QVERIFY(!image.hasAlphaChannel());
    auto* picture = window.findChild<ProfilePicture*>("ProfilBild");
    QImage drawn = ProfileImage(picture->rows(), picture->width(), window.devicePixelRatio() * 2);
    drawn.setDevicePixelRatio(1); // a PNG keeps no pixel ratio
    QCOMPARE(image.size(), drawn.size());
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));
}

void ProfileWindowTest::refreshesOnlyWhenNeeded_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<TableStep>("step");
    QTest::addColumn<int>("refreshes");      // while the step's events are handled
    QTest::addColumn<int>("refreshesAfter"); // when a hidden window is shown afterwards

    QTest::newRow("shown: add") << true << TableStep::Add << 1 << 0;
    QTest::newRow("shown: three adds at once") << true << TableStep::ThreeAdds << 1 << 0;
    QTest::newRow("shown: delete") << true << TableStep::Delete << 1 << 0;
    QTest::newRow("shown: export") << true << TableStep::Export << 0 << 0;
    QTest::newRow("shown: restore") << true << TableStep::Restore << 1 << 0;
    QTest::newRow("shown: restore of the rows there are")
        << true << TableStep::RestoreSame << 0 << 0;
    QTest::newRow("hidden: add") << false << TableStep::Add << 0 << 1;
    QTest::newRow("hidden: three adds at once") << false << TableStep::ThreeAdds << 0 << 1;
    QTest::newRow("hidden: export") << false << TableStep::Export << 0 << 0;
    QTest::newRow("hidden: restore") << false << TableStep::Restore << 0 << 1;
}

// The window makes its picture and pairs anew once per change it shows, and only while shown;
// a hidden window catches up once when it is shown again.
void ProfileWindowTest::refreshesOnlyWhenNeeded()
{
    QFETCH(bool, shown);
    QFETCH(TableStep, step);
    QFETCH(int, refreshes);
    QFETCH(int, refreshesAfter);

    auto&& [model, window, controls] =
        OpenProfile({kSixTScores[0], kSixTScores[1], kSixTScores[2]});
    const RecordStore same = model.Records();
    RecordModel other;
    other.SetMode(TableKind::Classification);
    Fill(other, {kSixTScores[4], kSixTScores[5]});

    if (!shown)
        window.hide();
    QCoreApplication::processEvents();
    QSignalSpy spy(&window, &ProfileWindow::refreshed);

    switch (step) {
    case TableStep::Add:
        Fill(model, {kSixTScores[4]});
        break;
    case TableStep::ThreeAdds:
        Fill(model, {kSixTScores[3], kSixTScores[4], kSixTScores[5]});
        break;
    case TableStep::Delete:
        model.RemoveRecords(2, 2);
        break;
    case TableStep::Export:
        model.MarkExported();
        break;
    case TableStep::Restore:
        model.ReplaceRecords(other.Records());
        break;
    case TableStep::RestoreSame:
        model.ReplaceRecords(same);
        break;
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), refreshes);

    spy.clear();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), refreshesAfter);

    // Whatever the way, the window now shows the table and its pairs.
    const auto* picture = window.findChild<ProfilePicture*>("ProfilBild");
    QCOMPARE(picture->rows(), ProfileRows(model.Records()));
    QCOMPARE(window.PairsText(),
             PairsText(picture->rows(),
                       ComparePairs(picture->rows(), 5, kZTwoSided5Percent, Correction::Holm), 5));
}

void ProfileWindowTest::savesPdfAndPng()
{
    auto&& [model, window, controls] = OpenProfile(kSixTScores, Shown::No);
    window.resize(680, 400);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const QString png = dir.filePath("profil.png");
    QVERIFY(window.SaveTo(png));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    QVERIFY(image.width() > 600);

    const QString pdf = dir.filePath("profil.pdf");
    QVERIFY(window.SaveTo(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    const std::optional<QString> infoText = Output("pdfinfo", {pdf});
    QVERIFY(infoText);
    QVERIFY2(infoText->contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(*infoText));
    const std::optional<QString> words = Output("pdftotext", {pdf, "-"});
    QVERIFY(words);
    for (const Row& row : kSixTScores)
        QVERIFY2(words->contains(QString::fromUtf8(row.name)), row.name);
    QVERIFY(words->contains("überdurchschnittlich"));

    // A folder where the file should be: a German error, no file.
    BoxAnswerer box;
    QVERIFY(!window.SaveTo(dir.path()));
    QCOMPARE(box.count, 1);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith("Das Profil konnte nicht in die Datei"), qPrintable(box.text));
}

void ProfileWindowTest::pdfOnA4_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("strengths");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("morePages");

    QTest::newRow("6 rows") << 6 << 680 << false << false << false;
    QTest::newRow("6 rows with the analysis") << 6 << 680 << true << false << false;
    QTest::newRow("a wide window") << 6 << 1100 << true << true << false;
    QTest::newRow("40 rows with the analysis") << 40 << 680 << true << false << true;
    QTest::newRow("100 rows") << 100 << 680 << false << false << true;
}

// The PDF is on A4 pages, upright or, for a wide picture, on its side; below the picture it
// holds every line of the pairs as the window lists them and, with the analysis on, every row
// of the table and every sentence, going on to further pages rather than cutting them off.
void ProfileWindowTest::pdfOnA4()
{
    QFETCH(int, rowCount);
    QFETCH(int, windowWidth);
    QFETCH(bool, strengths);
    QFETCH(bool, landscape);
    QFETCH(bool, morePages);

    // Shown: the picture is written as wide as the window shows it.
    auto&& [model, window, controls] = OpenProfile(Many(rowCount));
    controls.on->setChecked(strengths);
    window.resize(windowWidth, 500);
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath("profil.pdf");
    QVERIFY(window.SaveTo(pdf));
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
        QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdfinfo or pdftotext (poppler-utils) is not installed");

    const std::optional<QString> info = Output("pdfinfo", {pdf});
    QVERIFY(info);
    // A4 in points, to the point (as this toolkit writes it) or to its fraction.
    const QString across = "595(\\.276)?";
    const QString down = "(842|841\\.89)";
    const QString size = landscape ? down + " x " + across : across + " x " + down;
    QVERIFY2(info->contains(QRegularExpression("Page size:\\s+" + size + " pts \\(A4\\)\n")),
             qPrintable(*info));
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)\n").match(*info);
    QVERIFY2(pages.hasMatch(), qPrintable(*info));
    QCOMPARE(pages.captured(1).toInt() > 1, morePages);

    // Lines broken at the margin or at a page's end read as one: blanks of any kind are one.
    const auto plain = [](QString text) {
        return text.replace(QChar(0xa0), QChar(' ')).simplified();
    };
    const std::optional<QString> words = Output("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(words);
    const QString text = plain(*words);
    const QStringList pairLines = window.PairsText().split('\n');
    QVERIFY(pairLines.size() > (rowCount > 6 ? 20 : 1));
    for (const QString& line : pairLines)
        QVERIFY2(text.contains(plain(line)), qPrintable(line));
    if (!strengths)
        return;
    const IpsativeTable table = window.StrengthsTable();
    QVERIFY(!table.cells.empty());
    for (const QStringList& cells : table.cells)
        QVERIFY2(text.contains(plain(cells.join(' '))), qPrintable(cells.join(' ')));
    for (const QString& line : window.StrengthsText().split('\n'))
        QVERIFY2(text.contains(plain(line)), qPrintable(line));
    // The pairs come before the table, the table before the sentences.
    QVERIFY(text.indexOf(plain(pairLines.last())) < text.indexOf(plain(table.cells[0].join(' '))));
    QVERIFY(text.indexOf(plain(table.cells.back().join(' '))) <
            text.indexOf(plain(window.StrengthsText().split('\n').first())));
}

// Opened from the table window's context menu by its shortcut, the profile follows an add, a
// delete and a restore of the table.
void ProfileWindowTest::followsTheTable()
{
    RecordModel model;
    model.SetMode(TableKind::Classification);
    Fill(model, {kSixTScores[0], kSixTScores[1]});
    TFTabelle table(model);
    table.SetMode(TableKind::Classification);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QTest::keyClick(&table, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    auto* profile = table.findChild<ProfileWindow*>("FProfil");
    QVERIFY(profile != nullptr);
    QTRY_VERIFY(profile->isVisible());
    auto* picture = profile->findChild<ProfilePicture*>("ProfilBild");
    QCOMPARE(picture->rows().size(), 2U);
    QVERIFY(picture->accessibleDescription().contains(
        "Wortschatz: Testwert 62, Konfidenzintervall 58 bis 66 (PR 79 bis 95), "
        "durchschnittlich - überdurchschnittlich"));

    Fill(model, {kSixTScores[4]});
    QTRY_COMPARE(picture->rows().size(), 3U);
    QVERIFY(picture->accessibleDescription().contains("Mosaik-Test"));
    QVERIFY(profile->PairsText().contains("„Mosaik-Test“"));

    model.RemoveRecords(1, 1);
    QTRY_COMPARE(picture->rows().size(), 2U);
    QVERIFY(!picture->accessibleDescription().contains("Wortschatz"));
    QCOMPARE(picture->rows().front().name, QString("Rechnen"));

    table.RestoreRecords(RecordStore());
    QTRY_COMPARE(picture->rows().size(), 0U);

    // The context menu names it.
    bool named = false;
    for (QAction* action : table.findChild<QTableView*>("STabelle")->actions())
        named = named || action->text() == QString("&Profil anzeigen …");
    QVERIFY(named);
}

// Before the box is checked, and after it is unchecked again, the window shows, copies and
// draws what it always did: no table, no HTML on the clipboard, the picture without marks.
void ProfileWindowTest::strengthsOffLeavesTheWindowAsItWas()
{
    auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire);
    QVERIFY(controls.found());
    QVERIFY(!controls.on->isChecked());
    QVERIFY(!controls.part->isVisible());
    QVERIFY(!controls.correction->isEnabled());
    QCOMPARE(controls.correction->count(), 3);
    QCOMPARE(controls.correction->itemText(0), QString("keine"));
    QCOMPARE(controls.correction->itemText(1), QString("Bonferroni"));
    QCOMPARE(controls.correction->currentText(), QString("Bonferroni-Holm"));
    auto* picture = window.findChild<ProfilePicture*>("ProfilBild");
    const int heightBefore = window.height();

    for (const bool toggledOnce : {false, true}) {
        if (toggledOnce) {
            controls.on->click();
            QVERIFY(controls.part->isVisible());
            QVERIFY(picture->marks().shown);
            QVERIFY(window.height() > heightBefore);
            controls.on->click();
        }
        QVERIFY(!controls.part->isVisible());
        QCOMPARE(window.height(), heightBefore);
        QCOMPARE(picture->marks(), ProfileMarks());
        QVERIFY(window.StrengthsText().isEmpty());
        const std::unique_ptr<QMimeData> data = window.ClipboardData();
        QCOMPARE(data->text(), window.PairsText());
        QVERIFY(!data->hasHtml());
        QImage drawn =
            ProfileImage(picture->rows(), picture->width(), window.devicePixelRatio() * 2);
        drawn.setDevicePixelRatio(1);
        QImage pasted;
        QVERIFY(pasted.loadFromData(data->data("image/png"), "PNG"));
        QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32),
                 drawn.convertToFormat(QImage::Format_RGB32));
    }
}

void ProfileWindowTest::strengthsAndWeaknesses_data()
{
    QTest::addColumn<int>("correction"); // index into "keine", "Bonferroni", "Bonferroni-Holm"
    QTest::addColumn<QStringList>("critical");

    // The SEs in points are 2.831, 3.023, 3.204 and 3.843; the levels z 1.96 for all without
    // correction, 2.4977 for all with Bonferroni, and with Holm by rank of p (rows 1, 4, 3, 2):
    // 2.4977, 2.3940, 2.2414, 1.96.
    QTest::newRow("keine") << 0 << QStringList{"5.5", "5.9", "6.3", "7.5"};
    QTest::newRow("Bonferroni") << 1 << QStringList{"7.1", "7.6", "8.0", "9.6"};
    QTest::newRow("Bonferroni-Holm") << 2 << QStringList{"7.1", "5.9", "7.2", "9.2"};
}

// The window driven as a user does: the analysis switched on, the questionnaire's row taken
// out, the correction chosen, the table copied.
void ProfileWindowTest::strengthsAndWeaknesses()
{
    QFETCH(int, correction);
    QFETCH(QStringList, critical);

    auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire);
    QVERIFY(controls.found());
    auto* picture = window.findChild<ProfilePicture*>("ProfilBild");

    QTest::mouseClick(controls.on, Qt::LeftButton);
    QVERIFY(controls.on->isChecked());
    QVERIFY(controls.correction->isEnabled());
    QVERIFY(controls.part->isVisible());
    // Every row of the profile to choose from, all chosen; with the questionnaire in, the
    // scales differ and the table counts in z units.
    QCOMPARE(controls.rows->count(), 5);
    for (int i = 0; i < controls.rows->count(); ++i)
        QCOMPARE(controls.rows->item(i)->checkState(), Qt::Checked);
    QCOMPARE(controls.rows->item(4)->text(), QString("Fragebogen Angst"));
    QCOMPARE(controls.table->rowCount(), 5);
    QVERIFY(controls.table->horizontalHeaderItem(2)->text().contains("z-Einheiten"));

    controls.rows->item(4)->setCheckState(Qt::Unchecked);
    controls.correction->setCurrentIndex(correction);
    QCOMPARE(controls.table->rowCount(), 4);
    QVERIFY(controls.table->horizontalHeaderItem(2)->text().contains("Punkte"));
    QCOMPARE(controls.column(0),
             QStringList({"Wortschatz", "Allgemeines Wissen", "Rechnen", "Zahlen nachsprechen"}));
    QCOMPARE(controls.column(2), QStringList({"+25.5", "+14.5", "-15.5", "-24.5"}));
    QCOMPARE(controls.column(3), critical);
    QCOMPARE(controls.column(5), QStringList({"relative Stärke", "relative Stärke",
                                              "relative Schwäche", "relative Schwäche"}));

    const QString sentences = window.StrengthsText();
    QCOMPARE(controls.text->toPlainText(), QString(sentences).replace(QChar(0xa0), ' '));
    QVERIFY2(sentences.startsWith("Stärken und Schwächen gegenüber dem eigenen Mittelwert (92.5) "
                                  "bei einer Irrtumswahrscheinlichkeit von 5\u00a0% (Korrektur: " +
                                  controls.correction->currentText() + "):"),
             qPrintable(sentences));
    QVERIFY2(sentences.contains(
                 "„Zahlen nachsprechen“ (68) ist eine relative Schwäche: 24.5 Punkte unter "
                 "dem eigenen Mittelwert, kritische Abweichung " +
                 critical[3] + " Punkte."),
             qPrintable(sentences));
    QVERIFY2(sentences.endsWith("Nicht einbezogen, weil abgewählt: „Fragebogen Angst“."),
             qPrintable(sentences));

    // The picture: the mean (92.5, half an SD below 100) as a line, a mark at each row found.
    const ProfileMarks& marks = picture->marks();
    QVERIFY(marks.shown);
    QCOMPARE(marks.directions, std::vector<int>({1, 1, -1, -1, 0}));
    QVERIFY(std::abs(marks.personMean - -0.5) < 1e-12);
    QCOMPARE(marks.legend, QString("eigener Mittelwert (92.5)"));
    const ProfileLayout layout = picture->currentLayout();
    QVERIFY(layout.meanX.has_value());
    QCOMPARE(*layout.meanX, layout.scale.xAt(-0.5));
    QCOMPARE(layout.lines[2].mark, -1);
    QVERIFY(layout.lines[2].markBox.left() > layout.scale.right());
    QVERIFY(layout.lines[2].markBox.right() < layout.lines[2].remarkBox.left());
    QVERIFY(picture->accessibleDescription().contains("Wortschatz: Testwert 118"));
    QVERIFY(picture->accessibleDescription().contains("überdurchschnittlich, Stärke"));

    // Copied: the pairs, the table as tab-separated lines and as HTML, the sentences; the
    // picture waits for a paste that asks for it.
    QApplication::clipboard()->clear();
    QTest::mouseClick(window.findChild<QPushButton*>("BKopieren"), Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    const QString text = data->text();
    QVERIFY2(text.startsWith(window.PairsText() + "\n\nName\tTestwert\t"), qPrintable(text));
    QVERIFY2(
        text.contains("\nWortschatz\t118\t+25.5\t" + critical[0] + "\t< .001\trelative Stärke\n"),
        qPrintable(text));
    QVERIFY2(text.contains("\nZahlen nachsprechen\t68\t-24.5\t" + critical[3] +
                           "\t< .001\trelative Schwäche\n\n"),
             qPrintable(text));
    QVERIFY(!text.contains("Fragebogen Angst\t"));
    QVERIFY(text.endsWith(sentences));
    QVERIFY(data->hasHtml());
    const QString html = QString::fromUtf8(data->data("text/html"));
    QVERIFY2(html.contains("<tr><td>Rechnen</td><td>77</td><td>-15.5</td><td>" + critical[2] +
                           "</td><td>&lt; .001</td><td>relative Schwäche</td></tr>"),
             qPrintable(html));
    QVERIFY2(html.contains("<th>Abweichung vom eigenen Mittelwert (Punkte)</th>"),
             qPrintable(html));
    QVERIFY2(html.contains("<br>\n„Wortschatz“ (118) ist eine relative Stärke"), qPrintable(html));
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    auto* profile = qobject_cast<const ProfileMimeData*>(data);
    QVERIFY(profile != nullptr);
    QVERIFY(!profile->pngEncoded());
    QImage pasted;
    QVERIFY(pasted.loadFromData(data->data("image/png"), "PNG"));
    QImage drawn =
        ProfileImage(picture->rows(), picture->width(), window.devicePixelRatio() * 2, marks);
    drawn.setDevicePixelRatio(1);
    QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));
    // The marks are drawn: the picture differs from the one without them.
    QVERIFY(drawn.convertToFormat(QImage::Format_RGB32) !=
            ProfileImage(picture->rows(), picture->width(), window.devicePixelRatio() * 2)
                .convertToFormat(QImage::Format_RGB32));
}

// A row taken out stays out while rows before it are deleted and rows are added after it; a
// new row is chosen.
void ProfileWindowTest::rowChoiceStaysWithItsRow()
{
    auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire);
    controls.on->setChecked(true);
    controls.rows->item(4)->setCheckState(Qt::Unchecked);
    QVERIFY(window.StrengthsText().contains("abgewählt: „Fragebogen Angst“"));

    model.RemoveRecords(1, 1);
    Fill(model, {kSixTScores[1]});
    QTRY_COMPARE(controls.rows->item(0)->text(), QString("Allgemeines Wissen"));
    QCOMPARE(controls.rows->count(), 5);
    QCOMPARE(controls.rows->item(3)->text(), QString("Fragebogen Angst"));
    QCOMPARE(controls.rows->item(3)->checkState(), Qt::Unchecked);
    QCOMPARE(controls.rows->item(4)->text(), QString("Rechnen"));
    QCOMPARE(controls.rows->item(4)->checkState(), Qt::Checked);
    QVERIFY(window.StrengthsText().contains("abgewählt: „Fragebogen Angst“."));
    // Three IQ rows and a T row: z units again.
    QVERIFY(controls.table->horizontalHeaderItem(2)->text().contains("z-Einheiten"));
    QCOMPARE(controls.table->rowCount(), 4);

    // Chosen again, it takes part.
    controls.rows->item(3)->setCheckState(Qt::Checked);
    QCOMPARE(controls.table->rowCount(), 5);
    QVERIFY(!window.StrengthsText().contains("abgewählt"));
}

// Fewer than three rows taking part: said so, with the reasons of the rows left out; the
// picture has no marks, the copy no table rows.
void ProfileWindowTest::strengthsNeedThreeRows()
{
    auto&& [model, window, controls] =
        OpenProfile({kSixTScores[0], kSixTScores[1], {"Alt", 30, 50, 10, 25, 35, 0, "x"}});
    controls.on->setChecked(true);
    const QString text = window.StrengthsText();
    QVERIFY2(text.startsWith("Für Stärken und Schwächen braucht es mindestens drei einbezogene "
                             "Zeilen mit bekannter Reliabilität; es sind 2."),
             qPrintable(text));
    QVERIFY2(text.contains("Reliabilität nicht gespeichert ist (Zeilen einer älteren Sitzung): "
                           "„Alt“."),
             qPrintable(text));
    QCOMPARE(controls.table->rowCount(), 0);
    QVERIFY(!window.findChild<ProfilePicture*>("ProfilBild")->marks().shown);
    const std::unique_ptr<QMimeData> data = window.ClipboardData();
    QVERIFY(data->text().endsWith("\n\n" + text));
}

// With the analysis on, a change to the table made while the window is hidden reaches the
// analysis once the window is shown again, and one change makes one refresh.
void ProfileWindowTest::strengthsFollowTheTableWhenShown()
{
    auto&& [model, window, controls] =
        OpenProfile({kIqAndQuestionnaire[0], kIqAndQuestionnaire[1], kIqAndQuestionnaire[2]});
    controls.on->setChecked(true);
    QCOMPARE(controls.table->rowCount(), 3);
    window.hide();
    QSignalSpy spy(&window, &ProfileWindow::refreshed);

    Fill(model, {kIqAndQuestionnaire[3]});
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(controls.table->rowCount(), 3);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(controls.table->rowCount(), 4);
    QCOMPARE(controls.rows->count(), 4);
    QCOMPARE(controls.column(2), QStringList({"+25.5", "+14.5", "-15.5", "-24.5"}));
}

// The PDF holds the marks' words, the table and the sentences below the picture; the PNG is the
// picture with its marks.
void ProfileWindowTest::strengthsInThePdfAndPng()
{
    auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire, Shown::No);
    window.resize(680, 400);
    controls.on->setChecked(true);
    controls.rows->item(4)->setCheckState(Qt::Unchecked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const QString png = dir.filePath("profil.png");
    QVERIFY(window.SaveTo(png));
    QImage image;
    QVERIFY(image.load(png, "PNG"));
    const auto* picture = window.findChild<ProfilePicture*>("ProfilBild");
    QCOMPARE(image.height(),
             2 * ProfileHeight(static_cast<int>(picture->rows().size()), ProfileFont(), true));

    const QString pdf = dir.filePath("profil.pdf");
    QVERIFY(window.SaveTo(pdf));
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const std::optional<QString> words = Output("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(words);
    for (const char* expected :
         {"Stärke", "Schwäche", "eigener Mittelwert (92.5)", "+25.5", "ist eine relative Schwäche",
          "Nicht einbezogen, weil abgewählt"}) {
        QVERIFY2(words->contains(QString::fromUtf8(expected)), expected);
    }
    // The header's words, its lines broken (at blanks or hyphens) where the page is narrow.
    for (const QString& head : window.StrengthsTable().header) {
        for (const QString& word : head.split(QRegularExpression("[ -]")))
            QVERIFY2(words->contains(word), qPrintable(word));
    }

    // The table's header is set in bold, which the picture alone never is.
    const auto boldFonts = [](const QString& file) {
        const std::optional<QString> fonts = Output("pdffonts", {file});
        return fonts ? static_cast<int>(fonts->count(QStringLiteral("Bold"))) : -1;
    };
    QVERIFY(boldFonts(pdf) > 0);
    controls.on->setChecked(false);
    QVERIFY(window.SaveTo(pdf));
    QCOMPARE(boldFonts(pdf), 0);
}

void ProfileWindowTest::marksHaveTheirOwnColumn_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("personMean");
    QTest::addColumn<bool>("lineDrawn");

    QTest::newRow("window width") << 680 << -0.5 << true;
    QTest::newRow("narrow: ranks") << 420 << 0.25 << true;
    QTest::newRow("narrower than the columns") << 300 << 0.0 << true;
    QTest::newRow("mean beyond the scale") << 680 << 3.5 << false;
}

// With marks, each line keeps name, scale, mark and remark apart, the legend stands inside the
// picture below the caption, and the mean's line is on the scale or not drawn.
void ProfileWindowTest::marksHaveTheirOwnColumn()
{
    QFETCH(int, width);
    QFETCH(double, personMean);
    QFETCH(bool, lineDrawn);

    const std::vector<ProfileRow> rows = RowsOf(kSixTScores);
    ProfileMarks marks;
    marks.shown = true;
    marks.personMean = personMean;
    marks.legend = "eigener Mittelwert (53.5)";
    marks.directions = {1, 0, 0, -1, 1, 0};
    const QFontMetrics metrics(ProfileFont());
    const ProfileLayout layout =
        LayoutProfile(rows, CommonAxis(rows), metrics, width, LongNames::WidenPicture, marks);
    QCOMPARE(layout.height, ProfileHeight(6, ProfileFont(), true));
    QCOMPARE(layout.height, ProfileHeight(6, ProfileFont()) + metrics.height() + 2);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const ProfileLayout::Line& line = layout.lines[i];
        QCOMPARE(line.mark, marks.directions[i]);
        QVERIFY(line.nameBox.right() < layout.scale.left - kIntervalArrowRoom);
        QVERIFY(line.markBox.left() > layout.scale.right() + kIntervalArrowRoom);
        QVERIFY(line.markBox.right() < line.remarkBox.left());
        QVERIFY(line.markBox.width() > metrics.horizontalAdvance("Schwäche") + 8);
        QVERIFY(line.remarkBox.right() < layout.width);
    }
    QVERIFY(layout.legendBox.top() > layout.captionBox.bottom());
    QVERIFY(layout.legendBox.bottom() < layout.height);
    QCOMPARE(layout.legend, marks.legend);
    QCOMPARE(layout.meanX.has_value(), lineDrawn);
    if (lineDrawn)
        QCOMPARE(*layout.meanX, layout.scale.xAt(personMean));

    // Without marks the layout is the one it always was.
    const ProfileLayout plain = LayoutProfile(rows, CommonAxis(rows), metrics, width);
    QCOMPARE(LayoutProfile(rows, CommonAxis(rows), metrics, width, LongNames::Elide, {}).scale.left,
             plain.scale.left);
    QVERIFY(!plain.meanX && plain.legend.isEmpty() && plain.lines[0].markBox.isNull());
}

void ProfileWindowTest::fitsTheScreen_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("openerTop"); // the top of the window it is opened from; -1: none
    QTest::addColumn<int>("added");     // rows added once the analysis is on

    // With the analysis on, the windows of 12 rows and more need more than the offscreen
    // screen's 800 x 800 pixels; on the small screen of 800 x 600 (CMakeLists.txt) all of them.
    QTest::newRow("6 rows") << 6 << -1 << 0;
    QTest::newRow("12 rows") << 12 << -1 << 0;
    QTest::newRow("40 rows") << 40 << -1 << 0;
    QTest::newRow("opened from a window near the bottom") << 10 << 450 << 0;
    QTest::newRow("34 rows added while open") << 6 << -1 << 34;
}

// The window opens inside the screen's available area and stays inside when the analysis and
// rows are added: the picture keeps room for all of its lines up to twelve, legend included,
// and the part below scrolls, whole and unsqueezed.
void ProfileWindowTest::fitsTheScreen()
{
    QFETCH(int, rowCount);
    QFETCH(int, openerTop);
    QFETCH(int, added);

    QWidget opener; // before the profile: it outlives it
    if (openerTop >= 0) {
        opener.setGeometry(250, openerTop, 500, 300);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
    }
    auto&& [model, window, controls] =
        OpenProfile(Many(rowCount), Shown::Yes, openerTop >= 0 ? &opener : nullptr);
    QVERIFY2(Inside(window), qPrintable(Placement(window)));
    if (openerTop >= 0) {
        // Over the window it came from, as far as the screen allows.
        QVERIFY(window.frameGeometry().intersects(opener.frameGeometry()));
    }

    controls.on->click();
    QCoreApplication::processEvents();
    QVERIFY2(Inside(window), qPrintable(Placement(window)));
    if (added > 0) {
        Fill(model, Many(added));
        QTRY_COMPARE(controls.rows->count(), rowCount + added);
        QCoreApplication::processEvents();
        QVERIFY2(Inside(window), qPrintable(Placement(window)));
    }

    const int lines = std::min(rowCount + added, ProfileScroll::kLinesAsked);
    const auto* picture = window.findChild<QScrollArea*>("ProfilScroll");
    QVERIFY(picture->viewport()->height() >= ProfileHeight(lines, ProfileFont(), true));
    if (rowCount + added <= ProfileScroll::kLinesAsked)
        QCOMPARE(picture->verticalScrollBar()->maximum(), 0);
    const auto* lower = window.findChild<QScrollArea*>("UnterScroll");
    QCOMPARE(lower->viewport()->height() + lower->verticalScrollBar()->maximum(),
             lower->widget()->height());
    // While the part below scrolls, the picture takes no more than it asks for.
    if (lower->verticalScrollBar()->maximum() > 0)
        QCOMPARE(picture->height(), picture->sizeHint().height());
    QVERIFY(controls.part->height() >= controls.part->sizeHint().height());
}

void ProfileWindowTest::remembersAcrossStarts_data()
{
    QTest::addColumn<QRect>("left"); // where the first window was when it was closed
    QTest::addColumn<bool>("strengths");
    QTest::addColumn<bool>("onScreen");

    QTest::newRow("analysis on") << QRect(40, 30, 620, 480) << true << true;
    QTest::newRow("analysis off, smaller") << QRect(100, 80, 600, 380) << false << true;
    QTest::newRow("off every screen") << QRect(3000, 2000, 620, 480) << true << false;
}

// Closed at one place and size with the analysis on or off, the window opens the next time as
// it was left (moved inside the screen when that place is on none); the box's state is written
// as soon as it is switched, into a folder and file for the user alone.
void ProfileWindowTest::remembersAcrossStarts()
{
    QFETCH(QRect, left);
    QFETCH(bool, strengths);
    QFETCH(bool, onScreen);

    const QString folder = config_->filePath("mirelo");
    {
        auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire);
        if (strengths) {
            controls.on->click();
            UserSettings written(folder);
            written.Load();
            QCOMPARE(written.Bool("profile/strengths"), true);
        }
        window.setGeometry(left);
        QCoreApplication::processEvents();
        QCOMPARE(window.geometry(), left);
        window.close();
    }
    QCOMPARE(ModeOf(folder), mode_t(0700));
    QCOMPARE(ModeOf(folder + "/einstellungen.json"), mode_t(0600));

    auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire, Shown::No);
    QCOMPARE(controls.on->isChecked(), strengths);
    QCOMPARE(controls.correction->isEnabled(), strengths);
    QCOMPARE(window.StrengthsText().isEmpty(), !strengths);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(controls.part->isVisible(), strengths);
    QCOMPARE(window.size(), left.size());
    if (onScreen)
        QCOMPARE(window.geometry(), left);
    QVERIFY2(Inside(window), qPrintable(Placement(window)));
    if (strengths) {
        // Switched off, the window gives back what the analysis adds, not more.
        controls.on->click();
        QVERIFY(window.height() < left.height());
        QVERIFY(window.height() >= window.minimumHeight());
    }
}

void ProfileWindowTest::brokenSettingsAreNone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no JSON") << "file" << QByteArray("profile/strengths = ja\n\x01\xff");
    QTest::newRow("cut short") << "file"
                               << QByteArray(R"({"format": "mirelo-einstellungen", "vers)");
    QTest::newRow("a folder in its place") << "folder" << QByteArray();
}

// A settings file that cannot be read is no settings: the window opens as the first time, the
// file stays as it is until the window writes its own, and one that cannot be written costs
// nothing but the memory.
void ProfileWindowTest::brokenSettingsAreNone()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);

    const QString folder = config_->filePath("mirelo");
    const QString path = folder + "/einstellungen.json";
    QVERIFY(QDir().mkpath(folder));
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    {
        auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire);
        QVERIFY(!controls.on->isChecked());
        QCOMPARE(window.width(), 680);
        QVERIFY2(Inside(window), qPrintable(Placement(window)));
        if (kind == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
        }
        window.close();
    }
    UserSettings written(folder);
    written.Load();
    QCOMPARE(written.IsEmpty(), kind == "folder");
    QCOMPARE(written.Bool("profile/strengths", true), kind == "folder");
}

// Every labelled control and every button of the window has an access key of its own, and
// Alt with that letter reaches it: the focus goes to a label's control, a button is pressed.
void ProfileWindowTest::accessKeys()
{
    auto&& [model, window, controls] = OpenProfile(kIqAndQuestionnaire, Shown::No);
    controls.on->setChecked(true); // every control shown and enabled
    QVERIFY(ShowActive(window));
    QApplication::clipboard()->clear();
    FileDialogAnswerer cancel(std::nullopt); // "Speichern unter …" asks for a name: cancelled

    QMap<QString, QWidget*> keys; // the key as text, its control
    const auto take = [&keys](QWidget* control, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        QVERIFY2(!key.isEmpty(), qPrintable(control->objectName() + " has no access key"));
        const QString name = key.toString();
        const QWidget* before = keys.value(name);
        QVERIFY2(before == nullptr,
                 qPrintable(name + " for " + control->objectName() + " and " +
                            (before != nullptr ? before->objectName() : QString())));
        keys.insert(name, control);
    };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->buddy() != nullptr)
            take(label, label->text());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // The toolkit's own parts (a table's corner button) have no name and no text.
        if (button->isVisible() && !button->objectName().isEmpty() &&
            !button->objectName().startsWith("qt_"))
            take(button, button->text());
    }
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (box->isVisible() && box->isCheckable())
            take(box, box->title());
    }
    QVERIFY(keys.size() >= 8);

    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const QKeySequence key = QKeySequence::fromString(it.key());
        QWidget* control = it.value();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            window.setFocus();
            QTest::keySequence(&window, key);
            QVERIFY2(label->buddy()->hasFocus(), qPrintable(it.key() + " misses its control"));
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(control);
        QVERIFY(button != nullptr);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::keySequence(&window, key);
        QTRY_COMPARE(clicked.count(), 1);
        // Back as before: the window shown again, the analysis on.
        if (!window.isVisible())
            QVERIFY(ShowActive(window));
        controls.on->setChecked(true);
    }
    QCOMPARE(cancel.Asked(), 1);
    QVERIFY(QApplication::clipboard()->mimeData()->hasText());
}

QTEST_MAIN(ProfileWindowTest)
#include "profilewindow_test.moc"
