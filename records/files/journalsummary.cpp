// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass reading behind SummariseJournal: a journal told from its bytes without building
// its records, for the journals a restore only has to sort.

#include "records/files/journalformat.h"
#include "records/files/journalformat_p.h"

#include "records/files/jsonnumber.h"
#include "records/tablemode.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace mirelo
{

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

} // namespace mirelo
