// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for control characters in the texts of a table: a text field, a cell, the
// exported page and the clipboard all hold a text as one line without control characters.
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

} // namespace mirelo
