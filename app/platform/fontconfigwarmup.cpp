// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/platform/fontconfigwarmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace mirelo
{

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        // FcInit() initialises fontconfig's default configuration once per process; a second
        // call (Qt's) only finds it there. When it fails here, Qt's call fails the same way and
        // Qt reports it.
        m_thread = std::thread([this] { m_read = FcInit() == FcTrue; });
    } catch (const std::system_error&) {
        // No thread: Qt reads the configuration itself when it first needs a font.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    Wait();
}

bool FontConfigWarmUp::Wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_read;
}

} // namespace mirelo
