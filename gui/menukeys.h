// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar by keyboard, as users of programs born on Windows expect it: Alt alone
// highlights the first menu (the menu bar's own keyboard mode, which the program's style turns
// on), F10 opens it; the arrow keys move, Enter or Down opens a menu and Enter chooses an entry,
// Escape leaves, and the focus goes back to the control that had it.
#pragma once

class QMainWindow;

namespace mirelo
{

// Gives `window` the F10 key for its menu bar.
void EnableMenuBarKeys(QMainWindow& window);

} // namespace mirelo
