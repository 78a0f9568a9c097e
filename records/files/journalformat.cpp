// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/journalformat.h"
#include "records/files/journalformat_p.h"

#include "records/files/fileerrors.h"
#include "records/files/jsonnumber.h"
#include "records/files/jsonscan.h"
#include "records/sourcecheck.h"
#include "records/tablemode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

namespace mirelo
{

namespace
{

// The format's keys, for the writer and the reader alike.
namespace key
{
const QString format = QStringLiteral("format");
const QString version = QStringLiteral("version");
const QString tables = QStringLiteral("tables");
const QString mode = QStringLiteral("mode");
const QString deletedSinceExport = QStringLiteral("deletedSinceExport");
const QString records = QStringLiteral("records");
const QString cells = QStringLiteral("cells");
const QString exported = QStringLiteral("exported");
const QString source = QStringLiteral("source");
const QString caseFile = QStringLiteral("caseFile");
} // namespace key

QJsonObject TableObject(TableKind kind, const RecordStore& store)
{
    QJsonArray records;
    for (int k = 1; k <= store.RecordCount(); ++k) {
        QJsonArray cells;
        for (const QString& cell : store.Record(k))
            cells.append(cell);
        QJsonObject record{{key::cells, cells}, {key::exported, store.Exported(k)}};
        if (const std::optional<ClassificationSource>& source = store.Source(k))
            record.insert(key::source, SourceJson(*source));
        records.append(record);
    }
    return QJsonObject{{key::mode, KindNumber(kind)},
                       {key::deletedSinceExport, store.DeletedSinceExport()},
                       {key::records, records}};
}

// The versions a reader knows, 1 up to `newest`; every check of the version is here.
// The value's range is checked before it is converted, so that no value of the file (such as
// 1e300) reaches a conversion it does not fit.
enum class VersionCheck { Known, Newer, Broken };
VersionCheck CheckVersion(const QJsonValue& value, int newest)
{
    if (!value.isDouble())
        return VersionCheck::Broken;
    const double version = value.toDouble();
    if (!(version >= 1) || version != std::floor(version))
        return VersionCheck::Broken;
    return version > newest ? VersionCheck::Newer : VersionCheck::Known;
}

TablesReading Unreadable(TablesFault fault, int table = 0, int count = 0)
{
    return TablesReading{std::nullopt, fault, table, count, {}, {}};
}

// Where the file holds a key twice: in a record (the table's position in "tables" and the
// record's in "records"), in a record's source, or elsewhere, which breaks the whole file.
struct Duplicates {
    bool elsewhere = false;
    std::set<std::pair<int, int>> records;
    std::set<std::pair<int, int>> sources;
};

Duplicates FindDuplicates(const std::vector<JsonPath>& paths)
{
    Duplicates found;
    for (const JsonPath& path : paths) {
        const bool inRecord = path.size() >= 4 && path[0].key == key::tables &&
                              path[1].index >= 0 && path[2].key == key::records &&
                              path[2].index < 0 && path[3].index >= 0;
        if (!inRecord) {
            found.elsewhere = true;
            continue;
        }
        const std::pair<int, int> where{path[1].index, path[3].index};
        if (path.size() >= 5 && path[4].key == key::source && path[4].index < 0)
            found.sources.insert(where);
        else
            found.records.insert(where);
    }
    return found;
}

// The cells of a record, or nothing when it is no record of eight text cells with its
// "exported".
std::optional<TabRecord> RecordCells(const QJsonValue& item)
{
    if (!item.isObject())
        return std::nullopt;
    const QJsonValue cells = item.toObject().value(key::cells);
    if (!cells.isArray() || cells.toArray().size() != kTabColumns ||
        !item.toObject().value(key::exported).isBool())
        return std::nullopt;
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c) {
        const QJsonValue cell = cells.toArray().at(c);
        if (!cell.isString())
            return std::nullopt;
        record[c] = TabCell(cell.toString());
    }
    return record;
}

} // namespace

TablesFileKind JournalKind()
{
    return TablesFileKind{QStringLiteral("mirelo-journal"), kJournalVersion, 2};
}

