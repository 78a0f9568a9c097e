#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Mirelo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the reference tables of the normal distribution, the true score and the ipsative
analysis: normal_reference.h and ipsative_reference.h next to this script.

Every value is computed with mpmath at 60 significant digits from the exact double inputs
(0.95 is the double nearest 0.95, not the decimal), independently of the program's code, and
written with 25 significant digits as a long double literal. The ipsative profiles are drawn
with fixed seeds, so the output is the same on every run. The build does not run this script;
run it again after changing a case and commit both headers (it formats them with
clang-format when that is installed).

Needs python3 with mpmath (Debian: python3-mpmath).
"""
import pathlib
import random
import shutil
import subprocess

from mpmath import mp, mpf

mp.dps = 60

HERE = pathlib.Path(__file__).resolve().parent
SIGNIFICANT = 25

HEADER = """// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Written by make_reference_tables.py; do not edit, run the script again.
// {what}
#pragma once
"""


def cdf(x):
    """Phi(x) of the exact x (an mpf or a double)."""
    return mp.erfc(-mpf(x) / mp.sqrt(2)) / 2


def quantile(p):
    """Phi^-1(p) of the exact p (an mpf or a double), by root finding on the smaller tail."""
    p = mpf(p)
    if p == mpf("0.5"):
        return mpf(0)
    if p > mpf("0.5"):
        return -quantile(1 - p)
    # A start from the asymptotic tail, then Newton steps at full precision.
    x = -mp.sqrt(-2 * mp.log(p)) if p < mpf("0.1") else mpf(-0.5)
    for _ in range(200):
        step = (cdf(x) - p) / mp.npdf(x)
        x -= step
        if abs(step) < mpf(10) ** (-mp.dps + 5) * max(1, abs(x)):
            break
    else:
        raise RuntimeError(f"no convergence for {p}")
    return x


def ld(value):
    """A long double literal of value."""
    if value == 0:
        return "0.0L"
    return mp.nstr(value, SIGNIFICANT, min_fixed=1, max_fixed=0) + "L"


def dbl(value):
    """A double literal that reads back as exactly value."""
    if value != value:
        raise ValueError("NaN has no literal")
    text = repr(float(value))
    if "e" not in text and "." not in text:
        text += ".0"
    return text


# --- The distribution function --------------------------------------------------------------

def cdf_points():
    xs = [-37.5 + 0.5 * i for i in range(int((8.5 + 37.5) / 0.5) + 1)]
    # Points off the half-unit grid, where the argument x / sqrt(2) is inexact, and very
    # small ones, where Phi is 1/2 plus a tiny term.
    xs += [-36.123456789, -26.5432, -13.37, -7.0710678118654755, -3.3, -1.96, -0.1, -1e-10,
           -1e-300, 1e-300, 1e-17, 0.3, 1.6448536269514722, 2.575829303548900, 6.66, 8.25]
    return sorted(set(xs))


# --- The quantile -----------------------------------------------------------------------------

QUANTILE_PS = [
    1e-300, 1e-250, 1e-200, 1e-150, 1e-100, 1e-50, 1e-20, 1e-15, 1e-10, 1e-5, 0.001, 0.01,
    0.02425, 0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.49, 0.4999999999999999, 0.5, 0.5000000000000001,
    0.51, 0.6, 0.7, 0.8, 0.9, 0.95, 0.975, 0.97575, 0.99, 0.999, 1 - 1e-5, 1 - 1e-10,
    1 - 2.0 ** -40, 1 - 2.0 ** -53,
]


# --- The true score ---------------------------------------------------------------------------

# score, mean, sd, reliability
TRUE_SCORE_CASES = [
    (140, 100, 15, 0.97),
    (65, 100, 15, 0.95),
    (130, 100, 15, 0.88),
    (38.5, 50, 10, 0.81),
    (3, 5, 2, 0.7),
    (112.3, 100, 10, 0.925),
    (17.25, 20, 4.5, 0.6),
    (100, 100, 15, 0.9),
    (70, 100, 15, 0),
    (70, 100, 15, 1),
    (0.1, 0.3, 0.7, 0.33),
    (1e300, -1e300, 1e300, 0.5),
    (1e-300, 3e-300, 1e-300, 0.999999),
    (55, 50, 10, 2.0 ** -53),
    (55, 50, 10, 1 - 2.0 ** -53),
]


def true_score_rows():
    rows = []
    for score, mean, sd, r in TRUE_SCORE_CASES:
        s, m, d, rel = mpf(score), mpf(mean), mpf(sd), mpf(r)
        estimated = m + rel * (s - m)
        estimation = d * mp.sqrt(rel * (1 - rel))
        measurement = d * mp.sqrt(1 - rel)
        rows.append((score, mean, sd, r, estimated, estimation, measurement))
    return rows


def write_normal():
    lines = [HEADER.format(what="Reference values of calc/normal.h and calc/truescore.h.")]
    lines.append("struct CdfReference {\n    double x;\n    long double cdf;\n};\n")
    lines.append("inline constexpr CdfReference kCdfReference[] = {")
    for x in cdf_points():
        lines.append(f"    {{{dbl(x)}, {ld(cdf(x))}}},")
    lines.append("};\n")
    lines.append("struct QuantileReference {\n    double p;\n    long double x;\n};\n")
    lines.append("inline constexpr QuantileReference kQuantileReference[] = {")
    for p in QUANTILE_PS:
        lines.append(f"    {{{float(p).hex()}, {ld(quantile(p))}}}, // {p!r}")
    lines.append("};\n")
    lines.append(
        "struct TrueScoreReference {\n    double score, mean, sd, reliability;\n"
        "    long double estimated, estimationError, measurementError;\n};\n")
    lines.append("inline constexpr TrueScoreReference kTrueScoreReference[] = {")
    for score, mean, sd, r, est, see, sem in true_score_rows():
        lines.append(f"    {{{dbl(score)}, {dbl(mean)}, {dbl(sd)}, {dbl(r)}, {ld(est)},")
        lines.append(f"     {ld(see)}, {ld(sem)}}},")
    lines.append("};")
    (HERE / "normal_reference.h").write_text("\n".join(lines) + "\n")


# --- The ipsative analysis --------------------------------------------------------------------

SCALES = [(100, 15), (50, 10), (100, 10), (5, 2), (20, 4.5), (0, 1), (10, 3)]
CORRECTIONS = ["None", "Bonferroni", "Holm"]
ALPHAS = [0.10, 0.05, 0.01]


def analyse(profile, alpha, correction):
    """The ipsative deviations of profile [(score, mean, sd, r)] as the header defines them."""
    k = len(profile)
    z = [(mpf(s) - mpf(m)) / mpf(d) for s, m, d, _ in profile]
    centre = sum(z) / k
    unreliability = sum(1 - mpf(r) for *_, r in profile)
    rows = []
    for (_, _, _, r), zi in zip(profile, z):
        deviation = zi - centre
        se = mp.sqrt(mpf(k - 2) / k * (1 - mpf(r)) + unreliability / (k * k))
        p = mp.erfc(abs(deviation) / se / mp.sqrt(2))
        rows.append([deviation, se, p])
    order = sorted(range(k), key=lambda i: rows[i][2])  # stable: ties in table order
    levels = [None] * k
    significant = [False] * k
    going = True
    for rank, i in enumerate(order, start=1):
        if correction == "None":
            level = mpf(alpha)
        elif correction == "Bonferroni":
            level = mpf(alpha) / k
        else:
            level = mpf(alpha) / (k - rank + 1)
        levels[i] = level
        p = rows[i][2]
        # A p this close to its level would make the table depend on the last bits.
        if p != 0 and abs(p / level - 1) < mpf("1e-9"):
            raise RuntimeError("a p lies on its level; choose another seed")
        sig = p < level
        if correction == "Holm":
            sig = sig and going
            going = sig
        significant[i] = sig
    result = []
    for i, (deviation, se, p) in enumerate(rows):
        critical = quantile(1 - levels[i] / 2) * se
        direction = (1 if deviation > 0 else -1) if significant[i] else 0
        result.append((deviation, se, p, critical, direction))
    return result


def random_profile(seed, k):
    rng = random.Random(seed)
    profile = []
    for _ in range(k):
        mean, sd = rng.choice(SCALES)
        spread = 3.5 if rng.random() < 0.15 else 1.2
        z = max(-4.5, min(4.5, rng.gauss(0, spread)))
        score = round(mean + z * sd, rng.choice([0, 1, 2]))
        r = round(rng.uniform(0.55, 0.98), 2)
        profile.append((score, mean, sd, r))
    return profile


def profiles():
    yield "worked example: IQ 118 107 77 68", [
        (118, 100, 15, 0.96), (107, 100, 15, 0.95), (77, 100, 15, 0.94), (68, 100, 15, 0.90)]
    yield "two tied extremes and the mean", [
        (109, 100, 15, 0.9), (91, 100, 15, 0.9), (100, 100, 15, 0.9)]
    yield "reliabilities 0 and just below 1", [
        (62, 50, 10, 0.0), (3, 5, 2, 1 - 2.0 ** -53), (112, 100, 10, 0.5)]
    for seed, k in [(1, 3), (2, 4), (3, 5), (4, 6), (5, 8), (6, 10), (7, 12), (8, 16),
                    (9, 25), (10, 40), (11, 60), (12, 100)]:
        yield f"random profile of {k} scores, seed {seed}", random_profile(seed, k)


def write_ipsative():
    lines = [HEADER.format(what="Reference values of calc/ipsative.h.")]
    lines.append("#include \"calc/ipsative.h\"\n\n#include <cstddef>\n")
    lines.append(
        "struct IpsativeReferenceRow {\n"
        "    long double deviation, standardError, probability, critical;\n"
        "    int direction;\n};\n")
    lines.append(
        "struct IpsativeReferenceCase {\n    const char* name;\n"
        "    std::size_t firstScore, scoreCount;\n    double alpha;\n"
        "    mirelo::Correction correction;\n    std::size_t firstRow;\n};\n")
    scores, rows, cases = [], [], []
    for number, (name, profile) in enumerate(profiles()):
        first = len(scores)
        scores += profile
        for c, correction in enumerate(CORRECTIONS):
            alpha = ALPHAS[(number + c) % 3]
            cases.append((f"{name}, {correction}, alpha {alpha}", first, len(profile), alpha,
                          correction, len(rows)))
            rows += analyse(profile, alpha, correction)
    lines.append("inline constexpr mirelo::ProfileScore kIpsativeReferenceScores[] = {")
    for s, m, d, r in scores:
        lines.append(f"    {{{dbl(s)}, {dbl(m)}, {dbl(d)}, {dbl(r)}}},")
    lines.append("};\n")
    lines.append("inline constexpr IpsativeReferenceRow kIpsativeReferenceRows[] = {")
    for deviation, se, p, critical, direction in rows:
        lines.append(f"    {{{ld(deviation)}, {ld(se)}, {ld(p)},")
        lines.append(f"     {ld(critical)}, {direction}}},")
    lines.append("};\n")
    lines.append("inline constexpr IpsativeReferenceCase kIpsativeReferenceCases[] = {")
    for name, first, count, alpha, correction, first_row in cases:
        lines.append(f"    {{\"{name}\", {first}, {count}, {dbl(alpha)},")
        lines.append(f"     mirelo::Correction::{correction}, {first_row}}},")
    lines.append("};")
    (HERE / "ipsative_reference.h").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_normal()
    write_ipsative()
    # Laid out as the rest of the tree (the script's lines need not match the line width).
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", HERE / "normal_reference.h",
                        HERE / "ipsative_reference.h"], check=True)
