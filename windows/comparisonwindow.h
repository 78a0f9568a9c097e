// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window: is the difference between two rows of the classification table
// meaningful? It lists both rows, lets the user pick the error probability and shows the
// difference against the critical difference, the verdict and a report sentence, which
// "Kopieren" (or Ctrl+C) puts on the clipboard. Rows that cannot be compared get the reason
// instead of numbers. Modal to the table window it belongs to, of fixed size; Enter presses the
// focused button, Escape closes it.
#pragma once

#include "records/report/scorecomparison.h"

#include <QDialog>

#include <memory>

namespace Ui
{
// The form keeps the name the window has always had as its object name.
class TFVergleich;
} // namespace Ui

namespace mirelo
{

class ComparisonWindow : public QDialog
{
    Q_OBJECT

public:
    ComparisonWindow(ComparedRow first, ComparedRow second, QWidget* parent = nullptr);
    ~ComparisonWindow() override;

private:
    // The error probability changed: the numbers, verdict and sentence follow at once.
    void difselChange();
    // Puts the report sentence on the clipboard (only when there is one).
    void BKopierenClick();
    void showComparison(const ScoreComparison& comparison);

    std::unique_ptr<Ui::TFVergleich> ui;
    QString sentence_; // as copied; the label keeps its numbers on one line (KeptTogether)
    ComparedRow first_;
    ComparedRow second_;
};

} // namespace mirelo
