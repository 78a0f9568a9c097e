// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test catalogue: the key figures of the tests and subtests a user works with, typed once
// and picked by a few letters instead of being typed anew from the manual for every client.
//
// Where: $XDG_DATA_HOME/mirelo/testkatalog.json (an absolute XDG_DATA_HOME only; otherwise
// ~/.local/share/mirelo/). The folder is made with mode 700, the file with 600; it is written
// with WriteFileReplacing, so that it is complete or unchanged.
//
// Format, version 1: UTF-8 JSON, one object:
//   {
//     "format": "mirelo-testkatalog",
//     "version": 1,
//     "entries": [
//       { "test": "Intelligenztest A", "subtest": "Rechnen", "short": "IA-R",
//         "mean": "10", "sd": "3", "reliability": 87, "sampleSize": 1200,
//         "note": "Retest, 8-10 Jahre, Manual S. 54" }
//     ]
//   }
// "subtest", "short", "sampleSize" and "note" may be missing. Members a reader does not know are
// ignored. The file is read entry by entry: an entry that breaks the rules (CheckEntry) is left
// out and named, the others are read, and the file stays as it is until the catalogue is saved.
// A file whose structure is broken (no JSON, another format, no list of entries) is set aside
// under a name of its own and never overwritten; a file of a newer version is left untouched,
// not shown and not overwritten.
#pragma once

#include "records/files/filereplace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace mirelo
{

inline constexpr int kCatalogueReliabilityMin = 1; // hundredths, as the main window takes it
inline constexpr int kCatalogueReliabilityMax = 99;
inline constexpr int kCatalogueSampleMin = 4; // the sample size field's range
inline constexpr int kCatalogueSampleMax = 9999999;

struct CatalogueEntry {
    QString test;    // "Intelligenztest A"; never empty
    QString subtest; // may be empty
    QString shortName;
    // As typed, with "." as the decimal point: the decimals of the mean decide the decimals of
    // the classification, so the text is kept, not the number.
    QString mean;
    QString sd;
    int reliability = 0;           // hundredths, 1 to 99
    std::optional<int> sampleSize; // 4 to 9,999,999
    QString note;                  // kind of reliability, age band, manual and page

    bool operator==(const CatalogueEntry&) const = default;
};

// The parts of an entry in the order in which the edit window's columns and the CSV file's
// columns show them.
enum CatalogueColumn { CTest, CSubtest, CShort, CMean, CSd, CReliability, CSample, CNote };
inline constexpr int kCatalogueColumns = 8;

// The header of `column` in the edit window and in the CSV file: "Test", "Untertest",
// "Kurzname", "M", "SD", "Reliabilität", "Stichprobengröße", "Anmerkung".
QString CatalogueColumnTitle(CatalogueColumn column);

// What the main window's name field shows for `entry`: the short name, else
// "Test – Subtest", else the test alone:
//   DisplayName({test "WIE", subtest "Rechnen"}) == "WIE – Rechnen"
QString DisplayName(const CatalogueEntry& entry);

// The German sentence that says what is wrong with `entry`, or an empty text when it may be
// kept: a test name, a mean and an SD written as decimals with a point and without an exponent,
// as the main window's fields take them ("1e2" is no mean; SD above 0), the reliability and the
// sample size in their ranges, every text on one line.
QString CheckEntry(const CatalogueEntry& entry);

// Whether `entry` matches what the user typed: every word of `typed` is part of its test,
// subtest or short name, case and umlauts (any accent) ignored, "ß" read as "ss":
//   Matches({test "Gedächtnistest"}, "GEDACH")  == true
//   Matches({test "Wortschatz", subtest "Teil 2"}, "wort 2") == true
// An empty `typed` matches every entry.
bool Matches(const CatalogueEntry& entry, QStringView typed);
// The same in two steps, for a list that is searched at every keystroke: the entry's text as the
// search reads it, made once per entry, and the words of what was typed, made once per
// keystroke. Matches(entry, typed) == MatchesWords(SearchText(entry), SearchWords(typed)).
QString SearchText(const CatalogueEntry& entry);
QStringList SearchWords(QStringView typed);
bool MatchesWords(QStringView searchText, const QStringList& words);

// `text` in the form in which typed letters are looked for: lower case, accents and umlauts
// dropped, "ß" as "ss":  SearchForm(u"Gedächtnis STRASSE Größe") == "gedachtnis strasse grosse"
QString SearchForm(QStringView text);

// A whole number written in at most `most` decimal digits and nothing else, as the catalogue's
// fields take a reliability's digits or a sample size:
//   DigitsValue(u"0087", 4) == 87,  DigitsValue(u"", 2), DigitsValue(u"1e3", 9) and
//   DigitsValue(u"123", 2) have no value
std::optional<int> DigitsValue(QStringView text, int most);

// The same test and subtest (case ignored): one such entry replaces the other.
bool SameSubtest(const CatalogueEntry& a, const CatalogueEntry& b);
// The key of an entry's test and subtest: equal for two entries exactly when SameSubtest holds
// (each trimmed and case-folded), so that a catalogue is matched against another through a hash
// instead of pair by pair.
QString SubtestKey(const CatalogueEntry& entry);

// The catalogue file's bytes for `entries`, and what `bytes` hold: the entries that keep the
// rules and, for each one left out, a German line naming it by its place and its name:
//   "Eintrag 17 („WIE – Rechnen“): Die Reliabilität muss zwischen 0.01 und 0.99 liegen."
QByteArray CatalogueJson(const std::vector<CatalogueEntry>& entries);
struct CatalogueReading {
    enum class Outcome {
        Read,   // entries read; `leftOut` names those that broke the rules
        Broken, // no catalogue of this program: no JSON object, another format, no entries
        Newer   // a catalogue of a newer version of the program
    };
    Outcome outcome = Outcome::Broken;
    std::vector<CatalogueEntry> entries;
    QStringList leftOut;
};
CatalogueReading ReadCatalogueJson(const QByteArray& bytes);

// $XDG_DATA_HOME/mirelo, or ~/.local/share/mirelo.
QString CatalogueFolder();

// The catalogue on disk in `folder`, read when it is created and written after every change.
class Catalogue
{
public:
    explicit Catalogue(QString folder);

    // Reads the file. A missing file is an empty catalogue. Entries that break the rules are
    // left out and named in Problem(); the file stays as it is until the catalogue is saved.
    // A file that cannot be read as a catalogue (not a regular file, too large, broken) is set
    // aside (renamed, never overwritten) and the catalogue starts empty; Problem() then holds a
    // German text for the user. When the file could not even be set aside, or when a newer
    // version of the program wrote it, the catalogue is kept from writing over it.
    void Load();
    const QString& Problem() const { return problem_; }
    // Where a damaged file was set aside; empty when none was.
    const QString& SetAsidePath() const { return setAside_; }

    const std::vector<CatalogueEntry>& Entries() const { return entries_; }
    QString FilePath() const;

    // Replaces the entries and writes the file; on failure the entries stay as they were.
    [[nodiscard]] FileResult Replace(std::vector<CatalogueEntry> entries);
    // Adds `entry` (which CheckEntry accepts), or replaces the one with the same test and
    // subtest, and writes the file.
    [[nodiscard]] FileResult Put(const CatalogueEntry& entry);

private:
    QString folder_;
    std::vector<CatalogueEntry> entries_;
    QString problem_;
    QString setAside_;
    // Why the file must not be overwritten (an unreadable file, or one of a newer version, is
    // still in place); empty when it may be.
    QString blocked_;
};

} // namespace mirelo
