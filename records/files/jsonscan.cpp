// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/jsonscan.h"

#include <QSet>

#include <utility>

namespace mirelo
{

namespace
{

// Deeper than QJsonDocument reads: nothing it accepts comes near.
constexpr int kMaxDepth = 4096;

// Whether `token` is written as JSON writes a number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(const QByteArray& token)
{
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    // A leading zero ends the whole part: for "01", i stops at 1 and the length check at the end
    // refuses the token.
    if (i < token.size() && token[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == token.size();
}

// Reads the text once from front to back by recursive descent. Each reader starts on the first
// character of its piece and, on success, leaves pos_ just behind it; false ends the whole scan.
// Findings gather in members, so those made before a fault survive it.
class Scanner
{
public:
    explicit Scanner(const QByteArray& json) : text_(json) {}

    // Good for one call, since it moves found_ out. The result of value() is not needed: a fault
    // merely ends the search early.
    JsonScan Run()
    {
        skipBlanks();
        value(0);
        JsonScan scan{std::move(found_), text_};
        // From the back, so that the earlier places stay where they are.
        for (auto it = huge_.crbegin(); it != huge_.crend(); ++it)
            scan.inRange.replace(it->first, it->second, "null");
        return scan;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end equals no character the readers look for, so they fail there without a
    // test of their own.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    // Reads a string at pos_ (on its opening quote) and answers its text.
    bool string(QString& out)
    {
        out.clear();
        if (peek() != '"')
            return false;
        ++pos_;
        // Start of the bytes not yet copied to out. Copying whole stretches keeps the bytes of a
        // multi-byte UTF-8 character together for the conversion.
        qsizetype run = pos_;
        const auto flush = [&] { out += QString::fromUtf8(text_.mid(run, pos_ - run)); };
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c == '"') {
                flush();
                ++pos_;
                return true;
            }
            if (c != '\\') {
                ++pos_;
                continue;
            }
            flush();
            ++pos_;
            if (atEnd())
                return false;
            const char e = text_[pos_++];
            switch (e) {
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                if (pos_ + 4 > text_.size())
                    return false;
                bool ok = false;
                const uint unit = text_.mid(pos_, 4).toUInt(&ok, 16);
                if (!ok)
                    return false;
                // Each escape adds one UTF-16 unit, so a surrogate pair written as two escapes
                // joins up in the QString.
                out += QChar(static_cast<char16_t>(unit));
                pos_ += 4;
                break;
            }
            default: // '"', '\\', '/'
                out += QLatin1Char(e);
                break;
            }
            run = pos_;
        }
        return false;
    }

    bool value(int depth)
    {
        // Bounds the recursion, so that a long row of opening brackets cannot use up the stack.
        if (depth > kMaxDepth)
            return false;
        switch (peek()) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"': {
            // The text is of no interest, but it must be read as a string, or a bracket or comma
            // inside it would be taken for structure.
            QString ignored;
            return string(ignored);
        }
        default: {
            // A number, true, false or null: up to the next delimiter.
            const qsizetype start = pos_;
            while (!atEnd() && peek() != ',' && peek() != '}' && peek() != ']' && peek() != ' ' &&
                   peek() != '\t' && peek() != '\n' && peek() != '\r')
                ++pos_;
            const QByteArray token = text_.mid(start, pos_ - start);
            bool ok = false;
            if (IsJsonNumber(token) && (token.toDouble(&ok), !ok))
                huge_.emplace_back(start, pos_ - start);
            return true;
        }
        }
    }

    bool object(int depth)
    {
        ++pos_; // '{'
        QSet<QString> keys;
        bool reported = false;
        skipBlanks();
        if (peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipBlanks();
            QString key;
            if (!string(key))
                return false;
            // path_ still leads to this object, as the key is pushed only further down:
            // {"a":{"b":1,"b":2}} reports {"a"}. A third "b" adds nothing, because reported is
            // set.
            if (keys.contains(key) && !reported) {
                found_.push_back(path_);
                reported = true;
            }
            keys.insert(key);
            skipBlanks();
            if (peek() != ':')
                return false;
            ++pos_;
            skipBlanks();
            path_.push_back({key, -1});
            const bool ok = value(depth + 1);
            // Taken off before the result is looked at, so path_ again names this object when its
            // next key is checked.
            path_.pop_back();
            if (!ok)
                return false;
            skipBlanks();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() != '}')
                return false;
            ++pos_;
            return true;
        }
    }

    bool array(int depth)
    {
        ++pos_; // '['
        skipBlanks();
        if (peek() == ']') {
            ++pos_;
            return true;
        }
        for (int index = 0;; ++index) {
            skipBlanks();
            path_.push_back({QString(), index});
            const bool ok = value(depth + 1);
            path_.pop_back();
            if (!ok)
                return false;
            skipBlanks();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() != ']')
                return false;
            ++pos_;
            return true;
        }
    }

    // Only a reference: the text must outlive the scanner.
    const QByteArray& text_;
    qsizetype pos_ = 0;
    JsonPath path_;
    std::vector<JsonPath> found_;
    // In rising order, as the scan runs forward; Run relies on this. "[1e400,-1e999]" gives (1, 5)
    // and (7, 6), and replacing the second first leaves position 1 valid.
    std::vector<std::pair<qsizetype, qsizetype>> huge_; // where and how long
};

} // namespace

JsonScan ScanJson(const QByteArray& json)
{
    return Scanner(json).Run();
}

} // namespace mirelo
