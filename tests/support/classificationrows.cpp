// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/classificationrows.h"

#include "calc/numbers.h"

#include <QtGlobal>

namespace mirelo
{

// Turns typed texts into a complete classification: it parses the three numbers, fills in the
// settings, then classifies. Either failure ends in qFatal, so a returned check holds a result
// that is ok().
ClassificationCheck TypedClassification(const char* score, const char* mean, const char* sd,
                                        int reliability, int level, std::optional<int> nksDigit)
{
    ClassificationCheck check;
    check.scoreText = score;
    check.meanText = mean;
    check.sdText = sd;
    const std::optional<double> values[] = {ReadDecimal(score), ReadDecimal(mean), ReadDecimal(sd)};
    for (const std::optional<double>& value : values) {
        if (!value)
            qFatal("not a number in the classification %s, %s, %s", score, mean, sd);
    }
    // Dereferencing is valid only after the loop above has found all three values present.
    check.score = *values[0];
    check.mean = *values[1];
    check.sd = *values[2];
    check.reliabilityHundredths = reliability;
    // The index is not checked, so level must lie within kErrorProbabilities.
    check.alpha = kErrorProbabilities[level];
    // Reads meanText, which must be set by now.
    check.nksDigit = nksDigit.value_or(DecimalsDigitFromMeanText(check.meanText));
    check.result =
        Classify(check.score, check.mean, check.sd, reliability, check.alpha.z, check.nksDigit);
    if (!check.result.ok())
        qFatal("no classification for %s, %s, %s", score, mean, sd);
    return check;
}

} // namespace mirelo
