// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Not part of the data layer's interface: the one-pass reading behind SummariseJournal, for the
// tests that hold it against ReadJournal.
#pragma once

#include "records/files/journalformat.h"

#include <optional>

namespace mirelo
{

// What the journal `bytes` holds, told from one pass over them; nothing when the pass cannot
// be sure that ReadJournal says the same (it then never answers Unreadable).
std::optional<JournalContent> QuickJournalContent(const QByteArray& bytes);

} // namespace mirelo
