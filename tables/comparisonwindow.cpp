// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tables/comparisonwindow.h"

#include "calc/difference.h"
#include "gui/buttonkeys.h"
#include "gui/fonts.h"
#include "ui_comparisonwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QShortcut>

namespace mirelo
{

namespace
{

// A name fits its column; the whole name is in the tooltip.
void ShowName(QLabel* label, const QString& name)
{
    // A name that fits comes back unchanged; a longer one is cut at its end with an ellipsis,
    // measured in the label's own font against the width it has at this moment.
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->width()));
    label->setToolTip(name);
}

} // namespace

// The two rows are taken over as the window's own, so every later comparison starts from them and
// not from the table they came from.
ComparisonWindow::ComparisonWindow(ComparedRow first, ComparedRow second, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFVergleich>()), first_(std::move(first)),
      second_(std::move(second))
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kDefaultFontPixels);
    setFont(font);
    ui->setupUi(this);
    // Names are the user's text, never markup.
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    setWindowModality(Qt::WindowModal);
    // CustomizeWindowHint switches off the default title bar buttons, so only the hints named
    // here, the title and the close button, are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());

    // The entries go in in the order of the table, because the index of the chosen entry is handed
    // to CompareRows as it is.
    for (const DifferenceProbability& probability : kDifferenceProbabilities)
        ui->difsel->addItem(QString::fromLatin1(probability.text));
    // Chosen before the signal is connected, so this does not start a comparison; the call at the
    // end of the constructor makes the first one, even if the index did not change here.
    ui->difsel->setCurrentIndex(kDefaultDifferenceProbability);

    connect(ui->difsel, &QComboBox::currentIndexChanged, this, &ComparisonWindow::difselChange);
    connect(ui->BKopieren, &QPushButton::clicked, this, &ComparisonWindow::BKopierenClick);
    connect(ui->BClose, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcut does not depend on the button: it still fires while BKopieren is disabled,
    // which is why BKopierenClick checks for a sentence itself.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &ComparisonWindow::BKopierenClick);
    // Escape closes the window as a dialog does; Enter presses the focused button.
    EnterPressesButton::ApplyTo(this);

    difselChange();
}

// Defaulted here, where the form's class is complete, as the unique_ptr needs to delete it.
ComparisonWindow::~ComparisonWindow() = default;

// Nothing is kept from the comparison before: both rows are compared anew and every label is set
// again.
void ComparisonWindow::difselChange()
{
    showComparison(CompareRows(first_, second_, ui->difsel->currentIndex()));
}

void ComparisonWindow::showComparison(const ScoreComparison& comparison)
{
    const std::array<QLabel*, 2> names{ui->LName1, ui->LName2};
    const std::array<QLabel*, 2> scores{ui->LWert1, ui->LWert2};
    const std::array<QLabel*, 2> scales{ui->LSkala1, ui->LSkala2};
    const std::array<QLabel*, 2> reliabilities{ui->LRel1, ui->LRel2};
    for (std::size_t i = 0; i < 2; ++i) {
        const ShownRow& row = comparison.rows[i];
        ShowName(names[i], row.name);
        scores[i]->setText(row.score);
        scales[i]->setText(row.scale);
        reliabilities[i]->setText(row.reliability);
    }

    // The names, scores, scales and reliabilities show in either case; below them stand either the
    // problem or the results, never both.
    const bool comparable = comparison.comparable();
    ui->LProblem->setText(comparison.problem);
    ui->LProblem->setVisible(!comparable);
    const QList<QWidget*> numbers{ui->LEinheit,  ui->LDiffText, ui->LDiff,
                                  ui->LKritText, ui->LKritDiff, ui->LUrteilText,
                                  ui->LUrteil,   ui->LSatzText, ui->LSatz};
    for (QWidget* part : numbers)
        part->setVisible(comparable);
    ui->difsel->setEnabled(comparable);
    ui->BKopieren->setEnabled(comparable);

    // Set even when the rows are not comparable and the labels are hidden, so that no text of an
    // earlier comparison stays behind; LSatz is also what gets copied.
    ui->LEinheit->setText(comparison.units);
    ui->LDiff->setText(comparison.difference);
    ui->LKritDiff->setText(comparison.critical);
    ui->LUrteil->setText(comparison.verdict);
    ui->LSatz->setText(comparison.sentence);
}

void ComparisonWindow::BKopierenClick()
{
    // Without a sentence the clipboard keeps what it holds.
    if (!ui->LSatz->text().isEmpty())
        QApplication::clipboard()->setText(ui->LSatz->text());
}

} // namespace mirelo
