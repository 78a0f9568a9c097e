// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules for texts the user gives: the one rule for control characters in the texts of a
// table (a text field, a cell, the exported page and the clipboard all hold a text as one line
// without control characters), and the one reader of a decimal written with a comma.
#pragma once

#include <QString>
#include <QStringView>

namespace mirelo
{

// `text` as one line without control characters:
// - a line break becomes one blank: CR LF (one break), CR, LF, VT, FF, NEL (U+0085), the line
//   separator (U+2028) and the paragraph separator (U+2029); so does a tab;
// - every other control character is dropped: the C0 controls U+0000-U+001F, DEL (U+007F) and
//   the C1 controls U+0080-U+009F;
// - everything else stays as it is (format characters, surrogates, private use).
// Two breaks in a row are two blanks ("a\n\rb" and "a\n\nb" give "a  b"): words stay apart,
// and nothing is trimmed or joined.
//   SingleLineText(u"Klient\r\nMeier")      == "Klient Meier"
//   SingleLineText(u"a\tb\u2028c")          == "a b c"
//   SingleLineText(u"A\aB\x1b[0m\u009b")    == "AB[0m"
// When `pos` is given it is a cursor position in `text` and is moved to the same place in the
// result (a position after the end stays at the end).
//
// Fields apply it to what arrives; the export and both clipboard forms apply it to every text
// first and escape afterwards.
QString SingleLineText(QStringView text, int* pos = nullptr);

// A decimal as the user writes it: `text` with its decimal comma as the point the number
// reader (ReadDecimal) takes, and whether it holds one point at most, as a decimal does.
struct PointDecimal {
    QString text;         // every "," turned into "."; nothing else changes
    bool onePoint = true; // no more than one "," or "." in all
};

// Reads a decimal from a field or a file in which a comma is the decimal point as a point is.
// Nothing is trimmed and nothing else is checked: whether the text is a number is the number
// reader's question, and each field keeps its own way of refusing what is no number.
//   ReadCommaDecimal(u"10,5")   == {"10.5", true}
//   ReadCommaDecimal(u",87")    == {".87", true}
//   ReadCommaDecimal(u"zehn")   == {"zehn", true}
//   ReadCommaDecimal(u"1,2.3")  == {"1.2.3", false}
//   ReadCommaDecimal(u" 1,5 ")  == {" 1.5 ", true}
// The catalogue's CSV reader and edit window and the score check's cut-off field read with it.
PointDecimal ReadCommaDecimal(QStringView text);

} // namespace mirelo
