// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The busy cursor over the whole program while a step the window waits for runs (a file that
// is written and synced to the disk before the window may report it saved).
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace mirelo
{

// Shows the busy cursor from its construction until it goes out of scope, on every way out.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace mirelo
