// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the program words and writes what it reports, in one place: names and quotes, percent,
// coefficients, percentile ranks, units with their singular and plural, and the numbers of a
// comparison, written so that a reader who compares two printed numbers reaches the verdict
// printed beside them. Every window and copy that reports a result takes its words from here.
#pragma once

#include "calc/correction.h"

#include <QString>

#include <functional>

namespace mirelo
{

// A text in German quotes, made one line first (CellText):
//   Quoted("Wortschatz") == "„Wortschatz“",  Quoted("A\nB") == "„A B“"
QString Quoted(const QString& text);
// The same held on one line where a message box wraps its text: a table's title in a question.
//   QuotedUnbroken("Klassifikation der Testwerte") == "„Klassifikation\u00A0der\u00A0Testwerte“"
QString QuotedUnbroken(const QString& text);

// The name a row goes by, made one line: its name, or "Zeile n" (n its 1-based number) when
// the name is empty or blank.
//   RowName("Wortschatz", 3) == "Wortschatz",  RowName("  ", 3) == "Zeile 3"
QString RowName(const QString& name, int number);
// The same in a sentence: the name quoted, "Zeile n" as it is.
//   QuotedRowName("Wortschatz", 3) == "„Wortschatz“",  QuotedRowName("", 3) == "Zeile 3"
QString QuotedRowName(const QString& name, int number);

// A text as a sentence or a picture takes it from a cell: one line (SingleLineText), and
// without the controls that change the writing direction of what follows (U+202A..U+202E,
// U+2066..U+2069), so that a name cannot turn the rest of a sentence around.
//   CellText("A\tB") == "A B",  CellText("x\u202Eyz") == "xyz"
QString CellText(const QString& cell);

// A sentence as a window shows it in a label that wraps: a number stays on one line with its
// symbols. The spaces around "=", "<", ">", "≤", "≥" and "±", before "%" and between "PR" and
// its number become non-breaking; a word joiner holds a point or a minus that begins
// a number to its digits (".95" would otherwise wrap before "95"). Copies keep the sentence as
// it is.
//   KeptTogether("(rtt = .95)") == "(rtt\u00A0=\u00A0.\u206095)"
QString KeptTogether(const QString& sentence);

// A whole percent with a non-breaking space before the sign: PercentText(5) == "5 %".
QString PercentText(int percent);
// The corrections as the window lists them: "keine", "Bonferroni", "Bonferroni-Holm".
struct CorrectionChoice {
    const char* text;
    Correction correction;
};
inline constexpr CorrectionChoice kCorrections[] = {
    {"keine", Correction::None},
    {"Bonferroni", Correction::Bonferroni},
    {"Bonferroni-Holm", Correction::Holm},
};
inline constexpr int kDefaultCorrection = 2; // Bonferroni-Holm
// "keine", "Bonferroni" or "Bonferroni-Holm".
QString CorrectionName(Correction correction);

// A probability (0..1) in percent with the same space, beside a verdict that holds when the
// probability exceeds `confidencePercent` % (a true score beyond a cut-off, at 95 % for an
// error probability of 5 %): one decimal, and as many more as it takes to stand on the
// verdict's side of it (DecimalsThatAgree, a tie misleading); empty for NaN.
//   ProbabilityPercentText(0.8399, 95, false) == "84.0 %"
//   ProbabilityPercentText(1, 95, true)       == "100.0 %"
//   ProbabilityPercentText(0.9496, 95, false) == "94.96 %"   (never "95.0 %" beside it)
QString ProbabilityPercentText(double probability, int confidencePercent, bool significant);

// A p beside a verdict that holds when p lies below the level `alphaPercent` %, without the
// leading zero: three decimals, and as many more as it takes to stand on the verdict's side of
// the level (DecimalsThatAgree, a tie misleading); "< .001" for a p below .001 that lies below
// the level.
//   PText(0.0201, 5, true) == ".020",  PText(0.0497, 5, true) == ".0497",
//   PText(0.0503, 5, false) == ".0503", PText(0.0004, 5, true) == "< .001",
//   PText(1, 5, false) == "1.000"
QString PText(double p, int alphaPercent, bool significant);
// "Irrtumswahrscheinlichkeit 5 %", the note behind a verdict.
QString ErrorProbabilityNote(int percent);
// "bedeutsam" or "nicht bedeutsam".
QString Judgement(bool significant);

// A reliability in hundredths as a coefficient: ReliabilityWords(90) == ".90".
QString ReliabilityWords(int hundredths);

// The scale of a row from its cells: ScaleWords("50", "10") == "M = 50, SD = 10".
QString ScaleWords(const QString& mean, const QString& sd);

// The percentile ranks of an interval's bounds, "PR 84 bis 98" (or with `joiner` "–": "PR
// 84–98"); empty when the scale has no spread.
QString PercentileRankWords(double lower, double upper, double mean, double sd,
                            const QString& joiner = QStringLiteral(" bis "));

// The digits after the point of a number text: DecimalsOfText("62.40") == 2, ("62") == 0.
int DecimalsOfText(const QString& text);

// The units of a comparison: the points of a scale both rows share, or z units.
enum class DifferenceUnits { ScalePoints, ZUnits };

// A number with its unit: "1 Punkt", "12 Punkte", "0.20 z-Einheiten".
QString Amount(const QString& number, DifferenceUnits units);
// A count with its noun, held on one line: Counted(1, "Eintrag", "Einträge") == "1\u00A0Eintrag",
// Counted(12, …) == "12\u00A0Einträge".
QString Counted(qsizetype count, const QString& singular, const QString& plural);

// How many digits after the point a number may show when the program writes it with
// kShownSignificantDigits significant digits: no more than the number carries.
//   CarriedDecimals(10.7351649, 20) == 7,  CarriedDecimals(12.4, 3) == 3,
//   CarriedDecimals(1e300, 2) == 0
int CarriedDecimals(double value, int decimals);
inline constexpr int kShownSignificantDigits = 9;
// The most digits after the point any report text shows; a kept calculation may ask for more
// (a mean typed with many decimals), the texts stop here.
inline constexpr int kMostShownDecimals = 15;
// The program's number text (FormatFixed, 9 significant digits) with no more decimals than
// the number carries: ShownNumber(10.7351649, 20) == "10.7351649", ShownNumber(30, 2) ==
// "30.00". Empty for NaN or an infinity.
QString ShownNumber(double value, int decimals);

// A scale's M or SD in a caption: the fewest digits that read back as the same number
// (ShortestNumberText), or, for a number that would take more than kMostShortestDigits
// characters that way, 15 significant digits (what every double carries) with an exponent:
//   ShownScaleNumber(50) == "50",  ShownScaleNumber(7.5) == "7.5",
//   ShownScaleNumber(1e300) == "1E+300"
QString ShownScaleNumber(double value);
inline constexpr int kMostShortestDigits = 24;

// How a reader takes a printed number that reads the same as the threshold it is read against.
enum class TieReading {
    NotBeyond, // as not beyond it: a difference that reads the same as its critical difference,
               // a bound that reads the same as the cut-off
    Misleads   // as either side: a probability or a p that reads the same as its level must not
               // read so unless it is so
};

// The one rule by which every number the program prints beside a verdict agrees with it ("print
// until it agrees"): the fewest decimals, from `fewest` up to `most`, at which the number
// printed with them stands on the verdict's side of its threshold as printed. `side(decimals)`
// tells where the printed number then stands: -1 below the threshold as printed, 0 on it, +1
// above it; `beyond` is the side of a significant verdict (-1 or +1). A significant verdict
// needs that side; one that is not needs the other side, or the threshold itself when a tie
// reads as not beyond. `most` (at least `fewest`) when no number of decimals agrees: numbers
// closer than the digits they carry.
//   12.4 against its critical difference 12.3959, significant, beyond +1, fewest 1: "12.4"
//   against "12.4" and "12.40" against "12.40" read the same, "12.400" against "12.396"
//   agree -> 3
//   p .0497 against .05, significant, beyond -1, Misleads, fewest 3: ".050" reads the same as
//   the level -> ".0497" -> 4
int DecimalsThatAgree(int fewest, int most, int beyond, bool significant, TieReading tie,
                      const std::function<int(int decimals)>& side);

// A difference and its critical difference as a comparison shows them: both with the same
// number of decimals, at least `fewestDecimals` (what the scores themselves show; 2 in z units),
// and as many more as it takes, up to what the numbers carry, for the shown numbers to tell the
// verdict: a significant difference reads larger than its critical difference, one that is not
// significant reads no larger.
//   T 62.4 against T 50, reliabilities .80, 5 %: difference 12.4, critical difference
//   1.959963984540054 * 10 * sqrt(0.4) = 12.3959..., significant, fewest decimals 1:
//   "12.4" against "12.4" would read as equal, "12.40" against "12.40" too, so
//   -> "12.400 Punkte", "12.396 Punkte"
//   (17, 10.7, significant, points, 0)       -> "17 Punkte", "11 Punkte"
//   (2.7, 1.24, significant, z, 2)            -> "2.70 z-Einheiten", "1.24 z-Einheiten"
struct ShownDifference {
    QString difference; // without sign
    QString critical;
    int decimals = 0;
};
ShownDifference ShowDifference(double difference, double critical, bool significant,
                               DifferenceUnits units, int fewestDecimals);

// What a comparison of two scores says about their difference, in one set of words for the
// comparison window and the profile. On one scale (`sameScale`, with that scale's cells `mean`
// and `sd`) the numbers are in its points with at least `fewestDecimals` decimals; otherwise
// in z units with at least 2 (ShowDifference).
struct DifferenceWords {
    QString difference; // "17 Punkte", "0.20 z-Einheiten"
    QString critical;
    QString unitsNote; // which units, and why
    DifferenceUnits units = DifferenceUnits::ZUnits;
};
DifferenceWords DescribeDifference(double difference, double critical, bool significant,
                                   bool sameScale, const QString& mean, const QString& sd,
                                   int fewestDecimals);

// A score as a sentence names it: "„Wortschatz“ (62)" or, when the sentence compares scores of
// different scales, with its scale: "„Wortschatz“ (62; M = 50, SD = 10)". `name` comes quoted
// (QuotedRowName); the numbers are the cells as the table shows them.
QString ScoreInSentence(const QString& name, const QString& score, const QString& mean,
                        const QString& sd, bool sameScale);

} // namespace mirelo
