// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/catalogue/cataloguecsv.h"

#include "records/textrule.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace mirelo
{

namespace
{

// The names a column is known by in a header row besides its title (in SearchForm, blanks
// removed), by CatalogueColumn.
// clang-format off
const std::array<const char*, 4> kAliases[kCatalogueColumns] = {
    {"test", "testname", "verfahren", nullptr},
    {"untertest", "subtest", "skala", nullptr},
    {"kurzname", "kurz", "kurzel", "abkurzung"},
    {"m", "mittelwert", "mean", nullptr},
    {"sd", "standardabweichung", "s", nullptr},
    {"reliabilitat", "rel", "r", "rtt"},
    {"stichprobengrosse", "n", "stichprobe", "nrel"},
    {"anmerkung", "bemerkung", "notiz", "quelle"},
};
// clang-format on

// Windows-1252 in 0x80-0x9F; the rest of the byte range is Latin-1. Unassigned bytes become
// U+FFFD.
constexpr char16_t kCp1252High[32] = {u'€',   0xFFFD, u'‚', u'ƒ', u'„', u'…',   u'†', u'‡',
                                      u'ˆ',   u'‰',   u'Š', u'‹', u'Œ', 0xFFFD, u'Ž', 0xFFFD,
                                      0xFFFD, u'‘',   u'’', u'“', u'”', u'•',   u'–', u'—',
                                      u'˜',   u'™',   u'š', u'›', u'œ', 0xFFFD, u'ž', u'Ÿ'};

// Tries the encodings from the surest sign to the weakest: a byte order mark, then text that is
// valid UTF-8, then Windows-1252, which accepts any byte and so has to come last.
QString DecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Stateless makes a character cut off at the end of the bytes count as an error instead of
    // being held back for a next call, so such text also goes on to the single-byte reading.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could be negative and miss the
        // table. For 0x80 the index is 0, the euro sign.
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252High[byte - 0x80])
                                            : QChar(static_cast<char16_t>(byte));
    }
    return text;
}

// The fields are kept raw, with their blanks and line breaks. The line is stored because a quoted
// field can span several lines, so a row's place in the list does not tell where it stands in the
// file.
struct Row {
    int line = 0; // where it starts
    QStringList fields;
};

// Counts the candidates in the first row only, outside quotes, since decimal commas in the data
// rows would mislead the count: "Test;M;SD" has two semicolons and no comma.
QChar FindSeparator(const QString& text)
{
    int counts[3] = {0, 0, 0};
    const QChar candidates[3] = {u';', u'\t', u','};
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote switches the state twice and so leaves it unchanged. A line break inside
        // quotes belongs to a heading and does not end the row.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        for (int i = 0; i < 3; ++i) {
            if (!quoted && c == candidates[i])
                ++counts[i];
        }
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        // Only a higher count wins, so a tie goes to the earlier candidate, and a first row
        // without any of them gives the semicolon.
        if (counts[i] > counts[best])
            best = i;
    }
    return candidates[best];
}

// The rows of `text`; a quoted field may hold separators, quotes ("") and line breaks.
std::vector<Row> SplitRows(const QString& text, QChar separator)
{
    std::vector<Row> rows;
    Row row{1, {}};
    QString field;
    bool quoted = false;
    // Set once the current field has had its quoted part; a later quote in the same field is then
    // an ordinary character.
    bool wasQuoted = false;
    int line = 1;
    // Takes the number for the next row from `line`, so the caller has to count the line break
    // before calling it.
    const auto endRow = [&] {
        row.fields << field;
        field.clear();
        wasQuoted = false;
        rows.push_back(std::move(row));
        row = Row{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Has to be tested before the closing quote, as both begin with the same character;
            // the second quote is skipped.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Only the line feed is counted, so a CR LF pair inside quotes is one line.
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            row.fields << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair is one row end; otherwise each row would be followed by an empty one.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++line;
            endRow();
        } else {
            field += c;
        }
    }
    // Takes in a last row without a line break, but makes no extra row after a final one. The test
    // of `quoted` covers a file that ends right after an opening quote; an unclosed quote takes
    // the rest of the text into its field.
    if (!field.isEmpty() || !row.fields.isEmpty() || quoted)
        endRow();
    return rows;
}

