// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mireloapplication.h"

#include "gui/errorreport.h"

namespace mirelo
{

// Catches exceptions where Qt delivers each event, so that none unwinds into the event loop.
MireloApplication::MireloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MireloApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportUncaught(error);
    } catch (...) {
        ReportUncaught();
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}

} // namespace mirelo
