#include "mainprog.h"

#include "classification.h"
#include "errorreport.h"
#include "fieldrules.h"
#include "infowindow.h"
#include "invariance.h"
#include "mireloversion.h"
#include "platform.h"
#include "recordcompose.h"
#include "style.h"
#include "tabelle.h"
#include "ui_mainprog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <iterator>

namespace
{

const QString kMalformedInput = QStringLiteral("Fehlerhafte Eingabe");
const QString kTableFull = QStringLiteral("Tabelle hat nur maximal 100 Zeilen!");
const QString kRecordCountText = QStringLiteral("Anzahl der Datensätze in Tabelle: ");

constexpr int kClientWidth = 765;
constexpr int kClientHeight = 524; // below the menu bar: the controls and the status bar
constexpr int kStatusBarHeight = 20;
constexpr int kStatusPanel0Width = 345;
constexpr int kStatusPanel1Width = 300;
const QColor kOutputBackground(0xC0, 0xC0, 0xC0); // silver

QLabel* AddStatusPanel(QHBoxLayout* row, const char* name, int width)
{
    auto* panel = new QLabel(row->parentWidget());
    panel->setObjectName(QLatin1String(name));
    panel->setFixedWidth(width);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    row->addWidget(panel);
    return panel;
}

// Shows a secondary window above the others and gives it the keyboard.
void ShowInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

template <class Method> auto TMainProg::guarded(Method method)
{
    return [this, method] { mirelo::Guarded([this, method] { (this->*method)(); }); };
}

TMainProg::TMainProg(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMainProg>())
{
    ui->setupUi(this);
    setWindowTitle(
        QStringLiteral("Mirelo V%1 -Psychometrische Einzelfalldiagnostik nach Huber (1973)")
            .arg(QLatin1String(mirelo::kVersion)));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    QFont groupFont = font();
    groupFont.setPixelSize(mirelo::kGroupFontPixels);
    for (QWidget* group :
         {ui->GroupBox3, ui->GroupBox1, ui->GroupBox4, ui->GroupBox2, ui->GroupBox5}) {
        group->setFont(groupFont);
    }
    for (QLineEdit* output : {ui->EOutputLG, ui->EOutputRG, ui->EOutputKint, ui->EOutputInv,
                              ui->klb, ui->krb, ui->klf}) {
        QPalette palette = output->palette();
        palette.setColor(QPalette::Base, kOutputBackground);
        output->setPalette(palette);
    }

    ui->Statusleiste->setFixedHeight(kStatusBarHeight);
    QHBoxLayout* statusPanels = mirelo::AddStatusPanelRow(ui->Statusleiste);
    statusPanel0 = AddStatusPanel(statusPanels, "StatusPanel0", kStatusPanel0Width);
    statusPanel1 = AddStatusPanel(statusPanels, "StatusPanel1", kStatusPanel1Width);
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(229, 189);

    // The whole focus order of the window; the controls that are no tab stops have their place
    // in it too, which decides where Enter in them moves the focus.
    focusOrder = {ui->EInputName,  ui->reledit,  ui->Spnedit, ui->BCalc,   ui->aselect,
                  ui->BAddToTable, ui->BTabelle, ui->TWedit,  ui->Medit,   ui->SDedit,
                  ui->Klcalc,      ui->skala,    ui->klasel,  ui->nksauto, ui->nkset,
                  ui->kladd,       ui->kltable};
    fieldRules = new FieldRules([this](QWidget* control) { FocusNext(control); }, this);
    using Rule = FieldRules::Rule;
    for (QWidget* field :
         std::initializer_list<QWidget*>{ui->EInputName, ui->aselect, ui->skala, ui->klasel}) {
        fieldRules->apply(field, Rule::EnterMovesOn);
    }
    for (IntSpinField* field : {ui->reledit, ui->Spnedit, ui->nkset}) {
        fieldRules->apply(field, {Rule::EnterMovesOn, Rule::DigitsOnly});
    }
    for (QLineEdit* field : {ui->TWedit, ui->Medit, ui->SDedit}) {
        fieldRules->apply(field, {Rule::EnterMovesOn, Rule::CommaToPoint});
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        fieldRules->apply(button, Rule::EnterPresses);
    }
    ui->reledit->setExitRule([this] { releditExit(); });
    ui->nkset->setExitRule([this] { nksetExit(); });

    connect(ui->BCalc, &QPushButton::clicked, this, guarded(&TMainProg::BCalcClick));
    connect(ui->aselect, &QComboBox::currentIndexChanged, this, guarded(&TMainProg::aselectChange));
    connect(ui->skala, &QComboBox::currentIndexChanged, this, guarded(&TMainProg::skalaChange));
    connect(ui->klasel, &QComboBox::currentIndexChanged, this, guarded(&TMainProg::klaselChange));
    connect(ui->Medit, &QLineEdit::textChanged, this, guarded(&TMainProg::MeditChange));
    connect(ui->nksauto, &QCheckBox::toggled, this, guarded(&TMainProg::NksautoClick));
    connect(ui->Klcalc, &QPushButton::clicked, this, guarded(&TMainProg::KlcalcClick));
    connect(ui->BAddToTable, &QPushButton::clicked, this, guarded(&TMainProg::BAddToTableClick));
    connect(ui->kladd, &QPushButton::clicked, this, guarded(&TMainProg::kladdClick));
    connect(ui->BTabelle, &QPushButton::clicked, this, guarded(&TMainProg::BTabelleClick));
    connect(ui->kltable, &QPushButton::clicked, this, guarded(&TMainProg::kltableClick));
    connect(ui->Quit, &QAction::triggered, this, guarded(&TMainProg::QuitClick));
    connect(ui->Information2, &QAction::triggered, this, guarded(&TMainProg::Information2Click));

    FormCreate();
    ui->EInputName->setFocus();
}

TMainProg::~TMainProg() = default;

void TMainProg::FormCreate()
{
    mirelo::EnsureNumLockOn();
    Updatenks();
    zKl_ = mirelo::kZKl10Percent;
    // Number text is read and written by the locale-free functions of the number core only,
    // so "." is the decimal separator whatever the regional settings say.
    zInv_ = 1.96;
    for (QPushButton* button : {ui->BTabelle, ui->BAddToTable, ui->kladd, ui->kltable}) {
        button->setEnabled(false);
    }
    invSuffix_ = QStringLiteral(" (p<.05)");
    statusPanel0->setText(kRecordCountText + QLatin1Char('0'));
    statusPanel1->setText(kRecordCountText + QLatin1Char('0'));
}

void TMainProg::aselectChange()
{
    if (ui->aselect->currentIndex() == 0) {
        zInv_ = 2.58;
        invSuffix_ = QStringLiteral(" (p<.01)");
    } else {
        zInv_ = 1.96;
        invSuffix_ = QStringLiteral(" (p<.05)");
    }
}

void TMainProg::BCalcClick()
{
    const int sampleSize = ui->Spnedit->value();
    const int reliability = ui->reledit->value();
    for (QLineEdit* output : {ui->EOutputKint, ui->EOutputInv, ui->EOutputLG, ui->EOutputRG}) {
        output->clear();
    }
    const mirelo::InvarianceResult result = mirelo::CheckInvariance(reliability, sampleSize, zInv_);
    ui->EOutputKint->setText(QString::fromStdString(result.width));
    ui->EOutputInv->setText(QString::fromStdString(result.verdict));
    ui->EOutputLG->setText(QString::fromStdString(result.left));
    ui->EOutputRG->setText(QString::fromStdString(result.right));
    if (!ui->EOutputInv->text().isEmpty()) {
        ui->BAddToTable->setEnabled(true);
    }
}

void TMainProg::skalaChange()
{
    const int index = ui->skala->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(mirelo::kScalePresets))) {
        return;
    }
    const mirelo::ScalePreset& preset = mirelo::kScalePresets[index];
    ui->Medit->setEnabled(preset.userDefined);
    ui->SDedit->setEnabled(preset.userDefined);
    ui->Medit->setText(QString::fromUtf8(preset.mean));
    ui->SDedit->setText(QString::fromUtf8(preset.sd));
    Updatenks();
}

