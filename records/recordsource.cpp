// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordsource.h"

#include "calc/classification.h"
#include "calc/reliability.h"
#include "records/files/jsonnumber.h"

#include <cmath>

namespace mirelo
{

namespace
{

// Writes the numbers behind a classification row to a JSON object and reads them back, accepting a
// source only as a whole. Both directions use these key names, so renaming one makes objects
// already written unreadable. ReadSource checks each member by itself and then either fills every
// field or returns nothing.
const QString kScore = QStringLiteral("score");
const QString kMean = QStringLiteral("mean");
const QString kSd = QStringLiteral("sd");
const QString kReliability = QStringLiteral("reliabilityHundredths");
const QString kAlpha = QStringLiteral("errorProbabilityPercent");
const QString kDecimals = QStringLiteral("decimals");

// A missing member is not a double either, so absent, textual and non-finite values all end as no
// value.
std::optional<double> Finite(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

bool IsErrorProbability(int percent)
{
    for (const ErrorProbability& p : kErrorProbabilities) {
        if (p.percent == percent)
            return true;
    }
    return false;
}

} // namespace

QJsonObject SourceJson(const ClassificationSource& source)
{
    return QJsonObject{{kScore, source.score},
                       {kMean, source.mean},
                       {kSd, source.sd},
                       {kReliability, source.reliabilityHundredths},
                       {kAlpha, source.alphaPercent},
                       {kDecimals, source.decimals}};
}

std::optional<ClassificationSource> ReadSource(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<double> score = Finite(object.value(kScore));
    const std::optional<double> mean = Finite(object.value(kMean));
    const std::optional<double> sd = Finite(object.value(kSd));
    const std::optional<int> reliability =
        WholeNumber(object.value(kReliability), kReliabilityMinimum, kReliabilityMaximum);
    // The range only narrows the value to a whole number; IsErrorProbability then demands one from
    // the program's own list.
    const std::optional<int> alpha = WholeNumber(object.value(kAlpha), 1, 99);
    const std::optional<int> decimals = WholeNumber(object.value(kDecimals), 0, kMaxSourceDecimals);
    // Each optional is tested before it is dereferenced, so the order within the condition
    // matters. An SD of 0 is accepted here, although ProfileRows later marks such a row as not
    // drawable.
    if (!score || !mean || !sd || *sd < 0 || !reliability || !alpha ||
        !IsErrorProbability(*alpha) || !decimals)
        return std::nullopt;
    // The values are assigned by position and must follow the field order of ClassificationSource.
    return ClassificationSource{*score, *mean, *sd, *reliability, *alpha, *decimals};
}

} // namespace mirelo
