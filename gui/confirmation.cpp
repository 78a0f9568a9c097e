// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/confirmation.h"

#include <utility>

namespace mirelo
{

namespace
{

// Keeps one process-wide sink, which Confirm calls and SetConfirmationSink swaps for another.
ConfirmationSink& Installed()
{
    static ConfirmationSink sink;
    return sink;
}

} // namespace

void Confirm(const QString& text)
{
    // Calling an empty std::function would throw std::bad_function_call, so the text is dropped
    // instead.
    if (Installed())
        Installed()(text);
}

ConfirmationSink SetConfirmationSink(ConfirmationSink sink)
{
    return std::exchange(Installed(), std::move(sink));
}

} // namespace mirelo