void TMainProg::klaselChange()
{
    const int index = ui->klasel->currentIndex();
    if (index >= 0 && index < static_cast<int>(std::size(mirelo::kErrorProbabilities))) {
        zKl_ = mirelo::kErrorProbabilities[index].z;
    }
}

void TMainProg::Updatenks()
{
    nksDigit_ = mirelo::DecimalsDigitFromMeanText(ui->Medit->text().toStdString());
    // The field shows at most 5; the rounding keeps the full number of decimals.
    ui->nkset->setValue(-nksDigit_);
}

void TMainProg::MeditChange()
{
    if (ui->nksauto->isChecked()) {
        Updatenks();
    }
}

void TMainProg::NksautoClick()
{
    if (ui->nksauto->isChecked()) {
        ui->nkset->setEnabled(false);
        Updatenks();
    } else {
        ui->nkset->setEnabled(true);
    }
}

void TMainProg::KlcalcClick()
{
    if (!ui->nksauto->isChecked()) {
        nksDigit_ = -ui->nkset->value();
    }
    double mean = 0.0;
    double sd = 0.0;
    double score = 0.0;
    try {
        mean = mirelo::ParseDecimal(ui->Medit->text().toStdString());
        sd = mirelo::ParseDecimal(ui->SDedit->text().toStdString());
        score = mirelo::ParseDecimal(ui->TWedit->text().toStdString());
    } catch (const mirelo::CalcError&) {
        mirelo::ShowErrorBox(this, kMalformedInput);
        return;
    }
    const int reliability = ui->reledit->value();

    const mirelo::ClassificationResult result =
        mirelo::Classify(score, mean, sd, reliability, zKl_, nksDigit_);
    // What the calculation wrote before a failure stays written.
    if (result.left) {
        ui->klb->setText(QString::fromStdString(*result.left));
    }
    if (result.right) {
        ui->krb->setText(QString::fromStdString(*result.right));
    }
    if (!result.ok() || !result.verdict) {
        mirelo::ShowErrorBox(this, kMalformedInput);
        return;
    }
    klVerdict_ = QString::fromStdString(*result.verdict);
    ui->klf->setText(klVerdict_);
    ui->kladd->setEnabled(true);
}

