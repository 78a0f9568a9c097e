// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/classification.h"
#include "calc/invariance.h"
#include "records/report/reportsentences.h"

#include <gtest/gtest.h>

#include <string>

using mirelo::ClassificationFacts;
using mirelo::ClassificationIntervalDescription;
using mirelo::ClassificationSentence;
using mirelo::CoefficientText;
using mirelo::InvarianceSentence;

namespace
{

// A classification as the window runs it, with the facts it keeps of it.
struct ClassificationCase {
    const char* name;
    double score;
    double mean;
    double sd;
    // In hundredths: 90 appears as ".90" in the sentence, 1 as ".01".
    int reliability;
    // Classified takes 5 as the 5 % level and every other value as 10 %, but hands the number on
    // unchanged, so only 5 and 10 fit the sentences.
    int alphaPercent;
    // Zero or positive here; Classify wants the same number with its sign turned.
    int decimals;
    const char* sentence;
    const char* description;
};

// Runs the real calculation and joins its result to the values it came from, so the tests below
// cover the calculation and the wording together.
ClassificationFacts Classified(const ClassificationCase& c)
{
    const double z = c.alphaPercent == 5 ? mirelo::kZKl5Percent : mirelo::kZKl10Percent;
    const mirelo::ClassificationResult r =
        mirelo::Classify(c.score, c.mean, c.sd, c.reliability, z, -c.decimals);
    // ASSERT_TRUE cannot be used in a function that returns a value. The run goes on after a
    // failure, so the fallbacks 0 and "" keep an empty optional from being read.
    EXPECT_TRUE(r.ok());
    // Filled by position: first the six values of the source, then the bounds as numbers, the
    // bounds as texts and the verdict. A change in the order of the members must be followed here.
    return {{c.score, c.mean, c.sd, c.reliability, c.alphaPercent, c.decimals},
            r.lower.value_or(0),
            r.upper.value_or(0),
            r.left.value_or(""),
            r.right.value_or(""),
            r.verdict.value_or("")};
}

// The ranks belong to the bounds as shown. In the last row the upper bound is about 0.82 and is
// shown as 1, which is 1.5 SD above the mean of 0.25 and gives PR 93; 0.82 would give 87. The band
// runs from M - SD to M + SD at the case's decimals: there -0.25 to 0.75 reads "0 bis 1".
const ClassificationCase kClassificationCases[] = {
    {"T 65: across the band's upper edge", 65, 50, 10, 90, 10, 0,
     "Bei einem Testwert von 65 (M = 50, SD = 10, rtt = .90) liegt der wahre Wert mit 90\u00A0% "
     "Sicherheit zwischen 60 und 70 (PR 84 bis 98): durchschnittlich - überdurchschnittlich.",
     "Konfidenzintervall 60 bis 70 (PR 84 bis 98), Durchschnittsbereich 40 bis 60"},
    {"T 30 at 5 %: a rank below 1", 30, 50, 10, 90, 5, 0,
     "Bei einem Testwert von 30 (M = 50, SD = 10, rtt = .90) liegt der wahre Wert mit 95\u00A0% "
     "Sicherheit zwischen 24 und 36 (PR <1 bis 8): unterdurchschnittlich.",
     "Konfidenzintervall 24 bis 36 (PR <1 bis 8), Durchschnittsbereich 40 bis 60"},
    {"IQ 150, rtt .99: a rank above 99", 150, 100, 15, 99, 10, 0,
     "Bei einem Testwert von 150 (M = 100, SD = 15, rtt = .99) liegt der wahre Wert mit 90\u00A0% "
     "Sicherheit zwischen 148 und 152 (PR >99 bis >99): überdurchschnittlich.",
     "Konfidenzintervall 148 bis 152 (PR >99 bis >99), Durchschnittsbereich 85 bis 115"},
    {"IQ 68.5 with two decimals", 68.5, 100, 15, 95, 10, 2,
     "Bei einem Testwert von 68.5 (M = 100, SD = 15, rtt = .95) liegt der wahre Wert mit 90\u00A0% "
     "Sicherheit zwischen 62.98 und 74.02 (PR 1 bis 4): unterdurchschnittlich.",
     "Konfidenzintervall 62.98 bis 74.02 (PR 1 bis 4), Durchschnittsbereich 85.00 bis 115.00"},
    {"T 45.5 with one decimal", 45.5, 50, 10, 85, 10, 1,
     "Bei einem Testwert von 45.5 (M = 50, SD = 10, rtt = .85) liegt der wahre Wert mit 90\u00A0% "
     "Sicherheit zwischen 39.1 und 51.9 (PR 14 bis 58): unterdurchschnittlich - durchschnittlich.",
     "Konfidenzintervall 39.1 bis 51.9 (PR 14 bis 58), Durchschnittsbereich 40.0 bis 60.0"},
    {"negative z scores", -1.5, 0, 1, 80, 5, 2,
     "Bei einem Testwert von -1.5 (M = 0, SD = 1, rtt = .80) liegt der wahre Wert mit 95\u00A0% "
     "Sicherheit zwischen -2.38 und -0.62 (PR 1 bis 27): unterdurchschnittlich - "
     "durchschnittlich.",
     "Konfidenzintervall -2.38 bis -0.62 (PR 1 bis 27), Durchschnittsbereich -1.00 bis 1.00"},
    {"start-up values: no spread, no ranks", 0, 0, 0, 10, 10, 0,
     "Bei einem Testwert von 0 (M = 0, SD = 0, rtt = .10) liegt der wahre Wert mit 90\u00A0% "
     "Sicherheit zwischen 0 und 0: durchschnittlich.",
     "Konfidenzintervall 0 bis 0, Durchschnittsbereich 0 bis 0"},
    {"a negative zero reads 0", -0.0, 0.25, 0.5, 1, 10, 0,
     "Bei einem Testwert von 0 (M = 0.25, SD = 0.5, rtt = .01) liegt der wahre Wert mit 90\u00A0% "
     "Sicherheit zwischen -1 und 1 (PR 1 bis 93): unterdurchschnittlich - überdurchschnittlich.",
     "Konfidenzintervall -1 bis 1 (PR 1 bis 93), Durchschnittsbereich 0 bis 1"},
};

// Mean and SD appear with as few digits as they need, the bounds with the case's decimals: "M =
// 100" beside "62.98". With SD 0 there is no distribution to rank in, so the bracket with the
// ranks is left out.
TEST(ClassificationSentence, ReportsScaleIntervalRanksAndVerdict)
{
    for (const ClassificationCase& c : kClassificationCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassificationSentence(Classified(c)), c.sentence);
    }
}

