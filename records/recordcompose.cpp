// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordcompose.h"

#include "records/report/reportsentences.h"

namespace mirelo
{

// Builds the eight cells of a result row as texts, one pair of overloads for each table. The
// overload taking a check unpacks the computed result and passes its texts to the overload taking
// strings, which alone fixes the order of the cells. MakeClassificationSource supplies the numbers
// that accompany a classification row.
TabRecord MakeInvarianceRecord(int number, const QString& name, int reliabilityHundredths,
                               int sampleSize, const QString& left, const QString& right,
                               const QString& width, const QString& verdict, const QString& suffix)
{
    // QString::number never uses a locale: plain digits and "-".
    const QString judgement = QString::fromStdString(
        VerdictWithNote(verdict.toStdString(), sampleSize, suffix.toStdString()));
    return {QString::number(number),
            name,
            QStringLiteral("0.") + QString::number(reliabilityHundredths),
            QString::number(sampleSize),
            left,
            right,
            width,
            judgement};
}

// The order is a contract: ProfileRows reads name, score, mean, SD and bounds from cells 0 to 5
// and the verdict from cell 7, after the method.
TabRecord MakeClassificationRecord(const QString& name, const QString& score, const QString& mean,
                                   const QString& sd, const QString& left, const QString& right,
                                   const QString& verdict)
{
    return {name,   score, mean, sd, left, right, QString::fromLatin1(kClassificationMethod),
            verdict};
}

TabRecord MakeInvarianceRecord(int number, const QString& name, const InvarianceCheck& check)
{
    const InvarianceResult& r = check.result;
    // The suffix is handed over in every case; whether it is used depends on the sample size given
    // to VerdictWithNote.
    return MakeInvarianceRecord(number, name, check.reliabilityHundredths, check.sampleSize,
                                QString::fromStdString(r.left), QString::fromStdString(r.right),
                                QString::fromStdString(r.width), QString::fromStdString(r.verdict),
                                QString::fromUtf8(check.level.suffix));
}

TabRecord MakeClassificationRecord(const QString& name, const ClassificationCheck& check)
{
    const ClassificationResult& r = check.result;
    // Bounds or a verdict that the result does not have become empty cells, so the row still has
    // all eight.
    return MakeClassificationRecord(
        name, QString::fromStdString(check.scoreText), QString::fromStdString(check.meanText),
        QString::fromStdString(check.sdText), QString::fromStdString(r.left.value_or("")),
        QString::fromStdString(r.right.value_or("")),
        QString::fromStdString(r.verdict.value_or("")));
}

// Use the same check as for the cells: ProfileRows combines these numbers with the bounds it reads
// from the row.
ClassificationSource MakeClassificationSource(const ClassificationCheck& check)
{
    // The facts a report sentence is written from hold the same numbers, read by one rule.
    return FactsOf(check);
}

} // namespace mirelo
