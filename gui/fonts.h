// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts: a sans font shipped by Debian (Liberation Sans) in every window, 11
// pixels by default, 13 pixels for the main window's group boxes.
#pragma once

#include <QFont>
#include <QString>

namespace mirelo
{

inline constexpr const char* kFontFamily = "Liberation Sans";
inline constexpr int kDefaultFontPixels = 11;
inline constexpr int kGroupFontPixels = 13;

// The font every window starts from.
inline QFont ProgramFont()
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kDefaultFontPixels);
    return font;
}

} // namespace mirelo
