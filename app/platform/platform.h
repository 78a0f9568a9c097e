// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small layers over what the desktop offers: the warning beep, the NumLock state and the
// program's fonts.
#pragma once

class QApplication;

namespace mirelo
{

// A short warning beep through the window system.
void Beep();
// How many warning beeps the program has given so far.
int BeepCount();

enum class NumLockState { SwitchedOn, AlreadyOn, NotAvailable };

// Switches NumLock on so that the numeric keypad types digits. Reads the keyboard state first
// and changes it only when NumLock is off. Works on X11 (through XKB); elsewhere it does
// nothing and answers NotAvailable.
NumLockState EnsureNumLockOn();

// The program's look and language: the Fusion style with the program's group frames
// (GroupFrameStyle), the program's font (fonts.h) at its default size, and the toolkit's own
// German texts for its dialogs (file dialog, message box buttons), whatever language the
// desktop is set to.
void ApplyAppLook(QApplication& app);

} // namespace mirelo
