// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/filesizelimit.h"

#include <csignal>

// Saves the old limit and signal handler, which the destructor puts back.
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &old_);
    // The default action of SIGXFSZ ends the process; ignored, the write fails instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
}