// Goes through the same cases as the sentence, so both texts must name the same interval and
// ranks. Unlike M and SD in the sentence, the band takes the case's decimals, as in "85.00 bis
// 115.00".
TEST(ClassificationIntervalDescription, SaysWhatThePictureShows)
{
    for (const ClassificationCase& c : kClassificationCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassificationIntervalDescription(Classified(c)), c.description);
    }
}

TEST(ClassificationIntervalDescription, LeavesOutABandBeyondTheDoubleRange)
{
    ClassificationFacts facts;
    facts.score = 0;
    // M + SD would be 3e308, above the largest double of about 1.8e308, and becomes infinite. The
    // whole band is then left out, although its lower end, M - SD = 0, could be shown.
    facts.mean = 1.5e308;
    facts.sd = 1.5e308;
    // Beside a mean of 1.5e308 both bounds are as good as 0, one SD below the mean, hence PR 16
    // twice.
    facts.lower = -1;
    facts.upper = 1;
    // The texts are set apart from the numbers: these are what is printed, while lower and upper
    // give the ranks. Both have to be filled for a complete description.
    facts.left = "-1";
    facts.right = "1";
    EXPECT_EQ(ClassificationIntervalDescription(facts),
              "Konfidenzintervall -1 bis 1 (PR 16 bis 16)");
}

struct InvarianceCase {
    const char* name;
    int reliability;
    int sampleSize;
    // 1 or 5. The test takes every value other than 1 as the 5 % level when it picks z.
    int alphaPercent;
    const char* sentence;
};

