// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the journal on a thread of its own. A synced write (file and folder, so that a power
// cut loses nothing) takes longer than a frame on an ordinary disk; the window that caused the
// change must not wait for it. Changes that come faster than the disk are coalesced: only the
// newest content waits, since each one holds both tables whole.
#pragma once

#include "records/files/filereplace.h"
#include "records/files/sessionjournal.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace mirelo
{

class JournalWriter : public QObject
{
    Q_OBJECT

public:
    // The journal goes into `folder` (SessionJournal); nothing is written before Submit.
    explicit JournalWriter(QString folder, QObject* parent = nullptr);
    // Writes what still waits, then ends the thread; the journal stays.
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // The journal's new content, to be written soon; replaces content that still waits. Answers
    // the content's number: 1 for the first, counting up.
    quint64 Submit(QByteArray bytes);
    // Waits until everything submitted is written, and answers the last write's result
    // (success when nothing was ever submitted).
    FileResult Flush();
    // Flushes, then removes the journal and its lock: the orderly end.
    void Remove();
    // The journal written to; empty before the first successful write.
    QString FilePath() const;

signals:
    // The content numbered `number` (and all before it) is on the disk. Delivered like
    // writeFailed.
    void written(quint64 number);
    // A write failed; `error` says why in German. Delivered on the thread the writer belongs
    // to, never on the writing thread.
    void writeFailed(const QString& error);

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<QByteArray> waiting_;
    quint64 submitted_ = 0; // the number of the newest content submitted
    bool writing_ = false;
    bool stop_ = false;
    FileResult last_ = FileResult::Success();
    QString path_;
    SessionJournal journal_; // used by the thread, or by Remove while the thread is idle
    std::thread thread_;     // last: started when everything above is ready
};

} // namespace mirelo
