// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/report/wording.h"

#include "calc/numbers.h"
#include "records/report/reportsentences.h"
#include "records/textrule.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirelo
{

namespace
{

const QChar kNoBreakSpace(0x00A0);

// The digits before the point of |value| (0 below 1).
int IntegerDigits(double value)
{
    long double x = std::fabs(static_cast<long double>(value));
    int digits = 0;
    // Counts divisions by 10 until the value drops below 1: 12.4, 1.24, 0.124 gives 2. The largest
    // double has 309 digits before the point, so the limit of 400 matters only for infinity, which
    // would never drop below 1. NaN fails the comparison at once and gives 0.
    while (x >= 1 && digits < 400) {
        x /= 10;
        ++digits;
    }
    return digits;
}

// The value a shown number text stands for.
long double ReadBack(const QString& text)
{
    // A text that cannot be read becomes NaN, which Sign() turns into 0, so it counts as a tie and
    // not as lying on either side.
    const std::optional<double> value = ReadDecimal(text.toStdString());
    return value ? *value : std::numeric_limits<long double>::quiet_NaN();
}

} // namespace

QString Quoted(const QString& text)
{
    return QStringLiteral("„") + CellText(text) + QStringLiteral("“");
}

// The spaces are replaced before Quoted adds the marks, and Quoted sends the text through CellText
// a second time. This works only as long as CellText leaves no-break spaces alone.
QString QuotedUnbroken(const QString& text)
{
    QString kept = CellText(text);
    kept.replace(u' ', QChar(0x00A0));
    return Quoted(kept);
}

// A name made up of nothing but spaces counts as missing. The trimmed copy serves only this test;
// a real name keeps its outer spaces.
QString RowName(const QString& name, int number)
{
    const QString line = CellText(name);
    if (line.trimmed().isEmpty())
        return QStringLiteral("Zeile %1").arg(number);
    return line;
}

// The fallback "Zeile 3" stays without quotes, since it describes the row and is not a name
// someone entered.
QString QuotedRowName(const QString& name, int number)
{
    const QString line = CellText(name);
    if (line.trimmed().isEmpty())
        return QStringLiteral("Zeile %1").arg(number);
    return Quoted(line);
}

QString CellText(const QString& cell)
{
    QString line = SingleLineText(cell);
    // Drops the Unicode embedding, override and isolate controls. One left open in a name would
    // change the reading order of whatever follows it in the same sentence.
    line.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    });
    return line;
}

// Puts no-break spaces around comparison signs, before "%" and after "PR", so that a line never
// ends inside such a group. The result differs from the plain sentence in characters nobody sees,
// so it suits display and not comparison or reading back.
QString KeptTogether(const QString& sentence)
{
    static const QRegularExpression around(QStringLiteral(" ([=<>≤≥±]) "));
    static const QRegularExpression before(QStringLiteral("(\\d) %"));
    static const QRegularExpression after(QStringLiteral("\\bPR (?=[<>\\d])"));
    // Finds a sign, point or comma that leads a number: the point in ".90" matches, the one in
    // "0.90" does not, because a digit stands before it. The word joiner inserted there keeps a
    // line from breaking between the mark and its digits.
    static const QRegularExpression leading(QStringLiteral("(^|[^\\d])([.,\\-−])(?=\\d)"));
    QString kept = sentence;
    kept.replace(around, QStringLiteral("\u00A0\\1\u00A0"));
    kept.replace(before, QStringLiteral("\\1\u00A0%"));
    kept.replace(after, QStringLiteral("PR\u00A0"));
    kept.replace(leading, QStringLiteral("\\1\\2\u2060"));
    return kept;
}

QString PercentText(int percent)
{
    return QString::number(percent) + kNoBreakSpace + QLatin1Char('%');
}