const InvarianceCase kInvarianceCases[] = {
    {"R 90, N 100", 90, 100, 5,
     "Bei einem Reliabilitätskoeffizienten von rtt = .90 (N = 100) liegt der Koeffizient in der "
     "Population mit 95\u00A0% Sicherheit zwischen .85 und .93; die Intervallbreite von 0.08 ist "
     "kleiner als 0.10: praktisch invariant (p < .05)."},
    {"R 80, N 50", 80, 50, 5,
     "Bei einem Reliabilitätskoeffizienten von rtt = .80 (N = 50) liegt der Koeffizient in der "
     "Population mit 95\u00A0% Sicherheit zwischen .67 und .88; die Intervallbreite von 0.21 ist "
     "nicht kleiner als 0.10: nicht praktisch invariant (p < .05)."},
    {"R 85, N 109: a width of 0.10 is not below it", 85, 109, 5,
     "Bei einem Reliabilitätskoeffizienten von rtt = .85 (N = 109) liegt der Koeffizient in der "
     "Population mit 95\u00A0% Sicherheit zwischen .79 und .89; die Intervallbreite von 0.10 ist "
     "nicht kleiner als 0.10: nicht praktisch invariant (p < .05)."},
    {"R 99, N 10: the bound 1.00 keeps its digit", 99, 10, 5,
     "Bei einem Reliabilitätskoeffizienten von rtt = .99 (N = 10) liegt der Koeffizient in der "
     "Population mit 95\u00A0% Sicherheit zwischen .96 und 1.00; die Intervallbreite von 0.04 ist "
     "kleiner als 0.10: praktisch invariant (p < .05)."},
    {"R 10, N 4: a negative bound", 10, 4, 5,
     "Bei einem Reliabilitätskoeffizienten von rtt = .10 (N = 4) liegt der Koeffizient in der "
     "Population mit 95\u00A0% Sicherheit zwischen -.95 und .97; die Intervallbreite von 1.92 ist "
     "nicht kleiner als 0.10: nicht praktisch invariant (p < .05)."},
    {"R 95, N 200 at 1 %", 95, 200, 1,
     "Bei einem Reliabilitätskoeffizienten von rtt = .95 (N = 200) liegt der Koeffizient in der "
     "Population mit 99\u00A0% Sicherheit zwischen .93 und .97; die Intervallbreite von 0.04 ist "
     "kleiner als 0.10: praktisch invariant (p < .01)."},
    {"N 399 is still calculated", 85, 399, 5,
     "Bei einem Reliabilitätskoeffizienten von rtt = .85 (N = 399) liegt der Koeffizient in der "
     "Population mit 95\u00A0% Sicherheit zwischen .82 und .88; die Intervallbreite von 0.06 ist "
     "kleiner als 0.10: praktisch invariant (p < .05)."},
    {"N 400: essentially invariant", 90, 400, 5,
     "Der Reliabilitätskoeffizient rtt = .90 wurde an einer Stichprobe von N = 400 bestimmt; ab "
     "N = 400 gilt der Parameter ohne Intervallberechnung als essentiell invariant."},
    {"N 9999999 at 1 %", 1, 9999999, 1,
     "Der Reliabilitätskoeffizient rtt = .01 wurde an einer Stichprobe von N = 9999999 bestimmt; "
     "ab N = 400 gilt der Parameter ohne Intervallberechnung als essentiell invariant."},
};

TEST(InvarianceSentence, ReportsIntervalWidthAndVerdict)
{
    for (const InvarianceCase& c : kInvarianceCases) {
        SCOPED_TRACE(c.name);
        // The level goes two ways, as z into the calculation and as a percentage into the
        // sentence. Both must come from the same case, or the sentence would claim a certainty its
        // interval does not have.
        const double z = c.alphaPercent == 1 ? 2.58 : 1.96;
        const mirelo::InvarianceResult result =
            mirelo::CheckInvariance(c.reliability, c.sampleSize, z);
        EXPECT_EQ(InvarianceSentence(c.reliability, c.sampleSize, c.alphaPercent, result),
                  c.sentence);
    }
}

TEST(InvarianceSentence, NothingCalculatedGivesNoSentence)
{
    // A result with nothing filled in gives an empty text rather than a sentence with gaps, so a
    // caller can test for it.
    EXPECT_EQ(InvarianceSentence(90, 100, 5, mirelo::InvarianceResult{}), "");
}

