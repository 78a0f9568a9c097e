// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journalwriter.h"

namespace mirelo
{

// Takes journal writing off the caller's thread: Submit leaves bytes in waiting_, and one worker
// thread in run() passes them to the SessionJournal. mutex_ guards the shared state, and changed_
// wakes the worker as well as callers waiting in Flush or Remove.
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
    changed_.notify_all();
    thread_.join();
}

void JournalWriter::Submit(QByteArray bytes)
{
    {
        std::unique_lock lock(mutex_);
        // Replaces bytes the worker has not fetched yet, so of several quick submissions only the
        // newest is written.
        waiting_ = std::move(bytes);
    }
    changed_.notify_all();
}

FileResult JournalWriter::Flush()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !writing_; });
    return last_;
}

void JournalWriter::Remove()
{
    std::unique_lock lock(mutex_);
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
        waiting_.reset();
        // Set before the mutex is released; otherwise Flush and Remove would see nothing waiting
        // and go on during the write.
        writing_ = true;
        lock.unlock();
        const FileResult written = journal_.Write(bytes);
        const QString path = journal_.FilePath();
        lock.lock();
        writing_ = false;
        last_ = written;
        path_ = path;
        if (!written) {
            // Queued, so the signal is emitted in this object's thread, not the worker's.
            QMetaObject::invokeMethod(
                this, [this, error = written.error] { emit writeFailed(error); },
                Qt::QueuedConnection);
        }
        changed_.notify_all();
    }
}

} // namespace mirelo
