// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/comparisonwindow.h"

#include "calc/difference.h"
#include "gui/fonts.h"
#include "gui/resultdialog.h"
#include "records/report/wording.h"
#include "ui_comparisonwindow.h"

#include <QApplication>
#include <QClipboard>

namespace mirelo
{

// Shows how two table rows compare at a chosen probability and lets the user copy the resulting
// sentence. Each change of the selection compares the two stored rows anew and passes the result
// to showComparison, which fills all labels and keeps the sentence for the clipboard. The rows
// themselves stay the same for the life of the window.
ComparisonWindow::ComparisonWindow(ComparedRow first, ComparedRow second, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFVergleich>()), first_(std::move(first)),
      second_(std::move(second))
{
    setFont(ProgramFont());
    ui->setupUi(this);
    FinishResultDialog(*this, *ui->BClose, [this] { BKopierenClick(); });

    // The list is filled and preset before its signal is connected, so no comparison runs on a
    // half-filled list. Its order matters, because the chosen index is handed to CompareRows as it
    // is.
    for (const DifferenceProbability& probability : kDifferenceProbabilities)
        ui->difsel->addItem(QString::fromLatin1(probability.text));
    ui->difsel->setCurrentIndex(kDefaultDifferenceProbability);

    connect(ui->difsel, &QComboBox::currentIndexChanged, this, &ComparisonWindow::difselChange);
    connect(ui->BKopieren, &QPushButton::clicked, this, &ComparisonWindow::BKopierenClick);

    // Fills the window for the preset probability, which gave no signal.
    difselChange();
}

ComparisonWindow::~ComparisonWindow() = default;

void ComparisonWindow::difselChange()
{
    showComparison(CompareRows(first_, second_, ui->difsel->currentIndex()));
}

// The two rows are shown in either case. If they cannot be compared, the reason takes the place of
// the numbers, and the selection and the copy button are disabled.
void ComparisonWindow::showComparison(const ScoreComparison& comparison)
{
    const std::array<QLabel*, 2> names{ui->LName1, ui->LName2};
    const std::array<QLabel*, 2> scores{ui->LWert1, ui->LWert2};
    const std::array<QLabel*, 2> scales{ui->LSkala1, ui->LSkala2};
    const std::array<QLabel*, 2> reliabilities{ui->LRel1, ui->LRel2};
    for (std::size_t i = 0; i < 2; ++i) {
        const ShownRow& row = comparison.rows[i];
        ShowElidedName(*names[i], row.name);
        scores[i]->setText(row.score);
        scales[i]->setText(row.scale);
        reliabilities[i]->setText(row.reliability);
    }

    const bool comparable = comparison.comparable();
    ui->LProblem->setText(comparison.reason);
    ui->LProblem->setVisible(!comparable);
    const QList<QWidget*> numbers{ui->LEinheit,  ui->LDiffText, ui->LDiff,
                                  ui->LKritText, ui->LKritDiff, ui->LUrteilText,
                                  ui->LUrteil,   ui->LSatzText, ui->LSatz};
    for (QWidget* part : numbers)
        part->setVisible(comparable);
    ui->difsel->setEnabled(comparable);
    ui->BKopieren->setEnabled(comparable);

    ui->LEinheit->setText(comparison.units);
    ui->LDiff->setText(comparison.difference);
    ui->LKritDiff->setText(comparison.critical);
    ui->LUrteil->setText(comparison.verdict);
    // The plain sentence is kept apart from the label, whose text goes through KeptTogether for
    // display; the clipboard gets the plain one.
    sentence_ = comparison.sentence;
    ui->LSatz->setText(KeptTogether(sentence_));
}

// Without a sentence the clipboard keeps what it held.
void ComparisonWindow::BKopierenClick()
{
    if (!sentence_.isEmpty())
        QApplication::clipboard()->setText(sentence_);
}

} // namespace mirelo
