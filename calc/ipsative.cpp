// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/ipsative.h"

#include "calc/normal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace mirelo
{

namespace
{

// The analysis divides by sd and needs 1 - reliability above 0, so both are settled here. An
// infinite reliability fails the range test and needs no isfinite.
bool IsValid(const ProfileScore& s)
{
    return std::isfinite(s.score) && std::isfinite(s.mean) && std::isfinite(s.sd) && s.sd > 0.0 &&
           s.reliability >= 0.0 && s.reliability < 1.0; // false for NaN
}

// The extended-precision values of one score before they are stored.
struct Working {
    long double deviation;
    long double standardError;
    long double probability;
};

} // namespace

// Works in two passes: the first computes the values in input order, the second walks the scores
// by rank, as Holm's step-down needs, and writes each result back at its score's index.
std::optional<std::vector<IpsativeDeviation>> IpsativeAnalysis(std::span<const ProfileScore> scores,
                                                               double alpha, Correction correction)
{
    const std::size_t k = scores.size();
    // The negated range also refuses a NaN alpha.
    if (k < 3 || !(alpha > 0.0 && alpha < 1.0)) {
        return std::nullopt;
    }
    if (!std::all_of(scores.begin(), scores.end(), IsValid)) {
        return std::nullopt;
    }

    // A standard score of finite doubles fits the extended range (at most about 1e616), and so
    // does a sum of them.
    std::vector<long double> z(k);
    long double sum = 0.0L;
    long double unreliability = 0.0L;
    for (std::size_t i = 0; i < k; ++i) {
        z[i] = (static_cast<long double>(scores[i].score) - scores[i].mean) / scores[i].sd;
        sum += z[i];
        unreliability += 1.0L - scores[i].reliability;
    }
    const auto kl = static_cast<long double>(k);
    const long double centre = sum / kl;
    // The own weight (1 - 1/k)^2 less the 1/k^2 that sharedTerm already counts for this score.
    // With k = 4: 9/16 - 1/16 = 2/4.
    const long double ownWeight = (kl - 2.0L) / kl;
    const long double sharedTerm = unreliability / (kl * kl);

    std::vector<Working> working(k);
    for (std::size_t i = 0; i < k; ++i) {
        Working& w = working[i];
        w.deviation = z[i] - centre;
        // Tested as a double because it is stored as one: a finite extended value may be too large
        // for it.
        if (!std::isfinite(static_cast<double>(w.deviation))) {
            return std::nullopt;
        }
        // > 0: the first term is, for k >= 3 and r < 1.
        w.standardError = std::sqrt(ownWeight * (1.0L - scores[i].reliability) + sharedTerm);
        w.probability = detail::TwoSidedProbability(w.deviation, w.standardError);
    }

    std::vector<long double> probabilities(k);
    for (std::size_t i = 0; i < k; ++i) {
        probabilities[i] = working[i].probability;
    }
    // The adjusted values are indexed like the scores, while order maps a rank to a score's index.
    const std::vector<long double> adjusted = AdjustedProbabilities(probabilities, correction);
    const std::vector<std::size_t> order = RanksByProbability(probabilities);

    std::vector<IpsativeDeviation> result(k);
    bool stepping = true; // Holm: every score of lower rank was significant
    for (std::size_t rank = 1; rank <= k; ++rank) {
        const std::size_t i = order[rank - 1];
        const Working& w = working[i];
        // The level feeds only the critical deviation; the verdict comes from the adjusted p.
        const long double level = CorrectedLevel(alpha, k, rank, correction);
        const bool significant = adjusted[i] < alpha;
        // Read before stepping is updated, so the first score that fails still counts as tested
        // and later ones do not. With adjusted ps .01, .06 and .06 at alpha .05, Holm tests ranks
        // 1 and 2 but not 3.
        const bool tested = correction != Correction::Holm || stepping;
        stepping = stepping && significant;
        const long double quantile = detail::TwoSidedQuantile(level);
        IpsativeDeviation& out = result[i];
        out.deviation = static_cast<double>(w.deviation);
        out.standardError = static_cast<double>(w.standardError);
        out.probability = static_cast<double>(w.probability);
        out.critical = static_cast<double>(quantile * w.standardError);
        out.adjustedProbability = static_cast<double>(adjusted[i]);
        out.tested = tested;
        out.direction = significant ? (w.deviation > 0.0L ? 1 : -1) : 0;
    }
    return result;
}

std::optional<IpsativeOnAxis> IpsativeAnalysisOnAxis(std::span<const ProfileScore> scores,
                                                     double alpha, Correction correction,
                                                     double axisMean, double axisSd)
{
    const std::optional<std::vector<IpsativeDeviation>> deviations =
        IpsativeAnalysis(scores, alpha, correction);
    // Past this point there are at least three scores, each with sd above 0, so the divisions by
    // sd and by the count need no checks.
    if (!deviations) {
        return std::nullopt;
    }
    IpsativeOnAxis result{};
    long double meanZ = 0.0L;
    for (const ProfileScore& score : scores) {
        // Repeats the analysis's sum in the same order, since IpsativeDeviation does not carry the
        // centre.
        meanZ += (static_cast<long double>(score.score) - score.mean) / score.sd;
    }
    meanZ /= static_cast<long double>(scores.size());
    result.personMean = static_cast<double>(axisMean + meanZ * static_cast<long double>(axisSd));
    result.personMeanInSds =
        static_cast<double>((static_cast<long double>(result.personMean) - axisMean) / axisSd);
    result.rows.reserve(deviations->size());
    for (const IpsativeDeviation& d : *deviations) {
        // Filled by position, so the order must follow the fields of IpsativeAxisRow. The
        // direction is copied unchanged and matches the sign of the scaled deviation only for a
        // positive axisSd.
        result.rows.push_back({d.deviation * axisSd, d.critical * axisSd, d.probability,
                               d.adjustedProbability, d.tested, d.direction});
    }
    return result;
}

} // namespace mirelo
