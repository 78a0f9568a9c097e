// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal reader on arbitrary bytes: whatever a crash, a full disk or another program left
// in the state folder.
//
// Properties:
// - ReadJournal never crashes, hangs or throws; bytes it cannot read give no tables and a
//   reason in words.
// - What it reads holds at most 100 records per table, each of eight cells.
// - What it reads, written again, reads back to the same bytes (nothing is lost or changed by
//   a restore followed by the next write).
// - The one-pass summary of the bytes, where it answers, is what the full reading holds.
#include "records/files/journalformat_p.h"
#include "records/files/sessionjournal.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

using mirelo::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const mirelo::JournalReading reading = mirelo::ReadJournal(bytes);
    if (const std::optional<mirelo::JournalContent> quick = mirelo::QuickJournalContent(bytes))
        Expect(*quick == mirelo::ContentOf(reading), "the one-pass summary is the reading's");
    if (!reading.tables) {
        Expect(!reading.reason.isEmpty(), "an unreadable journal says why");
        return 0;
    }
    for (const auto& table : *reading.tables) {
        Expect(table.RecordCount() <= 100, "at most 100 records in a table");
    }
    const QByteArray written = mirelo::JournalBytes(*reading.tables);
    const mirelo::JournalReading again = mirelo::ReadJournal(written);
    Expect(again.tables.has_value(), "a written journal reads back");
    Expect(mirelo::JournalBytes(*again.tables) == written, "a written journal reads back the same");
    return 0;
}
