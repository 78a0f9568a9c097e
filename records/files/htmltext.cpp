// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/htmltext.h"

#include "records/textrule.h"

#include <array>

namespace mirelo
{

namespace
{

// Code points of the bytes 0x80-0x9F; 0 marks a byte without a character.
constexpr std::array<char16_t, 32> kHighControlBlock = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88-0x8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98-0x9F
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

} // namespace

std::optional<char> ToWindows1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHighControlBlock.size(); ++i) {
        if (kHighControlBlock[i] != 0 && kHighControlBlock[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

QByteArray HtmlText(QStringView raw)
{
    // No control character reaches the page: the page's own CR LF line ends stay the only
    // bytes below 32, and no C1 control becomes a reference that browsers show as a
    // Windows-1252 character.
    const QString text = SingleLineText(raw);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(cp)) {
            cp = kReplacementCharacter;
        }
        switch (cp) {
        case U'&':
            out += "&amp;";
            continue;
        case U'<':
            out += "&lt;";
            continue;
        case U'>':
            out += "&gt;";
            continue;
        default:
            break;
        }
        if (const std::optional<char> byte = ToWindows1252(cp))
            out += *byte;
        else
            out += "&#" + QByteArray::number(static_cast<uint>(cp)) + ';';
    }
    return out;
}

} // namespace mirelo
