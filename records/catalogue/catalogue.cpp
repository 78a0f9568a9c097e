// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/catalogue/catalogue.h"
#include "records/files/filereplace.h"

#include "calc/numbers.h"
#include "records/files/fileerrors.h"
#include "records/files/fileread.h"
#include "records/files/jsonnumber.h"
#include "records/files/userfolders.h"
#include "records/textrule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <sys/stat.h>

namespace mirelo
{

namespace
{

// Keeps a list of test entries in memory and in one JSON file, and supplies the rules and text
// searches that go with it. Load turns the file's bytes into entries through ReadCatalogueJson,
// which checks them one by one with EntryOf and CheckEntry; Put changes a copy of the list and
// hands it to Replace, which writes it as CatalogueJson. The member blocked_ links both
// directions: Load sets it when a file it could not use is still in place, and Replace then
// refuses to write. Load therefore has to run before the first Replace or Put.
const QString kFormat = QStringLiteral("mirelo-testkatalog");
constexpr int kVersion = 1;
const QString kFileName = QStringLiteral("testkatalog.json");
// A catalogue file larger than this is no catalogue a user typed.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

} // namespace

QString SearchForm(QStringView text)
{
    // Decomposition splits "ö" into "o" and a combining mark, so that the loop can drop the mark
    // alone. It also turns a non-breaking space into a plain one, which SearchWords relies on to
    // split there.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Neither decomposition nor the folding of a single character turns "ß" into "ss", so both
        // its forms are replaced by hand: "Größe" becomes "grosse".
        if (c == u'ß' || c == u'ẞ')
            folded += QStringLiteral("ss");
        else
            folded += c.toCaseFolded();
    }
    return folded;
}

namespace
{

// A decimal as the main window's fields take it: with a point, without an exponent.
bool IsDecimal(const QString& text, bool positive)
{
    // Refused before the number is read, so "1e2" and "1E2" fail whatever value they would have.
    if (text.contains(u'e', Qt::CaseInsensitive))
        return false;
    const std::optional<double> value = ReadDecimal(text.toStdString());
    return value && (!positive || *value > 0);
}

// Tells a member that may be missing from one that is wrong: an optional member that is absent
// gives an empty text, while an absent required one, or one of another type (a JSON null too),
// gives no value.
std::optional<QString> TextMember(const QJsonObject& object, QLatin1StringView key, bool required)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() && !required)
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString CatalogueColumnTitle(CatalogueColumn column)
{
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a column added without a title. The empty text at the end is reached only by a value outside
    // the enumeration.
    switch (column) {
    case CTest:
        return QStringLiteral("Test");
    case CSubtest:
        return QStringLiteral("Untertest");
    case CShort:
        return QStringLiteral("Kurzname");
    case CMean:
        return QStringLiteral("M");
    case CSd:
        return QStringLiteral("SD");
    case CReliability:
        return QStringLiteral("Reliabilität");
    case CSample:
        return QStringLiteral("Stichprobengröße");
    case CNote:
        return QStringLiteral("Anmerkung");
    }
    return {};
}

QString DisplayName(const CatalogueEntry& entry)
{
    if (!entry.shortName.isEmpty())
        return entry.shortName;
    if (entry.subtest.isEmpty())
        return entry.test;
    return entry.test + QStringLiteral(" – ") + entry.subtest;
}

