// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/scorecheckwindow.h"

#include "gui/fonts.h"
#include "gui/resultdialog.h"
#include "records/report/wording.h"
#include "records/textrule.h"
#include "ui_scorecheckwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace mirelo
{

namespace
{

// The cut-off field takes a decimal number as the main window's decimal fields read it: a
// comma, typed or pasted, arrives as a point, and nothing but a sign, digits, one point and an
// exponent gets in (so no line break or control character either).
class CutoffValidator : public QRegularExpressionValidator
{
public:
    // Each part of the pattern is optional, so an empty field, a lone "-" or "1e" is accepted as
    // well. The validator only keeps characters out; text that is not yet a number still reaches
    // recompute and is left to CheckScore.
    explicit CutoffValidator(QObject* parent)
        : QRegularExpressionValidator(
              QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?")), parent)
    {
    }

    // `input` is rewritten in place before the pattern sees it, and the line edit takes over the
    // changed text. A typed "1,5" is therefore matched as "1.5"; matched first, its comma would be
    // refused.
    State validate(QString& input, int& pos) const override
    {
        input = ReadCommaDecimal(input).text;
        return QRegularExpressionValidator::validate(input, pos);
    }
};

} // namespace

ScoreCheckWindow::ScoreCheckWindow(ComparedRow row, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFPruefen>()), row_(std::move(row))
{
    setFont(ProgramFont());
    ui->setupUi(this);
    FinishResultDialog(*this, *ui->BClose, [this] { BKopierenClick(); });

    // The position in the box is the index into kCheckLevels, which recompute hands to CheckScore
    // as the level, so items must be added in the array's order and none may be left out.
    for (int i = 0; i < static_cast<int>(std::size(kCheckLevels)); ++i) {
        ui->irrsel->addItem(QString::fromLatin1(kCheckLevels[i].text));
        ui->irrsel->setItemData(i, LevelNote(i), Qt::ToolTipRole);
    }
    ui->irrsel->setCurrentIndex(DefaultCheckLevel(row_));
    // recompute reads the position, not the text: 0 is Below, 1 is Above.
    ui->richtung->addItem(QStringLiteral("unter"));
    ui->richtung->addItem(QStringLiteral("über"));
    // Here too the position counts: 0 is the equivalence hypothesis, 1 the regression hypothesis,
    // which is preselected.
    ui->satzsel->addItem(QStringLiteral("Äquivalenzhypothese"));
    ui->satzsel->addItem(QStringLiteral("Regressionshypothese"));
    ui->satzsel->setCurrentIndex(1);
    // The field is the validator's parent and deletes it.
    ui->trennwert->setValidator(new CutoffValidator(ui->trennwert));

    // Connected only after the boxes are filled: the first addItem already changes the current
    // index and would run recompute on half-filled boxes.
    connect(ui->irrsel, &QComboBox::currentIndexChanged, this, &ScoreCheckWindow::recompute);
    connect(ui->richtung, &QComboBox::currentIndexChanged, this, &ScoreCheckWindow::recompute);
    connect(ui->satzsel, &QComboBox::currentIndexChanged, this, &ScoreCheckWindow::recompute);
    connect(ui->trennwert, &QLineEdit::textChanged, this, &ScoreCheckWindow::recompute);
    connect(ui->BKopieren, &QPushButton::clicked, this, &ScoreCheckWindow::BKopierenClick);

    // No signal was connected while the boxes were filled, so this call makes the first check_ and
    // fills the labels.
    recompute();
    // The cut-off is what the user came to type.
    ui->trennwert->setFocus(Qt::OtherFocusReason);
}

// Defined here, where ui_scorecheckwindow.h makes Ui::TFPruefen complete; the header only declares
// it, and unique_ptr needs the full type to delete it.
ScoreCheckWindow::~ScoreCheckWindow() = default;

// Reads all inputs afresh and replaces check_ as a whole. BKopierenClick copies from the same
// check_, so the copy matches what is shown.
void ScoreCheckWindow::recompute()
{
    const CutoffDirection direction =
        ui->richtung->currentIndex() == 1 ? CutoffDirection::Above : CutoffDirection::Below;
    const Hypothesis sentenceFor =
        ui->satzsel->currentIndex() == 0 ? Hypothesis::Equivalence : Hypothesis::Regression;
    check_ =
        CheckScore(row_, ui->irrsel->currentIndex(), ui->trennwert->text(), direction, sentenceFor);
    showCheck(check_);
}

void ScoreCheckWindow::showCheck(const ScoreCheck& check)
{
    ShowElidedName(*ui->LName, check.row.name);
    ui->LWert->setText(check.row.score);
    ui->LSkala->setText(check.row.scale);
    ui->LRel->setText(check.row.reliability);
    ui->LDez->setText(check.decimals);

    // Decides between two views: the reason alone below the row's data, or inputs and results
    // without it.
    const bool checkable = check.checkable();
    ui->LProblem->setText(check.reason);
    ui->LProblem->setVisible(!checkable);
    const QList<QWidget*> parts{ui->LIrrtum,    ui->irrsel,    ui->LStufe,        ui->LTrennText,
                                ui->trennwert,  ui->richtung,  ui->LTrennProblem, ui->Bevel2,
                                ui->LKopfAequi, ui->LKopfRegr, ui->LHinweis,      ui->LSatzText,
                                ui->satzsel,    ui->LSatz};
    for (QWidget* part : parts)
        part->setVisible(checkable);
    const QList<QLabel*> captions{ui->LZentrumText, ui->LSEText,     ui->LIntText, ui->LPRText,
                                  ui->LGrenzeText,  ui->LUrteilText, ui->LWahrText};
    for (QLabel* caption : captions)
        caption->setVisible(checkable);
    ui->BKopieren->setEnabled(checkable);

    ui->LStufe->setText(KeptTogether(check.levelNote));
    ui->irrsel->setToolTip(check.levelNote);
    ui->LTrennProblem->setText(check.cutoffProblem);
    // The labels must stand in the same order as `texts` below, since both are paired by index:
    // cells[1][2], LIntR, gets the interval of columns[1].
    const std::array<std::array<QLabel*, 7>, 2> cells{{
        {ui->LZentrumA, ui->LSEA, ui->LIntA, ui->LPRA, ui->LGrenzeA, ui->LUrteilA, ui->LWahrA},
        {ui->LZentrumR, ui->LSER, ui->LIntR, ui->LPRR, ui->LGrenzeR, ui->LUrteilR, ui->LWahrR},
    }};
    for (std::size_t i = 0; i < 2; ++i) {
        const HypothesisColumn& c = check.columns[i];
        const std::array<QString, 7> texts{c.centre, c.standardError, c.interval,   c.ranks,
                                           c.bound,  c.verdict,       c.probability};
        for (std::size_t k = 0; k < texts.size(); ++k) {
            cells[i][k]->setText(texts[k]);
            cells[i][k]->setVisible(checkable);
        }
    }
    // The probability's caption says what it is of where that fits the caption's column.
    const QString caption = check.probabilityShort + u':';
    // Measured in pixels with the label's own font, colon included. An empty or too wide caption
    // gives way to the general word; the tooltip is set either way.
    ui->LWahrText->setText(!check.probabilityShort.isEmpty() &&
                                   ui->LWahrText->fontMetrics().horizontalAdvance(caption) <=
                                       ui->LWahrText->width()
                               ? caption
                               : QStringLiteral("Wahrscheinlichkeit:"));
    ui->LWahrText->setToolTip(check.probabilityOf);
    ui->LHinweis->setText(check.note);
    ui->LSatz->setText(KeptTogether(check.sentence));
}

void ScoreCheckWindow::BKopierenClick()
{
    // The callback given to FinishResultDialog comes here without passing the button, so its
    // disabled state is no guard. Without forms the clipboard keeps its content; otherwise it
    // takes ownership, hence release().
    std::unique_ptr<QMimeData> forms = ScoreCheckMimeData(check_);
    if (forms)
        QApplication::clipboard()->setMimeData(forms.release());
}

} // namespace mirelo
