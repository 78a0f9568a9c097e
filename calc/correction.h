// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Corrections for many tests made together: the level of each test and its adjusted p, which
// is compared with the error probability itself.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace mirelo
{

// How the error probability is shared among k tests made together (the scores of a profile
// against the person's mean, the pairs of a profile):
//   None        every test at alpha;
//   Bonferroni  every test at alpha / k;
//   Holm        the tests in order of their p, the j-th (1-based) at alpha / (k - j + 1),
//               stepping down: once one is not significant, none of the later ones is.
// Each correction has its adjusted p, which is compared with alpha itself: p for None,
// min(1, k * p) for Bonferroni, and for Holm the step-down's max over j' <= j of
// min(1, (k - j' + 1) * p_j') (Holm 1979; Wright 1992), which is at least alpha for every test
// after the first that failed.
//   Three ps .0201, .0201, 1 at 5 %: Bonferroni .0603, .0603, 1; Holm .0603, .0603, 1.
enum class Correction { None, Bonferroni, Holm };

// The adjusted p of each of `probabilities` (in their order) under `correction`, in extended
// precision, ranks by p with ties in order: equal ps get equal adjusted ps.
//   AdjustedProbabilities({.01, .04, .03}, Holm) == {.03, .06, .06}
//   AdjustedProbabilities({.01, .04, .03}, Bonferroni) == {.03, .12, .09}
std::vector<long double> AdjustedProbabilities(std::span<const long double> probabilities,
                                               Correction correction);

// The indices of `probabilities` in order of their p, ties in their own order: the ranks the
// corrections use.
std::vector<std::size_t> RanksByProbability(std::span<const long double> probabilities);

// The level of the test of 1-based `rank` among `count` under `correction`, in extended
// precision: alpha, alpha / count or alpha / (count - rank + 1).
long double CorrectedLevel(long double alpha, std::size_t count, std::size_t rank,
                           Correction correction);

} // namespace mirelo
