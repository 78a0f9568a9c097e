// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/profile.h"

#include "calc/difference.h"
#include "calc/numbers.h"
#include "calc/percentile.h"

#include <algorithm>
#include <cmath>

namespace mirelo
{

namespace
{

// Cells of a classification row.
enum Column { kName = 0, kScore = 1, kMean = 2, kSd = 3, kLeft = 4, kRight = 5, kVerdict = 7 };

// A non-breaking space between a number and its unit, so that no line breaks there.
const QString kNbsp = QStringLiteral("\u00a0");

// Turns the stored classification records into the numbers and German texts of a profile.
// ProfileRows reads the store once into plain rows; the other functions work only on those rows,
// or on the axis and the pairs derived from them, and share no state. A row's position in that
// vector is its identity: ProfilePair holds such positions, so PairsText must get the same
// unchanged rows that SignificantPairs saw. A row whose numbers are missing stays in the vector
// with drawable false, and each calculation checks that flag first.
std::optional<double> ReadNumber(const QString& text)
{
    // A CalcError ends here as no value, so an unreadable cell at worst makes its own row
    // undrawable and the remaining rows are still built.
    try {
        const double value = ParseDecimal(text.toStdString());
        if (std::isfinite(value))
            return value;
    } catch (const CalcError&) {
    }
    return std::nullopt;
}

// Counts the digits directly after the first point: in "12.40" the point is at 2 and the scan ends
// at 5, giving 5 - 2 - 1 = 2. "62" and "5." both give 0, and any text after the digits is not
// counted.
int DecimalsOf(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    qsizetype end = point + 1;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return static_cast<int>(end - point - 1);
}

QString Number(double value, int decimals)
{
    return QString::fromStdString(FormatFixed(value, 9, decimals));
}

QString Quoted(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

// SignificantPairs and PairsText both use this test, so the count of comparable rows in the text
// agrees with the rows the pair search visited. It also has to hold before the reliability is
// dereferenced.
bool Comparable(const ProfileRow& row)
{
    return row.drawable && row.reliabilityHundredths.has_value();
}

} // namespace

std::vector<ProfileRow> ProfileRows(const RecordStore& store)
{
    std::vector<ProfileRow> rows;
    rows.reserve(static_cast<size_t>(store.RecordCount()));
    // Record numbers start at 1, so record k ends up at position k - 1. No record is skipped,
    // because the pairs and the "Zeile n" names rely on that position.
    for (int k = 1; k <= store.RecordCount(); ++k) {
        const TabRecord& cells = store.Record(k);
        const std::optional<ClassificationSource>& source = store.Source(k);
        ProfileRow row;
        row.name = cells[kName];
        row.scoreText = cells[kScore];
        row.left = cells[kLeft];
        row.right = cells[kRight];
        row.verdict = cells[kVerdict];
        std::optional<double> score = ReadNumber(cells[kScore]);
        std::optional<double> mean = ReadNumber(cells[kMean]);
        std::optional<double> sd = ReadNumber(cells[kSd]);
        row.decimals = DecimalsOf(cells[kLeft]);
        // The kept numbers win even where the cells can be read, because cells are cut to a fixed
        // length and may have lost digits. Only a source brings a reliability; without one the row
        // can be drawn but not compared.
        if (source) {
            score = source->score;
            mean = source->mean;
            sd = source->sd;
            row.decimals = source->decimals;
            row.reliabilityHundredths = source->reliabilityHundredths;
        }
        const std::optional<double> lower = ReadNumber(cells[kLeft]);
        const std::optional<double> upper = ReadNumber(cells[kRight]);
        // The SD is dereferenced last, after the test that it exists. It must be above 0 because
        // distances on the z scale are divided by it.
        row.drawable = score && mean && sd && lower && upper && *sd > 0.0;
        // An undrawable row keeps 0.0 in all five numbers, which is no reading of its cells; users
        // of the row must look at drawable first.
        if (row.drawable) {
            row.score = *score;
            row.mean = *mean;
            row.sd = *sd;
            row.lower = *lower;
            row.upper = *upper;
        }
        rows.push_back(row);
    }
    return rows;
}

ProfileAxis CommonAxis(const std::vector<ProfileRow>& rows)
{
    ProfileAxis axis;
    const ProfileRow* first = nullptr;
    for (const ProfileRow& row : rows) {
        if (!row.drawable)
            continue;
        if (first == nullptr) {
            // The comparison is exact and against the first drawable row, which is enough to show
            // that all are equal. One row with M 100, SD 15 beside rows with M 50, SD 10 puts the
            // whole picture on the z axis. A fresh axis is returned so that decimals gathered from
            // earlier rows do not reach the z ticks.
            first = &row;
        } else if (row.mean != first->mean || row.sd != first->sd) {
            return ProfileAxis{};
        }
        axis.decimals = std::max(axis.decimals, row.decimals);
    }
    if (first == nullptr)
        return ProfileAxis{};
    axis.inScalePoints = true;
    axis.mean = first->mean;
    axis.sd = first->sd;
    return axis;
}

std::array<std::optional<QString>, 5> AxisTickTexts(const ProfileAxis& axis)
{
    std::array<std::optional<QString>, 5> texts;
    for (int k = -2; k <= 2; ++k) {
        // With M 50 and SD 10, k = -2 gives 30, stored at index 0, and k = 2 gives 70 at index 4.
        // A value that is not finite leaves its slot empty, so the other texts keep their places.
        const long double value = static_cast<long double>(axis.mean) + k * axis.sd;
        if (std::isfinite(static_cast<double>(value)))
            texts[k + 2] = Number(static_cast<double>(value), axis.decimals);
    }
    return texts;
}

QString AxisCaption(const ProfileAxis& axis)
{
    if (!axis.inScalePoints)
        return QStringLiteral("z-Wert: Abstand zum Mittelwert der eigenen Skala in SD");
    return QStringLiteral("Testwert (M = %1, SD = %2)")
        .arg(QString::fromStdString(FormatFixed(axis.mean, 9, axis.decimals)),
             QString::fromStdString(FormatFixed(axis.sd, 9, axis.decimals)));
}

std::vector<ProfilePair> SignificantPairs(const std::vector<ProfileRow>& rows, double z)
{
    std::vector<ProfilePair> pairs;
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        const ProfileRow& a = rows[i];
        if (!Comparable(a))
            continue;
        // Starting at i + 1 visits each pair once and never compares a row with itself; it also
        // gives first < second.
        for (int j = i + 1; j < count; ++j) {
            const ProfileRow& b = rows[j];
            if (!Comparable(b))
                continue;
            const std::optional<double> difference =
                StandardScoreDifference(a.score, a.mean, a.sd, b.score, b.mean, b.sd);
            // Dividing by 100.0 turns hundredths into a fraction without integer division: 90
            // becomes 0.9.
            const std::optional<double> critical = CriticalDifference(
                *a.reliabilityHundredths / 100.0, *b.reliabilityHundredths / 100.0, z);
            // Significance is decided in z units for every pair, before any conversion to points.
            // A pair for which either calculation has no value is left out.
            if (!difference || !critical || !IsSignificantDifference(*difference, *critical))
                continue;
            ProfilePair pair{i, j, *difference, *critical, false};
            // On a shared scale the amounts are given in points. Scores 62 and 45 with M 50, SD 10
            // differ by 1.7 in z and by 17 points; a critical value of 1.24 becomes 12.4. The
            // difference is taken from the scores themselves, which avoids the rounding of a way
            // through z.
            if (a.mean == b.mean && a.sd == b.sd) {
                pair.inScalePoints = true;
                pair.difference = static_cast<double>(static_cast<long double>(a.score) - b.score);
                pair.critical = static_cast<double>(static_cast<long double>(*critical) * a.sd);
            }
            pairs.push_back(pair);
        }
    }
    return pairs;
}

// Trimming only decides whether the name is blank; a name with outer spaces is returned as it is.
// The index is 0-based, so row 0 without a name becomes "Zeile 1".
QString ProfileRowName(const ProfileRow& row, int index)
{
    if (!row.name.trimmed().isEmpty())
        return row.name;
    return QStringLiteral("Zeile %1").arg(index + 1);
}

QString PairsText(const std::vector<ProfileRow>& rows, const std::vector<ProfilePair>& pairs,
                  int percent)
{
    QStringList lines;
    // The last percent sign has no digit after it, so arg() leaves it alone: 5 gives "5", the
    // non-breaking space and "%".
    const QString probability =
        QStringLiteral("einer Irrtumswahrscheinlichkeit von %1%2%").arg(percent).arg(kNbsp);
    // Separates "nothing could be compared" from "compared, but nothing is significant"; the pair
    // list is empty in both cases.
    const int comparable = static_cast<int>(std::count_if(rows.cbegin(), rows.cend(), &Comparable));
    if (comparable < 2) {
        lines << QStringLiteral("Für einen Vergleich braucht es mindestens zwei Zeilen mit "
                                "bekannter Reliabilität.");
    } else if (pairs.empty()) {
        lines << QStringLiteral("Kein Unterschied ist bei %1 bedeutsam.").arg(probability);
    } else {
        lines << QStringLiteral("Bedeutsame Unterschiede bei %1:").arg(probability);
        for (const ProfilePair& pair : pairs) {
            const ProfileRow& a = rows[static_cast<size_t>(pair.first)];
            const ProfileRow& b = rows[static_cast<size_t>(pair.second)];
            // The sign of first minus second survives only in this word, as the amounts below are
            // written without it.
            const QString direction =
                pair.difference > 0 ? QStringLiteral("über") : QStringLiteral("unter");
            QString amounts;
            if (pair.inScalePoints) {
                // The finer of the two rows sets the decimals, and the critical difference gets
                // one more: 17 stands beside 12.4.
                const int decimals = std::max(a.decimals, b.decimals);
                amounts = QStringLiteral("Unterschied %1%3Punkte, kritische Differenz %2%3Punkte")
                              .arg(Number(std::fabs(pair.difference), decimals),
                                   Number(pair.critical, decimals + 1), kNbsp);
            } else {
                amounts = QStringLiteral("Unterschied %1%3z, kritische Differenz %2%3z")
                              .arg(Number(std::fabs(pair.difference), 2), Number(pair.critical, 2),
                                   kNbsp);
            }
            // All six texts go into one arg() call because names and scores are free text. With
            // chained calls, a "%1" inside a name would be taken for a place marker.
            lines << QStringLiteral("%1 (%2) liegt %3 %4 (%5): %6.")
                         .arg(Quoted(ProfileRowName(a, pair.first)), a.scoreText, direction,
                              Quoted(ProfileRowName(b, pair.second)), b.scoreText, amounts);
        }
    }
    QStringList withoutReliability;
    QStringList withoutScale;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString name = Quoted(ProfileRowName(rows[i], static_cast<int>(i)));
        // A row without a drawable scale is listed only there, even if its reliability is missing
        // too, so no row is named in both notes.
        if (!rows[i].drawable)
            withoutScale << name;
        else if (!rows[i].reliabilityHundredths)
            withoutReliability << name;
    }
    if (!withoutReliability.isEmpty()) {
        lines << QStringLiteral("Nicht verglichen, weil ihre Reliabilität nicht gespeichert ist "
                                "(Zeilen einer älteren Sitzung): %1.")
                     .arg(withoutReliability.join(QStringLiteral(", ")));
    }
    if (!withoutScale.isEmpty()) {
        lines << QStringLiteral("Nicht verglichen und ohne Balken, weil die Skala keine Streuung "
                                "hat (SD 0): %1.")
                     .arg(withoutScale.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

QString ProfileRowWords(const ProfileRow& row)
{
    // No index is passed in, so a nameless row gets a fixed wording here instead of its number.
    QString words = row.name.trimmed().isEmpty() ? QStringLiteral("Ohne Bezeichnung") : row.name;
    words += QStringLiteral(": Testwert %1, Konfidenzintervall %2 bis %3")
                 .arg(row.scoreText, row.left, row.right);
    if (row.drawable) {
        // The ranks come from the bounds, not the score: 58 and 66 with M 50, SD 10 lie at z 0.8
        // and 1.6, about PR 79 and 95. If either rank is missing, the whole bracket is left out.
        const std::optional<double> low = PercentileRank(row.lower, row.mean, row.sd);
        const std::optional<double> high = PercentileRank(row.upper, row.mean, row.sd);
        if (low && high) {
            words += QStringLiteral(" (PR %1 bis %2)")
                         .arg(QString::fromStdString(FormatPercentileRank(*low)),
                              QString::fromStdString(FormatPercentileRank(*high)));
        }
    }
    return words + QStringLiteral(", ") + row.verdict;
}

} // namespace mirelo
