// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/tablemode.h"

namespace mirelo
{

// The title, headers and widths are built anew on every call. Headers and widths pair up by
// position, so a column moved in one list must move in the other.
std::optional<TableMode> TableModeFor(TableKind kind)
{
    // There is no default label, so a compiler that checks enum switches can point here when a
    // kind is added.
    switch (kind) {
    case TableKind::Invariance:
        // The eight widths add up to 700 pixels in both kinds, here 30+195+60+40+75+80+45+175.
        return TableMode{QStringLiteral("Invarianzberechnung nach Huber"),
                         {QStringLiteral("Nr."), QStringLiteral("Bezeichnung"),
                          QStringLiteral("Rel.-koeff."), QStringLiteral("Sp N"),
                          QStringLiteral("Linke Grenze"), QStringLiteral("Rechte Grenze"),
                          QStringLiteral("Intervall"), QStringLiteral("Invarianz")},
                         {30, 195, 60, 40, 75, 80, 45, 175}};
    case TableKind::Classification:
        return TableMode{QStringLiteral("Klassifikation der Testwerte nach Westhoff und Kluck"),
                         {QStringLiteral("Bezeichnung"), QStringLiteral("Testwert"),
                          QStringLiteral("SP-M"), QStringLiteral("SP-SD"),
                          QStringLiteral("L-Grenze"), QStringLiteral("R-Grenze"),
                          QStringLiteral("Methode"), QStringLiteral("Klassifikation")},
                         {205, 50, 40, 40, 50, 50, 50, 215}};
    }
    // Reached only by a number cast to TableKind that is no enumerator, such as 2.
    return std::nullopt;
}

} // namespace mirelo
