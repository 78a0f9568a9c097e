// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text for the exported HTML page: Windows-1252 bytes with the markup characters escaped.
#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace mirelo
{

// The Windows-1252 byte of a code point, or nothing when the character set has no such
// character. 0x00-0x7F and 0xA0-0xFF are the same as in Unicode; 0x80-0x9F hold typographic
// characters ("€" U+20AC is 0x80, "„" U+201E is 0x84, "–" U+2013 is 0x96). The code points
// U+0080-U+009F themselves and the five unused bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D have no byte.
std::optional<char> ToWindows1252(char32_t codePoint);

// `text` as it goes into the page: first SingleLineText (line breaks and tabs become a blank,
// other control characters are dropped), then "&" "<" ">" become "&amp;" "&lt;" "&gt;", every
// other character its Windows-1252 byte, and a character without one a decimal character
// reference.
//   HtmlText(u"Prüfung & <Test>") == "Pr\xFC" "fung &amp; &lt;Test&gt;"
//   HtmlText(u"Ω")                == "&#937;"
//   HtmlText(u"😀")               == "&#128512;"   (one reference for the surrogate pair)
// A lone surrogate (broken UTF-16) is written as U+FFFD, "&#65533;".
//   HtmlText(u"Meier\r\nAnna\tB") == "Meier Anna B"
//   HtmlText(u"A\aB\x1b\u009b")   == "AB"        (no "&#155;" for the C1 control CSI)
QByteArray HtmlText(QStringView text);

} // namespace mirelo
