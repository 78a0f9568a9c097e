// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting without a display. Left alone, the toolkit aborts (exit code 134) with a note that
// reinstalling the program may help; instead the program writes one line saying that it found
// no display, naming DISPLAY and WAYLAND_DISPLAY, and ends with kExitNoDisplay.
#pragma once

#include <QByteArray>

#include <optional>

namespace mirelo
{

inline constexpr int kExitNoDisplay = 1;

// True when the toolkit is to use the X11 or Wayland platform (the default, or "-platform" /
// QT_QPA_PLATFORM naming it) but neither DISPLAY nor WAYLAND_DISPLAY is set. A platform that
// needs no display server (QT_QPA_PLATFORM=offscreen, for example) never misses one.
bool DisplayMissing(int argc, char** argv);

// Writes the line for a display that is not set to stderr; returns kExitNoDisplay.
int ReportDisplayMissing();

// The line for a platform ("-platform" or QT_QPA_PLATFORM) that names no platform the toolkit
// has a plugin for, with the names it has; nothing when the platform is known, when none is
// named, or when no plugin can be found to compare with.
//   QT_QPA_PLATFORM=foo -> "mirelo: Die Plattform „foo“ (QT_QPA_PLATFORM) gibt es nicht;
//                           vorhanden sind: eglfs, linuxfb, minimal, offscreen, vnc, xcb."
std::optional<QByteArray> UnknownPlatform(int argc, char** argv);
// Writes that line to stderr; returns kExitNoDisplay.
int ReportUnknownPlatform(const QByteArray& message);

// Watches the toolkit while the application object connects to the display. If no platform
// can be started, the process writes the line for an unreachable display and ends with
// kExitNoDisplay. The toolkit's other messages of that phase are held back and passed on when
// the guard ends, so a failed start shows only the one line.
class DisplayConnectionGuard
{
public:
    DisplayConnectionGuard();
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;

    // Stops watching and passes the held messages on; the destructor does it too.
    void End();

private:
    bool watching_ = true;
};

} // namespace mirelo
