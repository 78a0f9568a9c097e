// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Testwert prüfen": one row of the classification table seen under the equivalence
// and the regression hypothesis side by side, with the test of the true score against a cut-off
// the user types. Every change of the error probability, the cut-off, its direction or the
// hypothesis of the sentence recomputes at once; "Kopieren" (or Ctrl+C) puts the report sentence
// and both intervals as a small table on the clipboard. A row that cannot be checked gets the
// reason instead of numbers. Modal to the table window it belongs to, of fixed size; Enter
// presses the focused button, Escape closes it.
#pragma once

#include "records/report/scorecheck.h"

#include <QDialog>

#include <memory>

namespace Ui
{
class TFPruefen;
}

namespace mirelo
{

class ScoreCheckWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ScoreCheckWindow(ComparedRow row, QWidget* parent = nullptr);
    ~ScoreCheckWindow() override;

private:
    // Something the check depends on changed: everything shown follows at once.
    void recompute();
    // Puts the sentence and the table on the clipboard (only when the row can be checked).
    void BKopierenClick();
    void showCheck(const ScoreCheck& check);

    std::unique_ptr<Ui::TFPruefen> ui;
    ComparedRow row_;
    ScoreCheck check_;
};

} // namespace mirelo
