// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The signals of the operating system that concern the program's data.
//
// - SIGXFSZ (a write beyond the file size limit, `ulimit -f`) would end the program at once,
//   losing its rows and leaving temporary files behind. Ignored, the write fails with EFBIG
//   instead and is reported like a full disk.
// - SIGTERM and SIGHUP (a logout, `kill PID`, a closed terminal) end the program in order, as
//   "Beenden" does, but without a question: nobody is there to answer it. The journal is then
//   removed when nothing unexported would be lost and kept otherwise (ResultTables).
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace mirelo
{

// Ignores SIGXFSZ. Call first thing in main(), before any file is written.
void IgnoreFileSizeSignal();

// Turns SIGTERM and SIGHUP into a call of `end` on the thread of the event loop, where it is safe
// to do anything: the signal handler only writes a byte into a pipe that a socket notifier
// watches. One instance per process; it restores the default handling when it goes.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void(int signal)> end, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void received();

    std::function<void(int)> end_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace mirelo