void TMainProg::setTableWindows(mirelo::TFTabelle* invariance, mirelo::TFTabelle* classification)
{
    FTabelle = invariance;
    FTabelle2 = classification;
}

void TMainProg::addPendingRecord(mirelo::TFTabelle* table)
{
    const bool accepted = table->AddRecord(pendingRecord);
    table->FillGrid();
    if (!accepted) {
        mirelo::ShowErrorBox(this, kTableFull);
    }
}

void TMainProg::BAddToTableClick()
{
    ui->BTabelle->setEnabled(true);
    pendingRecord = mirelo::MakeInvarianceRecord(
        FTabelle->RecordCount() + 1, ui->EInputName->text(), ui->reledit->value(),
        ui->Spnedit->value(), ui->EOutputLG->text(), ui->EOutputRG->text(), ui->EOutputKint->text(),
        ui->EOutputInv->text(), invSuffix_);
    addPendingRecord(FTabelle);
    for (QLineEdit* output : {ui->EOutputLG, ui->EOutputRG, ui->EOutputKint, ui->EOutputInv}) {
        output->clear();
    }
    ui->BAddToTable->setEnabled(false);
    showRecordCounts();
    FocusNext(ui->BAddToTable);
}

void TMainProg::kladdClick()
{
    ui->kltable->setEnabled(true);
    pendingRecord = mirelo::MakeClassificationRecord(ui->EInputName->text(), ui->TWedit->text(),
                                                     ui->Medit->text(), ui->SDedit->text(),
                                                     ui->klb->text(), ui->krb->text(), klVerdict_);
    addPendingRecord(FTabelle2);
    for (QLineEdit* output : {ui->klb, ui->krb, ui->klf}) {
        output->clear();
    }
    ui->kladd->setEnabled(false);
    showRecordCounts();
    FocusNext(ui->kladd);
}

void TMainProg::BTabelleClick()
{
    ShowInFront(FTabelle);
}

void TMainProg::kltableClick()
{
    ShowInFront(FTabelle2);
}

void TMainProg::showRecordCounts()
{
    statusPanel0->setText(kRecordCountText + QString::number(FTabelle->RecordCount()));
    statusPanel1->setText(kRecordCountText + QString::number(FTabelle2->RecordCount()));
}

void TMainProg::FormActivate()
{
    if (FTabelle == nullptr || FTabelle2 == nullptr) {
        return;
    }
    showRecordCounts();
    // Only the add actions enable the table buttons.
    if (FTabelle2->RecordCount() == 0) {
        ui->kltable->setEnabled(false);
    }
    if (FTabelle->RecordCount() == 0) {
        ui->BTabelle->setEnabled(false);
    }
}

bool TMainProg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        mirelo::Guarded([this] { FormActivate(); });
    }
    return QMainWindow::event(event);
}

void TMainProg::QuitClick()
{
    QApplication::closeAllWindows();
    QApplication::quit();
}

void TMainProg::Information2Click()
{
    if (FInfo != nullptr) {
        ShowInFront(FInfo);
    }
}

void TMainProg::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, whatever other windows are open.
    event->accept();
    QApplication::quit();
}

void TMainProg::FocusNext(QWidget* control)
{
    const qsizetype start = focusOrder.indexOf(control);
    if (start < 0) {
        return;
    }
    for (qsizetype step = 1; step <= focusOrder.size(); ++step) {
        QWidget* candidate = focusOrder[(start + step) % focusOrder.size()];
        if ((candidate->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && candidate->isEnabled() &&
            candidate->isVisible()) {
            candidate->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TMainProg::releditExit()
{
    // The field holds hundredths: a single typed digit means tenths ("5" is 0.50).
    IntSpinField* field = ui->reledit;
    if (field->text().isEmpty()) {
        field->setValue(field->minimum());
    }
    const int value = field->value();
    if (value < 10) {
        const long long tenfold = 10LL * value;
        field->setValue(
            static_cast<int>(std::clamp<long long>(tenfold, field->minimum(), field->maximum())));
    }
}

void TMainProg::nksetExit()
{
    // Only a single digit is a number of decimals; "05" and "12" both mean none.
    IntSpinField* field = ui->nkset;
    if (field->text().isEmpty() || field->text().size() > 1) {
        field->setValue(field->minimum());
    }
}
