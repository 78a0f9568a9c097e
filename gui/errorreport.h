// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error boxes: the default report for failures no handler catches, and the
// plain error box with one OK button.
#pragma once

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace mirelo
{

// A message box of the error kind with `text` and one OK button, over `parent` (or over the
// active window when parent is null). Returns when the user closes it.
void ShowErrorBox(QWidget* parent, const QString& text);

// The default report for an exception that no handler caught: its text in an error box; the
// program goes on.
void ReportUncaught(const std::exception& error);
void ReportUncaught();

// Runs `handler` and sends any exception it throws to the default report, so that no
// exception ever unwinds through the toolkit's own code.
template <class Handler> void Guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ReportUncaught(error);
    } catch (...) {
        ReportUncaught();
    }
}

} // namespace mirelo
