// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the small windows on a table's rows (the comparison of two scores, the check of a score
// against a cut-off) share: a fixed-size dialog over its table with a close button only, labels
// that show the user's names as plain text, Ctrl+C (also in a text field without a selection)
// and a "Kopieren" button for the report,
// Escape and a "Schließen" button to close, and Enter pressing the focused button.
#pragma once

#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QString;

namespace mirelo
{

// Call after the form is set up (its size is the form's); `copy` runs on Ctrl+C.
void FinishResultDialog(QDialog& dialog, QPushButton& close, const std::function<void()>& copy);

// A name cut to fit its label, whole in the tooltip.
void ShowElidedName(QLabel& label, const QString& name);

} // namespace mirelo