TEST(CoefficientText, DropsOnlyALeadingZero)
{
    struct Case {
        const char* shown;
        const char* text;
    };
    // The zero goes only if it stands first, after a sign at most, and a point follows: "-0.95"
    // becomes "-.95". "10.5" keeps its zero because a 1 precedes it, and "0" because no point
    // follows; an empty text stays empty.
    const Case cases[] = {
        {"0.85", ".85"},    {"-0.95", "-.95"}, {"0.00", ".00"}, {"1.00", "1.00"},
        {"-1.00", "-1.00"}, {"10.5", "10.5"},  {"0", "0"},      {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(CoefficientText(c.shown), c.text);
    }
}

TEST(ReportSentences, FromTheChecksTheWindowKeeps)
{
    // The check is filled by hand, and nothing ties the result to the other fields. It has to be
    // calculated from the same values, or the sentence would mix two cases.
    mirelo::ClassificationCheck classification;
    classification.score = 65;
    classification.mean = 50;
    classification.sd = 10;
    classification.reliabilityHundredths = 90;
    // The order of the lists matters: entry 1 of the error probabilities is 5 %, while entry 0 of
    // the significance levels further down is 1 %.
    classification.alpha = mirelo::kErrorProbabilities[1]; // "5%"
    classification.nksDigit = -1;
    classification.result = mirelo::Classify(65, 50, 10, 90, classification.alpha.z, -1);
    // Turns the entry of the list into its percentage and the digit -1 into one decimal.
    const ClassificationFacts facts = mirelo::FactsOf(classification);
    EXPECT_EQ(facts.alphaPercent, 5);
    EXPECT_EQ(facts.decimals, 1);
    // The half-width is 1.96 * 10 * sqrt(1 - .90), about 6.2, which gives 58.8 and 71.2 at one
    // decimal.
    EXPECT_EQ(
        ClassificationSentence(facts),
        "Bei einem Testwert von 65 (M = 50, SD = 10, rtt = .90) liegt der wahre Wert mit 95\u00A0% "
        "Sicherheit zwischen 58.8 und 71.2 (PR 81 bis 98): durchschnittlich - "
        "überdurchschnittlich.");
    EXPECT_EQ(ClassificationIntervalDescription(facts),
              "Konfidenzintervall 58.8 bis 71.2 (PR 81 bis 98), Durchschnittsbereich 40.0 bis "
              "60.0");

    mirelo::InvarianceCheck invariance;
    invariance.reliabilityHundredths = 95;
    invariance.sampleSize = 200;
    invariance.level = mirelo::kSignificanceLevels[0]; // "1%"
    invariance.result = mirelo::CheckInvariance(95, 200, invariance.level.z);
    // This overload takes everything from the check. The values are those of the case "R 95, N 200
    // at 1 %" above, so both overloads must give the same sentence.
    EXPECT_EQ(
        InvarianceSentence(invariance),
        "Bei einem Reliabilitätskoeffizienten von rtt = .95 (N = 200) liegt der Koeffizient "
        "in der Population mit 99\u00A0% Sicherheit zwischen .93 und .97; die Intervallbreite von "
        "0.04 ist kleiner als 0.10: praktisch invariant (p < .01).");
}

TEST(ShortestNumberText, FewestDigitsThatReadBack)
{
    struct Case {
        double value;
        const char* text;
    };
    // The text is always in plain notation: 1e21 is written out with 22 digits and 2 to the power
    // -20 with all its decimals, where many number formats would switch to an exponent. A negative
    // zero loses its sign.
    const Case cases[] = {
        {65, "65"},
        {45.5, "45.5"},
        {0.1, "0.1"},
        {62.98, "62.98"},
        {-1.5, "-1.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e21, "1000000000000000000000"},
        {0x1.0p-20, "0.00000095367431640625"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mirelo::ShortestNumberText(c.value), c.text);
    }
}

// The axis labels of the picture: the program's number text at the scale's decimals, whatever
// the last bits of M + k * SD.
TEST(ScaleValueText, ScaleDecimals)
{
    struct Case {
        double mean;
        double sd;
        // How many SDs the label lies from the mean; negative to the left.
        int k;
        const char* text;
    };
    // The larger number of decimals in mean and SD decides: 100 and 7.5 give "115.0", 0.25 and 0.1
    // give "0.35". Rounding to them hides the binary remainder: 0.3 - 2 * 0.1 is slightly below
    // 0.1 and still reads "0.1". A value that overflows gives an empty text.
    const Case cases[] = {
        {50, 10, -2, "30"},   {50, 10, 0, "50"},      {0.3, 0.1, -2, "0.1"},  {0.3, 0.1, -1, "0.2"},
        {0.3, 0.1, 1, "0.4"}, // 0.30000000000000004 in binary
        {0.3, 0.1, 2, "0.5"}, {100, 7.5, 2, "115.0"}, {0.25, 0.1, 1, "0.35"}, {-1, 0.5, -2, "-2.0"},
        {5, 0, 1, "5"},       {1e308, 1e308, 2, ""}, // beyond the double range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mean) + " " + std::to_string(c.sd) + " " +
                     std::to_string(c.k));
        EXPECT_EQ(mirelo::ScaleValueText(c.mean, c.sd, c.k), c.text);
    }
}

// No sentence breaks a line between a number and "%": a non-breaking space joins them.
TEST(ReportSentences, PercentSignKeptWithItsNumber)
{
    mirelo::InvarianceResult result;
    result.left = "0.85";
    result.right = "0.93";
    result.width = "0.08";
    result.verdict = "Praktisch invariant";
    // Only the level and the verdict are set. The other values keep their defaults, as the test
    // looks at nothing but the percent sign.
    mirelo::ClassificationFacts facts;
    facts.alphaPercent = 5;
    facts.verdict = "durchschnittlich";
    for (const std::string& sentence :
         {mirelo::InvarianceSentence(90, 100, 1, result), mirelo::ClassificationSentence(facts)}) {
        SCOPED_TRACE(sentence);
        // Both checks are needed. The first alone would also pass for an empty sentence or one
        // without a percent sign; the second demands the sign with the non-breaking space before
        // it, which is a different byte sequence from a plain space.
        EXPECT_EQ(sentence.find(" %"), std::string::npos);
        EXPECT_NE(sentence.find("\u00A0%"), std::string::npos);
    }
}

} // namespace
