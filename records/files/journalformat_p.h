// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Not part of the data layer's interface: what the journal's reader shares with its one-pass
// summary (records/files/journalsummary.cpp), and that summary, for the tests that hold it
// against ReadJournal.
#pragma once

#include "records/files/journalformat.h"

#include <QJsonValue>

#include <optional>

namespace mirelo
{

// The versions a reader knows, 1 up to `newest`; every check of the version is here.
// The value's range is checked before it is converted, so that no value of the file (such as
// 1e300) reaches a conversion it does not fit.
enum class VersionCheck { Known, Newer, Broken };
VersionCheck CheckVersion(const QJsonValue& value, int newest);

// What the journal `bytes` holds, told from one pass over them; nothing when the pass cannot
// be sure that ReadJournal says the same (it then never answers Unreadable).
std::optional<JournalContent> QuickJournalContent(const QByteArray& bytes);

} // namespace mirelo
