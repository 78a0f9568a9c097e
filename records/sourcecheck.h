// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether what a classification row keeps as its calculation is the calculation its cells show.
// A row read back from a file must not show one score and compare with another.
#pragma once

#include "records/recordsource.h"
#include "records/recordstore.h"

namespace mirelo
{

// Whether `source` reproduces the classification row `cells` (as the store keeps them, each cut
// by TabCell): the score, mean and SD cells read as numbers (ParseDecimal) are the source's,
// and classifying the source again (Classify with its error probability's quantile and
// -decimals as the rounding digit) gives the bound cells, the method "P-M-K" and the verdict
// cell, each as TabCell cuts it. A score, mean or SD cell of the full cell length may have
// been cut from a longer text and is not read as a number; its bounds still decide.
//   {"Wortschatz","62","50","10","57","67","P-M-K","durchschnittlich - überdurchschnittlich"}
//     with {62, 50, 10, 90, 10, 0}   -> true
//     with {130, 100, 15, 90, 10, 0} -> false (another score, mean and SD)
//     with {62, 50, 10, 90, 10, 1}   -> false (the bounds would read "56.8" and "67.2")
bool SourceReproducesCells(const ClassificationSource& source, const TabRecord& cells);

} // namespace mirelo
