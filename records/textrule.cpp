// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/textrule.h"

namespace mirelo
{

namespace
{

// Tab and the line breaks: LF, VT, FF, CR, NEL, line and paragraph separator.
constexpr bool BecomesBlank(char16_t u)
{
    return (u >= u'\t' && u <= u'\r') || u == u'\u0085' || u == u'\u2028' || u == u'\u2029';
}

// C0, DEL and C1.
constexpr bool IsControl(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

QString SingleLineText(QStringView text, int* pos)
{
    QString line;
    line.reserve(text.size());
    qsizetype newPos = pos != nullptr ? *pos : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (pos != nullptr && i == *pos)
            newPos = line.size();
        const char16_t u = text[i].unicode();
        if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // CR LF is one line break: the LF makes the blank
        if (BecomesBlank(u))
            line += u' ';
        else if (!IsControl(u))
            line += text[i];
    }
    if (pos != nullptr)
        *pos = static_cast<int>(*pos >= text.size() ? line.size() : newPos);
    return line;
}

PointDecimal ReadCommaDecimal(QStringView text)
{
    PointDecimal decimal{text.toString().replace(u',', u'.'), true};
    decimal.onePoint = decimal.text.count(u'.') <= 1;
    return decimal;
}

} // namespace mirelo