// Compares whole names, not parts, so the short alias "s" does not catch "Subtest". Case, accents
// and blanks do not matter: "Stichproben Größe" is found as "stichprobengrosse".
std::optional<int> ColumnOf(const QString& name)
{
    QString folded = SearchForm(name);
    folded.remove(u' ');
    for (int column = 0; column < kCatalogueColumns; ++column) {
        // Unused places in the alias table are null and must be skipped before the comparison.
        for (const char* alias : kAliases[column]) {
            if (alias != nullptr && folded == QLatin1StringView(alias))
                return column;
        }
    }
    return std::nullopt;
}

// "0,87", "0.87", ",87" or ".87" as hundredths.
std::optional<int> Hundredths(const QString& field)
{
    QString text = ReadCommaDecimal(field.trimmed()).text;
    // Gives ",87" the same form as "0,87", so that one check of the beginning serves both.
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    if (!text.startsWith(QLatin1StringView("0.")))
        return std::nullopt;
    const QString digits = text.mid(2);
    // More than two digits are refused, not rounded: "0,875" has no value.
    if (digits.isEmpty() || digits.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        // isDigit also accepts the digits of other scripts, whose codes would spoil the sum; the
        // second test leaves only 0 to 9.
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // A single digit means tenths: "0,9" is 90 hundredths, while "0,09" is 9. "0,00" gives 0,
    // which CheckEntry refuses later.
    return digits.size() == 1 ? value * 10 : value;
}

// A whole number, digits only.
std::optional<int> SampleSize(const QString& field)
{
    // Nine digits still fit an int. The real limit is left to CheckEntry, so "12345678" is a
    // number here and is refused there with the message about the range.
    return DigitsValue(field.trimmed(), 9);
}

// A comma needs no quotes because CatalogueCsv separates with semicolons. Line breaks are not
// looked for: the texts must be single lines, as CheckEntry demands.
QString CsvField(const QString& text)
{
    if (!text.contains(u';') && !text.contains(u'"') && text.trimmed() == text)
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray CatalogueCsv(const std::vector<CatalogueEntry>& entries)
{
    QStringList header;
    for (int column = 0; column < kCatalogueColumns; ++column)
        header << CatalogueColumnTitle(static_cast<CatalogueColumn>(column));
    QString text = header.join(u';') + QStringLiteral("\r\n");
    for (const CatalogueEntry& entry : entries) {
        QString mean = entry.mean;
        QString sd = entry.sd;
        // The stored point becomes the decimal comma; ReadCatalogueCsv turns it back.
        mean.replace(u'.', u',');
        sd.replace(u'.', u',');
        // The padding to two digits matters: 7 hundredths must be written "0,07", since "0,7"
        // would be read back as 70.
        const QString reliability =
            QStringLiteral("0,%1").arg(entry.reliability, 2, 10, QLatin1Char('0'));
        // The order has to be that of CatalogueColumn, from which the header row is made;
        // otherwise values end up under the wrong title.
        const QStringList fields = {entry.test,
                                    entry.subtest,
                                    entry.shortName,
                                    mean,
                                    sd,
                                    reliability,
                                    entry.sampleSize ? QString::number(*entry.sampleSize)
                                                     : QString(),
                                    entry.note};
        QStringList row;
        for (const QString& field : fields)
            row << CsvField(field);
        text += row.join(u';') + QStringLiteral("\r\n");
    }
    // With the byte order mark, DecodeText recognises the file as UTF-8 without having to test it.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Reports on two levels: `reason` is set when the file as a whole cannot be used, and then no
// entries are returned; `problems` names single rows while the others are still taken.
CsvImport ReadCatalogueCsv(const QByteArray& bytes)
{
    CsvImport result;
    const QString text = DecodeText(bytes);
    std::vector<Row> rows = SplitRows(text, FindSeparator(text));
    if (rows.empty()) {
        result.reason = QStringLiteral("Die Datei ist leer.");
        return result;
    }
    // Where each column is in the file.
    int at[kCatalogueColumns];
    // -1 stands for a column the file does not have, as 0 is the first column.
    std::fill(std::begin(at), std::end(at), -1);
    const QStringList& header = rows.front().fields;
    for (int i = 0; i < header.size(); ++i) {
        // Columns may come in any order, and unknown headings are passed over. If a heading occurs
        // twice, the first one counts.
        if (const auto column = ColumnOf(header[i]); column && at[*column] < 0)
            at[*column] = i;
    }
    QStringList missing;
    // Only these four must be there; without the others, their fields are simply empty.
    for (const CatalogueColumn required : {CTest, CMean, CSd, CReliability}) {
        if (at[required] < 0)
            missing << QStringLiteral("„%1“").arg(CatalogueColumnTitle(required));
    }
    if (!missing.isEmpty()) {
        result.reason = QStringLiteral("Die erste Zeile nennt nicht die Spalten des "
                                       "Testkatalogs; es fehlt: %1.")
                            .arg(missing.join(QStringLiteral(", ")));
        return result;
    }

    QHash<QString, int> lineOfKey; // the line of each test and subtest taken
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // Rows of blanks or bare separators such as ";;;" are skipped without a message.
        bool empty = true;
        for (const QString& field : row.fields)
            empty = empty && field.trimmed().isEmpty();
        if (empty)
            continue;
        // Gives an empty text both for a column the file lacks and for a row that is too short, so
        // no index leaves the row.
        const auto field = [&](CatalogueColumn column) {
            const int i = at[column];
            return i >= 0 && i < row.fields.size() ? SingleLineText(row.fields[i]).trimmed()
                                                   : QString();
        };
        const auto problem = [&](QString reason) {
            result.problems.push_back({row.line, std::move(reason)});
        };
        CatalogueEntry entry;
        entry.test = field(CTest);
        entry.subtest = field(CSubtest);
        entry.shortName = field(CShort);
        entry.note = field(CNote);
        // As the catalogue keeps them: "," or "." as the point, at most one of them.
        const PointDecimal mean = ReadCommaDecimal(field(CMean));
        const PointDecimal sd = ReadCommaDecimal(field(CSd));
        if (!mean.onePoint) {
            problem(QStringLiteral("Der Mittelwert „%1“ ist keine Zahl.").arg(field(CMean)));
            continue;
        }
        if (!sd.onePoint) {
            problem(QStringLiteral("Die Standardabweichung „%1“ ist keine Zahl.").arg(field(CSd)));
            continue;
        }
        entry.mean = mean.text;
        entry.sd = sd.text;
        const auto reliability = Hundredths(field(CReliability));
        if (!reliability) {
            problem(QStringLiteral("Die Reliabilität „%1“ ist keine Zahl wie 0,87.")
                        .arg(field(CReliability)));
            continue;
        }
        entry.reliability = *reliability;
        // An empty field means that no sample size is known, which is allowed; text that is not a
        // number is an error and must not pass as unknown.
        if (const QString sample = field(CSample); !sample.isEmpty()) {
            entry.sampleSize = SampleSize(sample);
            if (!entry.sampleSize) {
                problem(
                    QStringLiteral("Die Stichprobengröße „%1“ ist keine ganze Zahl.").arg(sample));
                continue;
            }
        }
        // The same rules as for the JSON file, so an imported entry is not left out when the saved
        // catalogue is loaded again. Ranges and the test's name are judged only here.
        if (const QString reason = CheckEntry(entry); !reason.isEmpty()) {
            problem(reason);
            continue;
        }
        const QString key = SubtestKey(entry);
        // The first valid row of a test and subtest wins. Rows refused above never reach the
        // table, so a faulty row does not block a correct one further down.
        if (const auto same = lineOfKey.constFind(key); same != lineOfKey.cend()) {
            problem(
                QStringLiteral("Test und Untertest stehen schon in Zeile %1.").arg(same.value()));
            continue;
        }
        lineOfKey.insert(key, row.line);
        result.entries.push_back(std::move(entry));
    }
    return result;
}

} // namespace mirelo