namespace
{

QJsonObject TablesRoot(const TablesFileKind& kind, const TableStores& tables)
{
    QJsonArray list;
    for (const TableKind table : kTableKinds)
        list.append(TableObject(table, tables[KindNumber(table)]));
    return QJsonObject{
        {key::format, kind.format}, {key::version, kind.version}, {key::tables, list}};
}

} // namespace

QByteArray TablesFileBytes(const TablesFileKind& kind, const TableStores& tables)
{
    return QJsonDocument(TablesRoot(kind, tables)).toJson(QJsonDocument::Compact);
}

bool KeepsAsCaseFile(const QString& path)
{
    return path.startsWith(u'/') && !path.contains(QChar(0)) &&
           path.toUtf8().size() <= kMaxCaseFilePathBytes;
}

QByteArray JournalBytes(const TableStores& tables, const QString& caseFile)
{
    QJsonObject root = TablesRoot(JournalKind(), tables);
    if (KeepsAsCaseFile(caseFile))
        root.insert(key::caseFile, caseFile);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

TablesReading ReadTablesFile(const TablesFileKind& kind, const QByteArray& bytes)
{
    // A number beyond a double's range is read as null: it breaks what holds it, not the file.
    const JsonScan scan = ScanJson(bytes);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(scan.inRange, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Unreadable(TablesFault::NoJson);
    const QJsonObject root = document.object();
    if (root.value(key::format).toString() != kind.format)
        return Unreadable(TablesFault::OtherFormat);
    switch (CheckVersion(root.value(key::version), kind.version)) {
    case VersionCheck::Known:
        break;
    case VersionCheck::Newer:
        return Unreadable(TablesFault::Newer);
    case VersionCheck::Broken:
        return Unreadable(TablesFault::BrokenVersion);
    }
    // A known version: a whole number from 1 to kind.version.
    const double fileVersion = root.value(key::version).toDouble();
    const Duplicates duplicates = FindDuplicates(scan.duplicateKeys);
    if (duplicates.elsewhere)
        return Unreadable(TablesFault::KeyTwice);

    const QJsonValue list = root.value(key::tables);
    if (!list.isArray())
        return Unreadable(TablesFault::NoTableList);
    TableStores tables;
    std::vector<RecordFaultAt> faults;
    std::array<bool, 2> seen{};
    const QJsonArray tableList = list.toArray();
    for (int t = 0; t < tableList.size(); ++t) {
        const QJsonValue entry = tableList.at(t);
        const QJsonObject table = entry.toObject();
        const std::optional<int> mode = WholeNumber(table.value(key::mode), 0, 1);
        if (!entry.isObject() || !mode || seen[*mode])
            return Unreadable(TablesFault::BrokenTable, t + 1);
        seen[*mode] = true;
        const QJsonValue records = table.value(key::records);
        const std::optional<int> deleted =
            WholeNumber(table.value(key::deletedSinceExport), 0, 1 << 30);
        if (!records.isArray() || !deleted)
            return Unreadable(TablesFault::BrokenTable, t + 1);
        if (records.toArray().size() > kMaxRecords)
            return Unreadable(TablesFault::TooManyRecords, *mode,
                              static_cast<int>(records.toArray().size()));
        RecordStore store;
        const QJsonArray recordList = records.toArray();
        for (int r = 0; r < recordList.size(); ++r) {
            const QJsonValue item = recordList.at(r);
            const std::optional<TabRecord> cells = RecordCells(item);
            if (!cells || duplicates.records.count({t, r}) > 0) {
                faults.push_back(
                    {*mode, r + 1, cells ? RecordFault::KeyTwice : RecordFault::Unreadable});
                continue;
            }
            // Rows of a version before firstSourceVersion keep no source; from then on a row
            // may.
            std::optional<ClassificationSource> source;
            const QJsonValue sourceValue = item.toObject().value(key::source);
            if (fileVersion >= kind.firstSourceVersion && !sourceValue.isUndefined()) {
                source = ReadSource(sourceValue);
                if (!source || duplicates.sources.count({t, r}) > 0) {
                    source.reset();
                    faults.push_back({*mode, r + 1, RecordFault::SourceBroken});
                } else if (!SourceReproducesCells(*source, *cells)) {
                    source.reset();
                    faults.push_back({*mode, r + 1, RecordFault::SourceDiffers});
                }
            }
            // At most 100, checked above.
            (void)store.AddRecord(*cells, source, item.toObject().value(key::exported).toBool());
        }
        store.SetDeletedSinceExport(*deleted);
        tables[*mode] = std::move(store);
    }
    std::stable_sort(
        faults.begin(), faults.end(),
        [](const RecordFaultAt& a, const RecordFaultAt& b) { return a.table < b.table; });
    return TablesReading{std::move(tables), TablesFault::None, 0, 0, std::move(faults), root};
}

JournalReading ReadJournal(const QByteArray& bytes)
{
    TablesReading reading = ReadTablesFile(JournalKind(), bytes);
    switch (reading.fault) {
    case TablesFault::None:
        break;
    case TablesFault::OtherFormat:
        return JournalReading{std::nullopt,
                              QStringLiteral("Die Datei ist keine Sicherung von Mirelo."),
                              false,
                              {},
                              {}};
    case TablesFault::Newer:
        return JournalReading{
            std::nullopt,
            QStringLiteral("Die Datei stammt von einer neueren Version von Mirelo."),
            true,
            {},
            {}};
    default:
        return JournalReading{std::nullopt, DamagedFileText(), false, {}, {}};
    }
    std::vector<JournalRowLoss> losses;
    for (const RecordFaultAt& fault : reading.recordFaults) {
        const bool leftOut =
            fault.fault == RecordFault::Unreadable || fault.fault == RecordFault::KeyTwice;
        losses.push_back(
            {fault.table, fault.row,
             leftOut ? JournalRowLoss::Kind::LeftOut : JournalRowLoss::Kind::WithoutSource});
    }
    const QString caseFile = reading.root.value(key::caseFile).toString();
    return JournalReading{std::move(reading.tables), QString(), false, std::move(losses),
                          KeepsAsCaseFile(caseFile) ? caseFile : QString()};
}

namespace
{

// One pass over a journal's bytes that checks everything ReadJournal checks on the way to
// ContentOf, keeping nothing but counts. It walks only ground where it is sure how
// QJsonDocument and ScanJson read: JSON's four blanks, strings of well-formed UTF-8 (no
// noncharacter) with the short escapes, numbers of at most 15 digits without an exponent
// (exact in a double, in range), true, false and null, at most kMaxDepth levels, and objects
// whose keys are plain and differ. Every other byte, and every breach of the format's rules,
// ends the pass without an answer.
class QuickScan
{
public:
    explicit QuickScan(const QByteArray& bytes)
        : p_(bytes.constData()), end_(bytes.constData() + bytes.size())
    {
    }

    std::optional<JournalContent> Content()
    {
        bool formatKnown = false;
        std::optional<QJsonValue> version;
        bool tablesRead = false;
        Counts counts;
        const bool read = Object([&](std::string_view key) {
            if (key == "format" && Next('"')) {
                std::string_view text;
                bool plain = false;
                if (!String(&text, &plain))
                    return false;
                formatKnown = plain && text == "mirelo-journal";
                return true;
            }
            if (key == "version" && NextIsNumber()) {
                QJsonValue value;
                if (!Number(&value))
                    return false;
                version = value;
                return true;
            }
            if (key == "tables" && Next('[')) {
                tablesRead = true;
                return Tables(&counts);
            }
            return Value(1);
        });
        Blanks();
        if (!read || p_ != end_ || !formatKnown || !version)
            return std::nullopt;
        switch (CheckVersion(*version, kJournalVersion)) {
        case VersionCheck::Newer:
            return JournalContent::Newer;
        case VersionCheck::Broken:
            return std::nullopt;
        case VersionCheck::Known:
            break;
        }
        if (!tablesRead)
            return std::nullopt;
        if (counts.readable > 0)
            return JournalContent::Rows;
        return counts.records > 0 ? JournalContent::NoRowReadable : JournalContent::NoRows;
    }

private:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxKeys = 32;

    struct Counts {
        int records = 0;  // all records of all tables
        int readable = 0; // those that come back
    };

    void Blanks()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // Whether the next byte after blanks is `c`; takes the blanks.
    bool Next(char c)
    {
        Blanks();
        return p_ < end_ && *p_ == c;
    }
    bool NextIsNumber()
    {
        Blanks();
        return p_ < end_ && (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'));
    }
    // Takes `c` after blanks.
    bool Take(char c)
    {
        if (!Next(c))
            return false;
        ++p_;
        return true;
    }

    // The length of the well-formed UTF-8 sequence of two to four bytes at p_, or 0.
    int Utf8Length() const
    {
        const auto byte = [this](int i) {
            return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0u;
        };
        const auto follows = [](unsigned b) { return (b & 0xC0u) == 0x80u; };
        const unsigned lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF)
            return follows(byte(1)) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            const unsigned b1 = byte(1);
            if (!follows(b1) || !follows(byte(2)) || (lead == 0xE0 && b1 < 0xA0) ||
                (lead == 0xED && b1 > 0x9F)) // overlong, or a surrogate
                return 0;
            const unsigned code = ((lead & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
            const bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || code >= 0xFFFE;
            return noncharacter ? 0 : 3;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const unsigned b1 = byte(1);
            if (!follows(b1) || !follows(byte(2)) || !follows(byte(3)) ||
                (lead == 0xF0 && b1 < 0x90) || (lead == 0xF4 && b1 > 0x8F))
                return 0;
            const bool noncharacter = (b1 & 0x0Fu) == 0x0Fu && byte(2) == 0xBF && byte(3) >= 0xBE;
            return noncharacter ? 0 : 4;
        }
        return 0;
    }

    // A string at p_; `plain` tells whether it holds no escape, so that `text` is its content.
    bool String(std::string_view* text, bool* plain)
    {
        if (p_ >= end_ || *p_ != '"')
            return false;
        const char* const start = ++p_;
        *plain = true;
        while (p_ < end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                *text = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (end_ - p_ < 2 ||
                    std::string_view("\"\\/bfnrt").find(p_[1]) == std::string_view::npos)
                    return false;
                *plain = false;
                p_ += 2;
            } else if (c < 0x20) {
                return false;
            } else if (c < 0x80) {
                ++p_;
            } else {
                const int length = Utf8Length();
                if (length == 0)
                    return false;
                p_ += length;
            }
        }
        return false;
    }
    bool String()
    {
        std::string_view text;
        bool plain = false;
        return String(&text, &plain);
    }

    // A number at p_, as QJsonDocument keeps it (a whole one as an integer) when `value` is
    // given.
    bool Number(QJsonValue* value)
    {
        const char* const start = p_;
        if (p_ < end_ && *p_ == '-')
            ++p_;
        const auto digits = [this] {
            const char* const from = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            return p_ - from;
        };
        const char* const whole = p_;
        const auto wholeDigits = digits();
        if (wholeDigits == 0 || (wholeDigits > 1 && *whole == '0'))
            return false;
        auto count = wholeDigits;
        bool integer = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            const auto fraction = digits();
            if (fraction == 0)
                return false;
            count += fraction;
            integer = false;
        }
        // A number must be followed by something (else QJsonDocument refuses the text).
        if (count > 15 || p_ >= end_)
            return false;
        if (value != nullptr) {
            if (integer) {
                qint64 n = 0;
                std::from_chars(start, p_, n);
                *value = QJsonValue(n);
            } else {
                double d = 0;
                std::from_chars(start, p_, d);
                *value = QJsonValue(d);
            }
        }
        return true;
    }

    bool Literal(std::string_view word)
    {
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // Any value, checked and passed over.
    bool Value(int depth)
    {
        Blanks();
        if (p_ >= end_ || depth > kMaxDepth)
            return false;
        switch (*p_) {
        case '{':
            return Object([this, depth](std::string_view) { return Value(depth + 1); });
        case '[':
            return Array([this, depth] { return Value(depth + 1); });
        case '"':
            return String();
        case 't':
            return Literal("true");
        case 'f':
            return Literal("false");
        case 'n':
            return Literal("null");
        default:
            return Number(nullptr);
        }
    }

    // An object, each member's value read by `member(key)` from where it starts.
    template <typename Member> bool Object(Member&& member)
    {
        if (!Take('{'))
            return false;
        if (Take('}'))
            return true;
        std::array<std::string_view, kMaxKeys> keys;
        std::size_t count = 0;
        do {
            Blanks();
            std::string_view key;
            bool plain = false;
            if (!String(&key, &plain) || !plain || !Take(':') || count == keys.size() ||
                std::find(keys.begin(), keys.begin() + count, key) != keys.begin() + count)
                return false;
            keys[count++] = key;
            Blanks();
            if (!member(key))
                return false;
        } while (Take(','));
        return Take('}');
    }

    // An array, each element read by `element()` from where it starts.
    template <typename Element> bool Array(Element&& element)
    {
        if (!Take('['))
            return false;
        if (Take(']'))
            return true;
        do {
            Blanks();
            if (!element())
                return false;
        } while (Take(','));
        return Take(']');
    }

    // The whole number in [min, max] (min >= 0) a member holds, as WholeNumber reads it, or -1.
    bool WholeMember(int* number, int min, int max, int depth)
    {
        *number = -1;
        if (!NextIsNumber())
            return Value(depth);
        QJsonValue value;
        if (!Number(&value))
            return false;
        *number = WholeNumber(value, min, max).value_or(-1);
        return true;
    }

    bool Tables(Counts* counts)
    {
        std::array<bool, 2> seen{};
        return Array([&] {
            int mode = -1;
            int deleted = -1;
            bool recordsRead = false;
            const bool read = Object([&](std::string_view key) {
                if (key == "mode")
                    return WholeMember(&mode, 0, 1, 3);
                if (key == "deletedSinceExport")
                    return WholeMember(&deleted, 0, 1 << 30, 3);
                if (key == "records" && Next('[')) {
                    recordsRead = true;
                    return Records(counts);
                }
                return Value(3);
            });
            if (!read || mode < 0 || seen[mode] || deleted < 0 || !recordsRead)
                return false;
            seen[mode] = true;
            return true;
        });
    }

    bool Records(Counts* counts)
    {
        int inTable = 0;
        return Array([&] {
            if (++inTable > kMaxRecords)
                return false;
            ++counts->records;
            if (!Next('{'))
                return Value(4); // no object: left out
            bool cells = false;
            bool exported = false;
            const bool read = Object([&](std::string_view key) {
                if (key == "cells" && Next('[')) {
                    int strings = 0;
                    bool allStrings = true;
                    const bool cellsRead = Array([&] {
                        if (Next('"')) {
                            ++strings;
                            return String();
                        }
                        allStrings = false;
                        return Value(6);
                    });
                    cells = allStrings && strings == kTabColumns;
                    return cellsRead;
                }
                if (key == "exported" && (Next('t') || Next('f'))) {
                    exported = true;
                    return Value(5);
                }
                return Value(5);
            });
            if (read && cells && exported)
                ++counts->readable;
            return read;
        });
    }

    const char* p_;
    const char* const end_;
};

} // namespace

std::optional<JournalContent> QuickJournalContent(const QByteArray& bytes)
{
    return QuickScan(bytes).Content();
}

JournalContent ContentOf(const JournalReading& reading)
{
    if (reading.newer)
        return JournalContent::Newer;
    if (!reading.tables)
        return JournalContent::Unreadable;
    if (std::any_of(reading.tables->cbegin(), reading.tables->cend(),
                    [](const RecordStore& s) { return s.RecordCount() > 0; }))
        return JournalContent::Rows;
    // Every record that cannot be read is a loss: there were some.
    return reading.losses.empty() ? JournalContent::NoRows : JournalContent::NoRowReadable;
}

JournalSummary SummariseJournal(const QByteArray& bytes)
{
    if (const std::optional<JournalContent> content = QuickJournalContent(bytes))
        return {*content, QString()};
    const JournalReading reading = ReadJournal(bytes);
    const JournalContent content = ContentOf(reading);
    return {content, content == JournalContent::Unreadable ? reading.problem : QString()};
}

} // namespace mirelo
