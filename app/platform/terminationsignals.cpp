// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platform/terminationsignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace mirelo
{

namespace
{

// The pipe between the signal handler and the event loop: [0] read, [1] write.
int signalPipe[2] = {-1, -1};

// Can interrupt the program between any two instructions, so it keeps to write(), which is
// async-signal-safe. Allocating, locking or calling Qt here could deadlock.
extern "C" void OnTerminationSignal(int signal)
{
    // write() may change errno, and the interrupted code may be about to read its own value.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal that ends the program.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

void Handle(int signal, void (*handler)(int))
{
    struct sigaction action {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void IgnoreFileSizeSignal()
{
    Handle(SIGXFSZ, SIG_IGN);
}

TerminationSignals::TerminationSignals(std::function<void(int)> end, QObject* parent)
    : QObject(parent), end_(std::move(end))
{
    // Non-blocking on both ends: the handler cannot hang on a full pipe, and the loop in
    // received() ends once the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::received);
    // Only now that pipe and notifier exist; after a failed pipe2() the signals keep their default
    // effect.
    Handle(SIGTERM, &OnTerminationSignal);
    Handle(SIGHUP, &OnTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (notifier_ == nullptr)
        return;
    // Before the pipe is closed, so that no handler writes to a closed or reused descriptor.
    Handle(SIGTERM, SIG_DFL);
    Handle(SIGHUP, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::received()
{
    unsigned char number = 0;
    int last = 0;
    // Empties the pipe, so several waiting signals give one call with the last: SIGHUP (1), then
    // SIGTERM (15), calls end_(15).
    while (::read(signalPipe[0], &number, 1) == 1)
        last = number;
    if (last != 0 && end_)
        end_(last);
}

} // namespace mirelo