// Reports only the first rule broken, in the order below. It compares and never corrects: the
// entry is judged exactly as it would be stored.
QString CheckEntry(const CatalogueEntry& entry)
{
    // This comes first because later messages quote the mean and the SD, which by then are known
    // to be one line.
    for (const QString* text :
         {&entry.test, &entry.subtest, &entry.shortName, &entry.mean, &entry.sd, &entry.note}) {
        if (SingleLineText(*text) != *text)
            return QStringLiteral("Ein Text enthält einen Zeilenumbruch oder ein Steuerzeichen.");
    }
    // A name of blanks alone counts as missing.
    if (entry.test.trimmed().isEmpty())
        return QStringLiteral("Der Name des Tests fehlt.");
    if (!IsDecimal(entry.mean, false))
        return QStringLiteral("Der Mittelwert „%1“ ist keine Zahl.").arg(entry.mean);
    if (!IsDecimal(entry.sd, true))
        return QStringLiteral("Die Standardabweichung „%1“ ist keine Zahl größer als 0.")
            .arg(entry.sd);
    if (entry.reliability < kCatalogueReliabilityMin ||
        entry.reliability > kCatalogueReliabilityMax)
        return QStringLiteral("Die Reliabilität muss zwischen 0.01 und 0.99 liegen.");
    // An entry without a sample size passes; only one that is given has to lie in the range.
    if (entry.sampleSize &&
        (*entry.sampleSize < kCatalogueSampleMin || *entry.sampleSize > kCatalogueSampleMax))
        return QStringLiteral("Die Stichprobengröße muss zwischen 4 und 9999999 liegen.");
    return {};
}

bool Matches(const CatalogueEntry& entry, QStringView typed)
{
    return MatchesWords(SearchText(entry), SearchWords(typed));
}

// The line break between the parts keeps a word from matching across two of them: the test "Wort"
// with the subtest "Schatz" is not found by "wortschatz".
QString SearchText(const CatalogueEntry& entry)
{
    return SearchForm(entry.test) + u'\n' + SearchForm(entry.subtest) + u'\n' +
           SearchForm(entry.shortName);
}

// Empty parts are skipped, so "wort  2" with two blanks gives just "wort" and "2". Without that,
// an empty word would be among them.
QStringList SearchWords(QStringView typed)
{
    return SearchForm(typed).split(u' ', Qt::SkipEmptyParts);
}

// The words may stand in any order and inside longer words. With no words at all the condition
// holds, which is how an empty search shows every entry. Both arguments must already be in
// SearchForm, since the comparison here is exact.
bool MatchesWords(QStringView searchText, const QStringList& words)
{
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return searchText.contains(word); });
}