namespace
{

// NaN fails both comparisons and so gives 0, the same as a tie.
int Sign(long double difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// 0.0497 -> ".0497": a p as reports write it.
QString WithoutLeadingZero(QString text)
{
    // Only a text beginning with "0." changes; "1.000" keeps its digit. PText reads the shortened
    // form back through ReadBack, so ReadDecimal has to accept a text like ".0497".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

} // namespace

QString ProbabilityPercentText(double probability, int confidencePercent, bool significant)
{
    if (!std::isfinite(probability))
        return {};
    const double percent = 100.0 * probability;
    const auto text = [percent](int decimals) {
        return QString::fromStdString(
            FormatFixed(percent, kShownSignificantDigits, decimals).value_or(std::string()));
    };
    // Significant means above the confidence, hence the 1. For 0.95004 against 95, significant,
    // "95.0" and "95.00" both read as a tie, which would mislead, so the result is "95.004".
    const int decimals = DecimalsThatAgree(
        1, std::max(1, CarriedDecimals(percent, kMostShownDecimals)), 1, significant,
        TieReading::Misleads, [&](int d) { return Sign(ReadBack(text(d)) - confidencePercent); });
    return text(decimals) + kNoBreakSpace + QLatin1Char('%');
}

QString PText(double p, int alphaPercent, bool significant)
{
    if (!std::isfinite(p))
        return {};
    // Divided as a double and widened only then, because ReadBack also widens a double. A level
    // divided in long double would differ slightly from the double 0.05, and ".050" would no
    // longer count as a tie.
    const long double level = alphaPercent / 100.0;
    const auto text = [p](int decimals) {
        return WithoutLeadingZero(QString::fromStdString(
            FormatFixed(p, kShownSignificantDigits, decimals).value_or(std::string())));
    };
    // The short form is used only where it tells the verdict. A p this small that is not
    // significant goes on to be printed in digits, since "< .001" would read as significant.
    if (p < 0.001 && 0.001L <= level && significant)
        return QStringLiteral("< .001");
    // For a p, significant means below the level, hence the -1. With p = 0.0497 at 5 %, ".050"
    // reads as a tie with the level, so a fourth decimal is added and ".0497" is returned.
    const int decimals = DecimalsThatAgree(3, std::max(3, CarriedDecimals(p, kMostShownDecimals)),
                                           -1, significant, TieReading::Misleads,
                                           [&](int d) { return Sign(ReadBack(text(d)) - level); });
    return text(decimals);
}

// Tries one decimal more at a time and returns the first count at which the printed number stands
// where the verdict says. `side` gives that position as -1, 0 or 1, and `beyond` is the value that
// means significant. If no count up to `most` agrees, `most` is returned all the same, so callers
// get a number but no guarantee.
int DecimalsThatAgree(int fewest, int most, int beyond, bool significant, TieReading tie,
                      const std::function<int(int decimals)>& side)
{
    most = std::max(most, fewest);
    for (int decimals = fewest;; ++decimals) {
        const int stands = side(decimals);
        // A significant result never accepts a tie. One that is not significant accepts it only
        // under TieReading::NotBeyond, where equal numbers read as "not exceeded".
        const bool agrees =
            significant ? stands == beyond
                        : stands == -beyond || (stands == 0 && tie == TieReading::NotBeyond);
        if (agrees || decimals >= most)
            return decimals;
    }
}

QString CorrectionName(Correction correction)
{
    for (const CorrectionChoice& choice : kCorrections) {
        if (choice.correction == correction)
            return QString::fromUtf8(choice.text);
    }
    // A correction that kCorrections does not list gets an empty name.
    return {};
}

QString ErrorProbabilityNote(int percent)
{
    return QStringLiteral("Irrtumswahrscheinlichkeit ") + PercentText(percent);
}

QString Judgement(bool significant)
{
    return significant ? QStringLiteral("bedeutsam") : QStringLiteral("nicht bedeutsam");
}

QString ReliabilityWords(int hundredths)
{
    return QString::fromStdString(ReliabilityText(hundredths));
}

QString ScaleWords(const QString& mean, const QString& sd)
{
    return QStringLiteral("M = %1, SD = %2").arg(CellText(mean), CellText(sd));
}

QString PercentileRankWords(double lower, double upper, double mean, double sd,
                            const QString& joiner)
{
    const std::optional<std::string> text =
        PercentileRankRangeText(lower, upper, mean, sd, joiner.toStdString());
    return text ? QString::fromStdString(*text) : QString();
}

// Counts the digits straight after the first point: "62.40" gives 2, "62" gives 0. Only "." counts
// as the decimal sign, and trailing zeros count because the reader sees them.
int DecimalsOfText(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype end = point + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return static_cast<int>(end - point - 1);
}

// The singular depends on the printed text, not on the value: "1" takes "Punkt", while "1.0" takes
// "Punkte".
QString Amount(const QString& number, DifferenceUnits units)
{
    if (units == DifferenceUnits::ZUnits)
        return number + QStringLiteral(" z-Einheiten");
    return number +
           (number == QLatin1String("1") ? QStringLiteral(" Punkt") : QStringLiteral(" Punkte"));
}

QString Counted(qsizetype count, const QString& singular, const QString& plural)
{
    return QString::number(count) + u'\u00A0' + (count == 1 ? singular : plural);
}

// Limits the decimals to those the significant digits still cover once the integer digits are
// taken off. The inner max keeps the upper bound from going negative for very large values, as
// std::clamp needs bounds in order.
int CarriedDecimals(double value, int decimals)
{
    const int carried = std::max(0, kShownSignificantDigits - IntegerDigits(value));
    return std::clamp(decimals, 0, std::min(carried, kMostShownDecimals));
}

QString ShownNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    return QString::fromStdString(
        FormatFixed(value, kShownSignificantDigits, CarriedDecimals(value, decimals))
            .value_or(std::string()));
}

// Uses the shortest text while it is short enough; its length includes sign and point. Otherwise
// 15 significant digits are written, as many as a double reliably holds, so a leftover of binary
// arithmetic such as 0.30000000000000004 comes out as 0.3.
QString ShownScaleNumber(double value)
{
    const std::string shortest = ShortestNumberText(value);
    if (static_cast<int>(shortest.size()) <= kMostShortestDigits)
        return QString::fromStdString(shortest);
    return QString::number(value, 'G', 15);
}

ShownDifference ShowDifference(double difference, double critical, bool significant,
                               DifferenceUnits units, int fewestDecimals)
{
    const double size = std::fabs(difference);
    // Every decimal both numbers still carry may be needed; no more.
    const int most = std::min(CarriedDecimals(size, kMostShownDecimals),
                              CarriedDecimals(critical, kMostShownDecimals));
    // The wish for decimals gives way to what both numbers can carry, so a score typed with many
    // decimals does not bring out meaningless digits.
    const int fewest = std::clamp(fewestDecimals, 0, std::max(most, 0));
    // With 12.4 against 12.396, significant, one decimal prints "12.4" twice and two print "12.40"
    // twice; three give "12.400" against "12.396", which shows the verdict. Had the result not
    // been significant, equal texts would have been accepted.
    const int decimals = DecimalsThatAgree(
        fewest, std::max(most, 0), 1, significant, TieReading::NotBeyond, [&](int d) {
            // Compares the numbers as printed, not as computed, because rounding can make two
            // different values look the same.
            return Sign(ReadBack(ShownNumber(size, d)) - ReadBack(ShownNumber(critical, d)));
        });
    return ShownDifference{Amount(ShownNumber(size, decimals), units),
                           Amount(ShownNumber(critical, decimals), units), decimals};
}

// Converts nothing: both numbers must already be in the unit that `sameScale` stands for.
// `fewestDecimals`, `mean` and `sd` matter only on a shared scale; z units start at two decimals.
DifferenceWords DescribeDifference(double difference, double critical, bool significant,
                                   bool sameScale, const QString& mean, const QString& sd,
                                   int fewestDecimals)
{
    DifferenceWords words;
    words.units = sameScale ? DifferenceUnits::ScalePoints : DifferenceUnits::ZUnits;
    const ShownDifference shown = ShowDifference(difference, critical, significant, words.units,
                                                 sameScale ? fewestDecimals : 2);
    words.difference = shown.difference;
    words.critical = shown.critical;
    words.unitsNote = sameScale
                          ? QStringLiteral("Beide Testwerte stammen von derselben Skala (%1); "
                                           "Angaben in Punkten der Skala.")
                                .arg(ScaleWords(mean, sd))
                          : QStringLiteral("Die Skalen unterscheiden sich; Angaben in z-Einheiten "
                                           "(Standardabweichungen der jeweiligen Skala).");
    return words;
}

// `name` must come ready quoted, as QuotedRowName gives it. The scale is added only when the two
// rows differ in it, since raw scores from different scales cannot be read against each other
// without it.
QString ScoreInSentence(const QString& name, const QString& score, const QString& mean,
                        const QString& sd, bool sameScale)
{
    if (sameScale)
        return QStringLiteral("%1 (%2)").arg(name, CellText(score));
    return QStringLiteral("%1 (%2; %3)").arg(name, CellText(score), ScaleWords(mean, sd));
}

} // namespace mirelo
