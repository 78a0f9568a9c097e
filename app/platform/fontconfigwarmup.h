// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the font configuration on a thread of its own at start-up.
#pragma once

#include <thread>

namespace mirelo
{

// Before the first text can be measured, fontconfig reads the system's and the user's font
// configuration (a few dozen XML files) and its font cache: the largest single step before the
// main window appears. It needs neither the display nor Qt, so it can run on a second processor
// while the application connects to the display and loads its plug-ins. Qt's own font set-up
// then finds fontconfig ready and uses the same configuration it would have read itself.
//
// The constructor starts the thread (when no thread can be started, Qt reads the configuration
// itself, as usual); Wait() and the destructor wait for it to end. Wait() answers whether the
// thread has read the configuration.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    bool Wait();

private:
    std::thread m_thread;
    bool m_read = false; // written by the thread, read after it has ended
};

} // namespace mirelo