// Leading zeros count towards `most`: "0087" has no value when `most` is 3. With `most` up to 9
// the result fits an int (at most 999,999,999); a caller must not ask for more, because the sum is
// not checked for overflow.
std::optional<int> DigitsValue(QStringView text, int most)
{
    if (text.isEmpty() || text.size() > most)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        // Compares with the plain digits 0 to 9 only, so signs, blanks and the digits of other
        // scripts are refused.
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Stricter than the search: blanks at the ends and case are ignored, but accents count, so
// "Zahlen" and "Zählen" are two different tests.
bool SameSubtest(const CatalogueEntry& a, const CatalogueEntry& b)
{
    return a.test.trimmed().compare(b.test.trimmed(), Qt::CaseInsensitive) == 0 &&
           a.subtest.trimmed().compare(b.subtest.trimmed(), Qt::CaseInsensitive) == 0;
}

QString SubtestKey(const CatalogueEntry& entry)
{
    // The unit separator cannot stand in a test's name: names are one line without control
    // characters.
    return entry.test.trimmed().toCaseFolded() + u'\x1f' + entry.subtest.trimmed().toCaseFolded();
}

// Writes the entries as they are, without checking them. The mean and the SD go out as JSON texts,
// so that "10.0" keeps its decimal; as a number it would come back as 10.
QByteArray CatalogueJson(const std::vector<CatalogueEntry>& entries)
{
    QJsonArray list;
    for (const CatalogueEntry& entry : entries) {
        QJsonObject object{{QLatin1StringView("test"), entry.test},
                           {QLatin1StringView("mean"), entry.mean},
                           {QLatin1StringView("sd"), entry.sd},
                           {QLatin1StringView("reliability"), entry.reliability}};
        // Optional members are written only when they hold something; TextMember reads an absent
        // one back as an empty text, so nothing is lost.
        if (!entry.subtest.isEmpty())
            object.insert(QLatin1StringView("subtest"), entry.subtest);
        if (!entry.shortName.isEmpty())
            object.insert(QLatin1StringView("short"), entry.shortName);
        if (entry.sampleSize)
            object.insert(QLatin1StringView("sampleSize"), *entry.sampleSize);
        if (!entry.note.isEmpty())
            object.insert(QLatin1StringView("note"), entry.note);
        list.append(object);
    }
    const QJsonObject root{{QLatin1StringView("format"), kFormat},
                           {QLatin1StringView("version"), kVersion},
                           {QLatin1StringView("entries"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace
{

// Reads one entry of the file into `entries`; the German reason it breaks the rules, or an
// empty text.
QString EntryOf(const QJsonValue& value, std::vector<CatalogueEntry>& entries)
{
    // An entry is appended only after the last check, so a refused one leaves `entries` as it was.
    if (!value.isObject())
        return QStringLiteral("Er ist kein Eintrag eines Testkatalogs.");
    const QJsonObject object = value.toObject();
    const auto test = TextMember(object, QLatin1StringView("test"), true);
    const auto subtest = TextMember(object, QLatin1StringView("subtest"), false);
    const auto shortName = TextMember(object, QLatin1StringView("short"), false);
    const auto mean = TextMember(object, QLatin1StringView("mean"), true);
    const auto sd = TextMember(object, QLatin1StringView("sd"), true);
    const auto note = TextMember(object, QLatin1StringView("note"), false);
    if (!test)
        return QStringLiteral("Der Name des Tests fehlt.");
    if (!mean)
        return QStringLiteral("Der Mittelwert fehlt oder ist nicht als Text geschrieben.");
    if (!sd)
        return QStringLiteral("Die Standardabweichung fehlt oder ist nicht als Text "
                              "geschrieben.");
    // These three may be missing, so having no value here can only mean that a member is present
    // with another type.
    if (!subtest || !shortName || !note)
        return QStringLiteral("Ein Text ist nicht als Text geschrieben.");
    const auto reliability = WholeNumber(object.value(QLatin1StringView("reliability")),
                                         kCatalogueReliabilityMin, kCatalogueReliabilityMax);
    if (!reliability)
        return QStringLiteral("Die Reliabilität muss zwischen 0.01 und 0.99 liegen.");
    CatalogueEntry entry{*test, *subtest, *shortName, *mean, *sd, *reliability, {}, *note};
    const QJsonValue sample = object.value(QLatin1StringView("sampleSize"));
    // An absent sample size is allowed, but one that is present and out of range must be refused
    // here: stored as an empty optional, it would look to CheckEntry like an entry without one.
    if (!sample.isUndefined()) {
        entry.sampleSize = WholeNumber(sample, kCatalogueSampleMin, kCatalogueSampleMax);
        if (!entry.sampleSize)
            return QStringLiteral("Die Stichprobengröße muss zwischen 4 und 9999999 liegen.");
    }
    // The two numbers are in range by now; this adds the rules on the texts, such as an SD above
    // 0.
    if (QString problem = CheckEntry(entry); !problem.isEmpty())
        return problem;
    entries.push_back(std::move(entry));
    return {};
}

// The bad entries named, the first of them line by line, and what happens to them.
QString LeftOutText(const QString& file, const QStringList& leftOut)
{
    constexpr qsizetype kNamed = 15;
    const qsizetype count = leftOut.size();
    // The path is put in last, so a percent sign followed by a digit in a file name is not taken
    // for a placeholder of the count.
    QString text = count == 1 ? QStringLiteral("Ein Eintrag des Testkatalogs „%1“ entspricht "
                                               "nicht den Regeln und wird nicht angezeigt:")
                                    .arg(file)
                              : QStringLiteral("%1 Einträge des Testkatalogs „%2“ entsprechen "
                                               "nicht den Regeln und werden nicht angezeigt:")
                                    .arg(count)
                                    .arg(file);
    // The smaller of the two numbers is taken because first() must not be asked for more lines
    // than the list has. With 17 bad entries, 15 are named and the text ends with "… und 2
    // weitere."
    for (const QString& line : leftOut.first(std::min(count, kNamed)))
        text += u'\n' + line;
    if (count > kNamed)
        text += QStringLiteral("\n… und %1 weitere.").arg(count - kNamed);
    text +=
        QStringLiteral("\nDie Datei bleibt unverändert, bis der Katalog gespeichert wird; "
                       "dabei fallen %1 weg.")
            .arg(count == 1 ? QStringLiteral("dieser Eintrag") : QStringLiteral("diese Einträge"));
    return text;
}

} // namespace

// The outcome starts as Broken, so each early return before it is set reports a file that is no
// catalogue.
CatalogueReading ReadCatalogueJson(const QByteArray& bytes)
{
    CatalogueReading reading;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return reading;
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QLatin1StringView("version"));
    // Any whole version from 1 upwards passes here, to keep a newer catalogue apart from a broken
    // one: version 0 is Broken, version 2 goes on and becomes Newer.
    if (root.value(QLatin1StringView("format")).toString() != kFormat ||
        !WholeNumber(version, 1, std::numeric_limits<int>::max()))
        return reading;
    // Decided before the entries are looked at, since a newer format may arrange them differently
    // and must not be taken for damage, which would have Load rename the file.
    if (!WholeNumber(version, 1, kVersion)) {
        reading.outcome = CatalogueReading::Outcome::Newer;
        return reading;
    }
    if (!root.value(QLatin1StringView("entries")).isArray())
        return reading;
    // From here on the file counts as read, even if its list is empty or every entry in it is left
    // out.
    reading.outcome = CatalogueReading::Outcome::Read;
    int number = 0;
    for (const QJsonValue& value : root.value(QLatin1StringView("entries")).toArray()) {
        // Counts good entries as well, so the number in a message is the entry's place in the
        // file, starting at 1.
        ++number;
        const QString problem = EntryOf(value, reading.entries);
        if (problem.isEmpty())
            continue;
        // A value that is no object gives an empty object here, and a member that is no text gives
        // an empty text, so the name can be put together from whatever is usable.
        const QJsonObject object = value.toObject();
        CatalogueEntry named;
        named.test = SingleLineText(object.value(QLatin1StringView("test")).toString());
        named.subtest = SingleLineText(object.value(QLatin1StringView("subtest")).toString());
        named.shortName = SingleLineText(object.value(QLatin1StringView("short")).toString());
        // Without a test and a short name, DisplayName would give " – Rechnen", so the subtest
        // stands alone.
        const QString name = named.test.trimmed().isEmpty() && named.shortName.isEmpty()
                                 ? named.subtest.trimmed()
                                 : DisplayName(named).trimmed();
        // The name and the reason are filled in by one call, so that a "%3" inside a name from the
        // file is not replaced by the reason.
        reading.leftOut
            << (name.isEmpty()
                    ? QStringLiteral("Eintrag %1: %2").arg(number).arg(problem)
                    : QStringLiteral("Eintrag %1 („%2“): %3").arg(number).arg(name, problem));
    }
    return reading;
}

QString CatalogueFolder()
{
    return ProgramFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

// Only remembers the folder; the disk is not touched and the list stays empty until Load.
Catalogue::Catalogue(QString folder) : folder_(std::move(folder)) {}

QString Catalogue::FilePath() const
{
    return folder_ + u'/' + kFileName;
}

// Ends in one of four ways: no file, entries read, a newer file left in place, or an unusable file
// renamed. Only a newer file and a failed renaming set blocked_.
void Catalogue::Load()
{
    // All results of an earlier call are cleared first, so a block is lifted once its cause is
    // gone.
    entries_.clear();
    problem_.clear();
    setAside_.clear();
    blocked_.clear();
    const QString path = FilePath();
    struct stat there {
    };
    // lstat looks at the name itself, so a link that leads nowhere still counts as something in
    // place. Only "does not exist" means an empty catalogue; other errors go on to the reading
    // below and are reported.
    if (::lstat(QFile::encodeName(path).constData(), &there) != 0 && errno == ENOENT)
        return;
    // The program's own folder: a link in the catalogue's place was planted, a pipe or a
    // device must not stop the program.
    const FileReading file = ReadRegularFile(path, kMaxFileSize, LinkRule::Refuse);
    // Holds for a file that was read but whose content is Broken; the branches for size and read
    // errors replace it.
    QString reason = QStringLiteral("Sein Inhalt ist kein Testkatalog dieses Programms.");
    if (file.tooLarge) {
        reason = QStringLiteral("Die Datei ist zu groß für einen Testkatalog.");
    } else if (!file.bytes) {
        reason = file.reason;
    } else {
        CatalogueReading read = ReadCatalogueJson(*file.bytes);
        const QString native = QDir::toNativeSeparators(path);
        if (read.outcome == CatalogueReading::Outcome::Newer) {
            // Two texts for two moments: blocked_ is what a later attempt to save returns,
            // problem_ is what Load has to tell at once. Returning here also keeps the file from
            // being renamed below.
            blocked_ = QStringLiteral("Der Testkatalog „%1“ wurde von einer neueren Version des "
                                      "Programms geschrieben und wird darum nicht "
                                      "überschrieben.")
                           .arg(native);
            problem_ = QStringLiteral("Der Testkatalog „%1“ wurde von einer neueren Version des "
                                      "Programms geschrieben. Diese Version zeigt ihn nicht an "
                                      "und lässt ihn unverändert; Änderungen am Katalog werden "
                                      "nicht gespeichert.")
                           .arg(native);
            return;
        }
        // Entries left out do not block saving: the next Replace writes only the ones that were
        // kept. A Broken outcome falls through to the setting aside.
        if (read.outcome == CatalogueReading::Outcome::Read) {
            entries_ = std::move(read.entries);
            if (!read.leftOut.isEmpty())
                problem_ = LeftOutText(native, read.leftOut);
            return;
        }
    }
    const QString native = QDir::toNativeSeparators(path);
    const QString aside = path + QStringLiteral(".unlesbar-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = aside;
    // The time stamp is only exact to the second, so a name already taken gets "-2", then "-3" and
    // so on.
    for (int n = 2; QFile::exists(target); ++n)
        target = aside + u'-' + QString::number(n);
    problem_ = QStringLiteral("Der Testkatalog „%1“ kann nicht gelesen werden. ").arg(native) +
               reason + u' ';
    // QFile::rename does not overwrite an existing file, so an older set-aside copy survives even
    // if the name is taken after the check. On success the catalogue's own name is free and saving
    // stays allowed.
    if (QFile::rename(path, target)) {
        setAside_ = target;
        problem_ += QStringLiteral("Die Datei wurde unverändert als „%1“ beiseitegelegt; das "
                                   "Programm arbeitet mit einem leeren Katalog weiter.")
                        .arg(QDir::toNativeSeparators(target));
    } else {
        blocked_ = QStringLiteral("Der Testkatalog „%1“ kann nicht gelesen werden und wird darum "
                                  "nicht überschrieben.")
                       .arg(native);
        problem_ += QStringLiteral("Sie konnte nicht beiseitegelegt werden und wird nicht "
                                   "überschrieben; Änderungen am Katalog werden nicht "
                                   "gespeichert.");
    }
}

// Does not run CheckEntry: an entry that breaks the rules would be written and then left out by
// the next Load, so callers check first.
FileResult Catalogue::Replace(std::vector<CatalogueEntry> entries)
{
    if (!blocked_.isEmpty())
        return FileResult::Failure(blocked_);
    if (const int error = MakePrivateFolder(folder_))
        return FileResult::Failure(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden. ")
                                       .arg(QDir::toNativeSeparators(folder_)) +
                                   FileErrorText(error));
    FileWriteOptions options;
    options.newFileMode = 0600;
    FileResult result = WriteFileReplacing(FilePath(), CatalogueJson(entries), options);
    // The list in memory changes only after the write has succeeded, so it does not get ahead of
    // the file. The bytes were made before the move, while `entries` was still whole.
    if (result)
        entries_ = std::move(entries);
    return result;
}

// Works on a copy, so a failed write leaves the current list untouched. An entry that is replaced
// keeps its place but is replaced as a whole: a note the new one lacks is gone.
FileResult Catalogue::Put(const CatalogueEntry& entry)
{
    std::vector<CatalogueEntry> entries = entries_;
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const CatalogueEntry& e) { return SameSubtest(e, entry); });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
    return Replace(std::move(entries));
}

} // namespace mirelo
