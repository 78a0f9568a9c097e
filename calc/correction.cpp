// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/correction.h"

#include <algorithm>
#include <numeric>

namespace mirelo
{

// Shares one error probability among several tests, either by lowering each test's level or by
// raising its p. The step-down branch takes its order from RanksByProbability, and a rank passed
// to CorrectedLevel has to come from that same order for the two to agree.
std::vector<std::size_t> RanksByProbability(std::span<const long double> probabilities)
{
    std::vector<std::size_t> order(probabilities.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The ps must not be NaN, which would break the ordering the sort relies on.
    std::stable_sort(order.begin(), order.end(), [probabilities](std::size_t a, std::size_t b) {
        return probabilities[a] < probabilities[b];
    });
    return order;
}

long double CorrectedLevel(long double alpha, std::size_t count, std::size_t rank,
                           Correction correction)
{
    switch (correction) {
    case Correction::None:
        break;
    case Correction::Bonferroni:
        return alpha / static_cast<long double>(count);
    case Correction::Holm:
        // Ranks run from 1 to count: for count 3 the divisors are 3, 2 and 1, while rank 4 would
        // divide by zero.
        return alpha / static_cast<long double>(count - rank + 1);
    }
    return alpha;
}

std::vector<long double> AdjustedProbabilities(std::span<const long double> probabilities,
                                               Correction correction)
{
    const std::size_t k = probabilities.size();
    std::vector<long double> adjusted(probabilities.begin(), probabilities.end());
    if (correction == Correction::None) {
        return adjusted;
    }
    const auto kl = static_cast<long double>(k);
    if (correction == Correction::Bonferroni) {
        for (long double& p : adjusted) {
            p = std::min(1.0L, kl * p);
        }
        return adjusted;
    }
    const std::vector<std::size_t> order = RanksByProbability(probabilities);
    long double highest = 0.0L;
    for (std::size_t rank = 1; rank <= k; ++rank) {
        const std::size_t i = order[rank - 1];
        const long double own =
            std::min(1.0L, static_cast<long double>(k - rank + 1) * probabilities[i]);
        // The running maximum keeps a larger p from getting a smaller adjusted one: sorted ps .01,
        // .03, .04 give .03, .06, .04, and the last is raised to .06.
        highest = std::max(highest, own);
        adjusted[i] = highest;
    }
    return adjusted;
}

} // namespace mirelo
