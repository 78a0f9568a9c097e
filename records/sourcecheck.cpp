// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/sourcecheck.h"

#include "calc/classification.h"
#include "calc/numbers.h"
#include "records/recordcompose.h"

#include <cstdlib>
#include <string>

namespace mirelo
{

namespace
{

// Whether the number cell `cell` reads as `value`; a cell of the full length may be cut and
// counts as matching.
bool NumberCellIs(const QString& cell, double value)
{
    // Counts code points, not UTF-16 units, so a character outside the basic plane counts once.
    if (cell.toUcs4().size() >= kMaxTabCellLength)
        return true;
    // Compared without tolerance: "62" matches 62.0, and a NaN in the source matches no cell.
    return ReadDecimal(cell.toStdString()) == value;
}

} // namespace

bool SourceReproducesCells(const ClassificationSource& source, const TabRecord& cells)
{
    const ErrorProbability* alpha = nullptr;
    for (const ErrorProbability& p : kErrorProbabilities) {
        // atoi reads the leading digits and ignores what follows them.
        if (std::atoi(p.text) == source.alphaPercent)
            alpha = &p;
    }
    // Without a matching entry there is no quantile, and `alpha` is dereferenced below.
    if (alpha == nullptr || source.decimals < 0 || source.decimals > kMaxSourceDecimals)
        return false;
    if (!NumberCellIs(cells[1], source.score) || !NumberCellIs(cells[2], source.mean) ||
        !NumberCellIs(cells[3], source.sd))
        return false;
    // The decimals are negated to give the rounding digit: 1 decimal is passed as -1.
    const ClassificationResult result =
        Classify(source.score, source.mean, source.sd, source.reliabilityHundredths, alpha->z,
                 -source.decimals);
    // Each text must be present before it is dereferenced in the comparison.
    if (!result.ok() || !result.left || !result.right || !result.verdict)
        return false;
    // The fresh texts pass through TabCell first, otherwise a text cut on storing could not match.
    // The name in cell 0 takes no part.
    return TabCell(QString::fromStdString(*result.left)) == cells[4] &&
           TabCell(QString::fromStdString(*result.right)) == cells[5] &&
           cells[6] == QLatin1StringView(kClassificationMethod) &&
           TabCell(QString::fromStdString(*result.verdict)) == cells[7];
}

} // namespace mirelo
