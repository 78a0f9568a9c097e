// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/journalwriter.h"

namespace mirelo
{

JournalWriter::JournalWriter(QString folder, QObject* parent)
    : QObject(parent), journal_(std::move(folder)), thread_([this] { run(); })
{
}

JournalWriter::~JournalWriter()
{
    {
        std::unique_lock lock(mutex_);
        stop_ = true; // the thread writes what waits before it ends
    }
    // stop_ was set under the mutex, so run() cannot miss it between testing its condition and
    // falling asleep, which would leave join() waiting forever.
    changed_.notify_all();
    thread_.join();
}

quint64 JournalWriter::Submit(QByteArray bytes)
{
    quint64 number = 0;
    {
        std::unique_lock lock(mutex_);
        waiting_ = std::move(bytes);
        number = ++submitted_;
    }
    changed_.notify_all();
    return number;
}

FileResult JournalWriter::Flush()
{
    std::unique_lock lock(mutex_);
    // Both tests count: run() empties waiting_ before the write begins, so waiting_ alone would
    // look finished while the disk is still busy.
    changed_.wait(lock, [this] { return !waiting_ && !writing_; });
    return last_;
}

void JournalWriter::Remove()
{
    std::unique_lock lock(mutex_);
    // The mutex stays held from here on, so run() cannot pick up new content while journal_ is
    // being removed.
    changed_.wait(lock, [this] { return !waiting_ && !writing_; });
    journal_.Remove();
    path_.clear();
}

QString JournalWriter::FilePath() const
{
    std::unique_lock lock(mutex_);
    return path_;
}

void JournalWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stop_; });
        if (!waiting_)
            return; // stopped with nothing left to write
        const QByteArray bytes = std::move(*waiting_);
        // Read under the same lock as the bytes, so the two match: if 2 and 3 arrive while 1 is
        // being written, 3 is taken next.
        const quint64 number = submitted_;
        waiting_.reset();
        writing_ = true;
        // Unlocked for the slow write, so that Submit can go on; writing_ keeps Flush and Remove
        // waiting meanwhile.
        lock.unlock();
        const FileResult result = journal_.Write(bytes);
        const QString path = journal_.FilePath();
        lock.lock();
        writing_ = false;
        last_ = result;
        path_ = path;
        if (result) {
            QMetaObject::invokeMethod(
                this, [this, number] { emit written(number); }, Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(
                this, [this, error = result.reason] { emit writeFailed(error); },
                Qt::QueuedConnection);
        }
        changed_.notify_all();
    }
}

} // namespace mirelo
