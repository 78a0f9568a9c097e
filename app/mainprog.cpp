// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/mainprog.h"

#include "app/fieldrules.h"
#include "app/intervalpicture.h"
#include "app/mireloversion.h"
#include "app/platform/platform.h"
#include "calc/classification.h"
#include "calc/invariance.h"
#include "calc/reliability.h"
#include "gui/errorreport.h"
#include "gui/groupframestyle.h"
#include "gui/menukeys.h"
#include "gui/wheelguard.h"
#include "records/catalogue/catalogue.h"
#include "records/recordcompose.h"
#include "records/recordmodel.h"
#include "records/report/reportsentences.h"
#include "ui_mainprog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

#include <iterator>

namespace mirelo
{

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
    return [this, method] { Guarded([this, method] { (this->*method)(); }); };
}

TMainProg::TMainProg(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TMainProg>())
{
    ui_->setupUi(this);
    setWindowTitle(Caption());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // Key codes rather than key names: a name would be looked up in the toolkit's translations.
    ui_->ErgebnisKopieren->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    ui_->Information2->setShortcut(QKeySequence(Qt::Key_F1));
    ui_->TestWaehlen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    ui_->FallNeu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ui_->FallOeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ui_->FallSpeichern->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ui_->FallSpeichernUnter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    for (QLineEdit* output : {ui_->EOutputLG, ui_->EOutputRG, ui_->EOutputKint, ui_->EOutputInv,
                              ui_->klb, ui_->krb, ui_->klf}) {
        QPalette palette = output->palette();
        palette.setColor(QPalette::Base, kOutputBackground);
        output->setPalette(palette);
    }

    ui_->Statusleiste->setFixedHeight(kStatusBarHeight);
    QHBoxLayout* statusPanels = AddStatusPanelRow(ui_->Statusleiste);
    statusPanel0_ = AddStatusPanel(statusPanels, "StatusPanel0", kStatusPanel0Width);
    statusPanel1_ = AddStatusPanel(statusPanels, "StatusPanel1", kStatusPanel1Width);
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(229, 189);

    // The lists offer the calculations' own tables, in their order: an entry's index is its
    // index in the table.
    for (const SignificanceLevel& level : kSignificanceLevels)
        ui_->aselect->addItem(QString::fromLatin1(level.text));
    ui_->aselect->setCurrentIndex(kDefaultSignificanceLevel);
    for (const ScalePreset& preset : kScalePresets)
        ui_->skala->addItem(QString::fromUtf8(preset.name));
    ui_->skala->setCurrentIndex(0);
    for (const ErrorProbability& probability : kErrorProbabilities)
        ui_->klasel->addItem(QString::fromLatin1(probability.text));
    ui_->klasel->setCurrentIndex(kDefaultErrorProbability);

    // The whole focus order of the window; the controls that are no tab stops have their place
    // in it too, which decides where Enter in them moves the focus.
    focusOrder_ = {ui_->EInputName,  ui_->reledit,  ui_->Spnedit, ui_->BCalc,   ui_->aselect,
                   ui_->BAddToTable, ui_->BTabelle, ui_->TWedit,  ui_->Medit,   ui_->SDedit,
                   ui_->Klcalc,      ui_->skala,    ui_->klasel,  ui_->nksauto, ui_->nkset,
                   ui_->kladd,       ui_->kltable};
    fieldRules_ = new FieldRules([this](QWidget* control) { FocusNext(control); }, this);
    using Rule = FieldRules::Rule;
    for (QWidget* field : std::initializer_list<QWidget*>{ui_->aselect, ui_->skala, ui_->klasel}) {
        fieldRules_->apply(field, Rule::EnterMovesOn);
    }
    fieldRules_->apply(ui_->EInputName, {Rule::EnterMovesOn, Rule::PlainText});
    for (IntSpinField* field : {ui_->reledit, ui_->Spnedit, ui_->nkset}) {
        fieldRules_->apply(field, {Rule::EnterMovesOn, Rule::DigitsOnly});
    }
    for (QLineEdit* field : {ui_->TWedit, ui_->Medit, ui_->SDedit}) {
        fieldRules_->apply(field, {Rule::EnterMovesOn, Rule::CommaToPoint, Rule::PlainText});
    }
    for (QPushButton* button : findChildren<QPushButton*>()) {
        fieldRules_->apply(button, Rule::EnterPresses);
    }
    ui_->reledit->setExitRule([this] { releditExit(); });
    ui_->nkset->setExitRule([this] { nksetExit(); });
    // F10 and Alt alone reach the menu bar; the arrows, Enter and Escape then work in it.
    EnableMenuBarKeys(*this);
    // The wheel acts only on the control that has the focus, in every window of the program.
    WheelGuard::installOnApplication();

    connect(ui_->BCalc, &QPushButton::clicked, this, guarded(&TMainProg::BCalcClick));
    connect(ui_->aselect, &QComboBox::currentIndexChanged, this,
            guarded(&TMainProg::aselectChange));
    connect(ui_->skala, &QComboBox::currentIndexChanged, this, guarded(&TMainProg::skalaChange));
    connect(ui_->klasel, &QComboBox::currentIndexChanged, this, guarded(&TMainProg::klaselChange));
    connect(ui_->Medit, &QLineEdit::textChanged, this, guarded(&TMainProg::MeditChange));
    // The field's starting value is no sample size anybody gave.
    connect(ui_->Spnedit->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            [this] { sampleGiven_ = true; });
    connect(ui_->nksauto, &QCheckBox::toggled, this, guarded(&TMainProg::NksautoClick));
    connect(ui_->Klcalc, &QPushButton::clicked, this, guarded(&TMainProg::KlcalcClick));
    connect(ui_->BAddToTable, &QPushButton::clicked, this, guarded(&TMainProg::BAddToTableClick));
    connect(ui_->kladd, &QPushButton::clicked, this, guarded(&TMainProg::kladdClick));
    connect(ui_->BTabelle, &QPushButton::clicked, this, guarded(&TMainProg::BTabelleClick));
    connect(ui_->kltable, &QPushButton::clicked, this, guarded(&TMainProg::kltableClick));
    connect(ui_->Quit, &QAction::triggered, this, guarded(&TMainProg::QuitClick));
    connect(ui_->Information2, &QAction::triggered, this, guarded(&TMainProg::Information2Click));
    connect(ui_->ErgebnisKopieren, &QAction::triggered, this,
            guarded(&TMainProg::ErgebnisKopierenClick));
    const std::pair<QAction*, CaseCommand> caseItems[] = {
        {ui_->FallNeu, CaseCommand::New},
        {ui_->FallOeffnen, CaseCommand::Open},
        {ui_->FallSpeichern, CaseCommand::Save},
        {ui_->FallSpeichernUnter, CaseCommand::SaveAs}};
    for (const auto& [action, command] : caseItems) {
        action->setShortcutContext(Qt::ApplicationShortcut); // the case's keys in every window
        connect(action, &QAction::triggered, this, [this, command = command] {
            Guarded([this, command] {
                if (caseCommands_)
                    caseCommands_(command);
            });
        });
    }
    const std::pair<QAction*, CatalogueCommand> catalogueItems[] = {
        {ui_->TestWaehlen, CatalogueCommand::Pick},
        {ui_->KatalogAufnehmen, CatalogueCommand::AddCurrent},
        {ui_->KatalogBearbeiten, CatalogueCommand::Edit},
        {ui_->KatalogImportieren, CatalogueCommand::Import},
        {ui_->KatalogExportieren, CatalogueCommand::Export}};
    for (const auto& [action, command] : catalogueItems) {
        connect(action, &QAction::triggered, this, [this, command = command] {
            Guarded([this, command] {
                if (catalogueCommands_)
                    catalogueCommands_(command);
            });
        });
    }

    FormCreate();
    ui_->EInputName->setFocus();
}

TMainProg::~TMainProg() = default;

void TMainProg::FormCreate()
{
    EnsureNumLockOn();
    Updatenks();
    klLevel_ = kErrorProbabilities[kDefaultErrorProbability];
    // Number text is read and written by the locale-free functions of the number core only,
    // so "." is the decimal separator whatever the regional settings say.
    invLevel_ = kSignificanceLevels[kDefaultSignificanceLevel];
    for (QPushButton* button : {ui_->BTabelle, ui_->BAddToTable, ui_->kladd, ui_->kltable}) {
        button->setEnabled(false);
    }
    statusPanel0_->setText(kRecordCountText + QLatin1Char('0'));
    statusPanel1_->setText(kRecordCountText + QLatin1Char('0'));
}

void TMainProg::aselectChange()
{
    // The shown results stay; the new level applies to the next calculation.
    const int index = ui_->aselect->currentIndex();
    if (index >= 0 && index < static_cast<int>(std::size(kSignificanceLevels))) {
        invLevel_ = kSignificanceLevels[index];
    }
}

void TMainProg::BCalcClick()
{
    InvarianceCheck check;
    check.sampleSize = ui_->Spnedit->value();
    check.reliabilityHundredths = ui_->reledit->value();
    check.level = invLevel_;
    for (QLineEdit* output : {ui_->EOutputKint, ui_->EOutputInv, ui_->EOutputLG, ui_->EOutputRG}) {
        output->clear();
    }
    shownInvariance_.reset();
    ui_->BAddToTable->setEnabled(false);
    showResultState();
    check.result = CheckInvariance(check.reliabilityHundredths, check.sampleSize, check.level.z);
    ui_->EOutputKint->setText(QString::fromStdString(check.result.width));
    ui_->EOutputInv->setText(QString::fromStdString(check.result.verdict));
    ui_->EOutputLG->setText(QString::fromStdString(check.result.left));
    ui_->EOutputRG->setText(QString::fromStdString(check.result.right));
    if (!check.result.verdict.empty()) {
        shownInvariance_ = std::move(check);
        ui_->BAddToTable->setEnabled(true);
        classificationShownLast_ = false;
        showResultState();
    }
}

void TMainProg::skalaChange()
{
    const int index = ui_->skala->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(kScalePresets))) {
        return;
    }
    const ScalePreset& preset = kScalePresets[index];
    ui_->Medit->setEnabled(preset.userDefined);
    ui_->SDedit->setEnabled(preset.userDefined);
    ui_->Medit->setText(QString::fromUtf8(preset.mean));
    ui_->SDedit->setText(QString::fromUtf8(preset.sd));
    Updatenks();
}

void TMainProg::klaselChange()
{
    // The shown results stay; the new level applies to the next calculation.
    const int index = ui_->klasel->currentIndex();
    if (index >= 0 && index < static_cast<int>(std::size(kErrorProbabilities))) {
        klLevel_ = kErrorProbabilities[index];
    }
}

void TMainProg::Updatenks()
{
    nksDigit_ = DecimalsDigitFromMeanText(ui_->Medit->text().toStdString());
    // The field shows at most 5; the rounding keeps the full number of decimals.
    ui_->nkset->setValue(-nksDigit_);
}

void TMainProg::MeditChange()
{
    if (ui_->nksauto->isChecked()) {
        Updatenks();
    }
}

void TMainProg::NksautoClick()
{
    if (ui_->nksauto->isChecked()) {
        ui_->nkset->setEnabled(false);
        Updatenks();
    } else {
        ui_->nkset->setEnabled(true);
    }
}

void TMainProg::KlcalcClick()
{
    if (!ui_->nksauto->isChecked()) {
        nksDigit_ = -ui_->nkset->value();
    }
    ClassificationCheck check;
    // Read in this order; the first field that cannot be read gets the focus after the box.
    const struct {
        QLineEdit* field;
        std::string* text;
        double* value;
    } inputs[] = {{ui_->Medit, &check.meanText, &check.mean},
                  {ui_->SDedit, &check.sdText, &check.sd},
                  {ui_->TWedit, &check.scoreText, &check.score}};
    for (const auto& input : inputs) {
        *input.text = input.field->text().toStdString();
        const std::optional<double> value = ReadDecimal(*input.text);
        if (!value) {
            classificationFailed(input.field);
            return;
        }
        *input.value = *value;
    }
    check.reliabilityHundredths = ui_->reledit->value();
    check.alpha = klLevel_;
    check.nksDigit = nksDigit_;

    check.result = Classify(check.score, check.mean, check.sd, check.reliabilityHundredths,
                            check.alpha.z, check.nksDigit);
    const ClassificationResult& result = check.result;
    if (!result.ok() || !result.verdict || !result.left || !result.right) {
        // A negative standard deviation is refused as malformed input; any other error is an
        // arithmetic fault of no particular field.
        const bool badSd = result.error && result.error->kind() == CalcError::Kind::MalformedText;
        classificationFailed(badSd ? ui_->SDedit : nullptr);
        return;
    }
    ui_->klb->setText(QString::fromStdString(*result.left));
    ui_->krb->setText(QString::fromStdString(*result.right));
    ui_->klf->setText(QString::fromStdString(*result.verdict));
    shownClassification_ = std::move(check);
    ui_->kladd->setEnabled(true);
    classificationShownLast_ = true;
    showResultState();
}

void TMainProg::classificationFailed(QLineEdit* field)
{
    // The window never shows results beside inputs they do not belong to: neither the bounds
    // and verdict of an earlier calculation nor a bound this one computed before it failed.
    for (QLineEdit* output : {ui_->klb, ui_->krb, ui_->klf}) {
        output->clear();
    }
    shownClassification_.reset();
    ui_->kladd->setEnabled(false);
    showResultState();
    ShowErrorBox(this, kMalformedInput);
    // Back from the box the window has the keyboard again, whatever the window system chose.
    activateWindow();
    if (field != nullptr && field->isEnabled()) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

void TMainProg::setTables(RecordModel& invariance, RecordModel& classification,
                          std::function<QWidget*()> invarianceWindow,
                          std::function<QWidget*()> classificationWindow)
{
    invarianceRecords_ = &invariance;
    classificationRecords_ = &classification;
    invarianceWindow_ = std::move(invarianceWindow);
    classificationWindow_ = std::move(classificationWindow);
    // Records put back from an earlier session replace a table's records as a whole.
    for (RecordModel* table : {invarianceRecords_, classificationRecords_}) {
        connect(table, &QAbstractItemModel::modelReset, this, &TMainProg::recordsRestored);
    }
}

void TMainProg::recordsRestored()
{
    // Restored rows count as added: their table buttons are enabled.
    ui_->BTabelle->setEnabled(ui_->BTabelle->isEnabled() || invarianceRecords_->RecordCount() > 0);
    ui_->kltable->setEnabled(ui_->kltable->isEnabled() ||
                             classificationRecords_->RecordCount() > 0);
    showRecordCounts();
}

void TMainProg::addPendingRecord(RecordModel* table,
                                 const std::optional<ClassificationSource>& source)
{
    const bool accepted = table->AddRecord(pendingRecord_, source);
    if (!accepted) {
        ShowErrorBox(this, kTableFull);
    }
}

void TMainProg::BAddToTableClick()
{
    if (!shownInvariance_) {
        return; // the button is disabled whenever there is no result to add
    }
    ui_->BTabelle->setEnabled(true);
    // The name is the one typed now: naming a result after calculating it is a normal habit.
    pendingRecord_ = MakeInvarianceRecord(invarianceRecords_->RecordCount() + 1,
                                          ui_->EInputName->text(), *shownInvariance_);
    addPendingRecord(invarianceRecords_);
    for (QLineEdit* output : {ui_->EOutputLG, ui_->EOutputRG, ui_->EOutputKint, ui_->EOutputInv}) {
        output->clear();
    }
    shownInvariance_.reset();
    ui_->BAddToTable->setEnabled(false);
    showResultState();
    showRecordCounts();
    FocusNext(ui_->BAddToTable);
}

void TMainProg::kladdClick()
{
    if (!shownClassification_) {
        return; // the button is disabled whenever there is no result to add
    }
    ui_->kltable->setEnabled(true);
    pendingRecord_ = MakeClassificationRecord(ui_->EInputName->text(), *shownClassification_);
    // Beside its cells the row keeps the numbers it came from, for comparing rows later.
    addPendingRecord(classificationRecords_, MakeClassificationSource(*shownClassification_));
    for (QLineEdit* output : {ui_->klb, ui_->krb, ui_->klf}) {
        output->clear();
    }
    shownClassification_.reset();
    ui_->kladd->setEnabled(false);
    showResultState();
    showRecordCounts();
    FocusNext(ui_->kladd);
}

void TMainProg::showResultState()
{
    if (shownClassification_) {
        ui_->klpicture->setFacts(FactsOf(*shownClassification_));
    } else {
        ui_->klpicture->clear();
    }
    ui_->ErgebnisKopieren->setEnabled(shownInvariance_ || shownClassification_);
}

void TMainProg::ErgebnisKopierenClick()
{
    std::string sentence;
    if (shownClassification_ && (classificationShownLast_ || !shownInvariance_)) {
        sentence = ClassificationSentence(FactsOf(*shownClassification_));
    } else if (shownInvariance_) {
        sentence = InvarianceSentence(*shownInvariance_);
    }
    if (!sentence.empty()) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(sentence));
    }
}

void TMainProg::BTabelleClick()
{
    if (invarianceWindow_)
        ShowInFront(invarianceWindow_());
}

void TMainProg::kltableClick()
{
    if (classificationWindow_)
        ShowInFront(classificationWindow_());
}

void TMainProg::showRecordCounts()
{
    statusPanel0_->setText(kRecordCountText + QString::number(invarianceRecords_->RecordCount()));
    statusPanel1_->setText(kRecordCountText +
                           QString::number(classificationRecords_->RecordCount()));
}

void TMainProg::FormActivate()
{
    if (invarianceRecords_ == nullptr || classificationRecords_ == nullptr) {
        return;
    }
    showRecordCounts();
    // Only the add actions enable the table buttons.
    if (classificationRecords_->RecordCount() == 0) {
        ui_->kltable->setEnabled(false);
    }
    if (invarianceRecords_->RecordCount() == 0) {
        ui_->BTabelle->setEnabled(false);
    }
}

bool TMainProg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        Guarded([this] { FormActivate(); });
    }
    return QMainWindow::event(event);
}

void TMainProg::QuitClick()
{
    if (mayQuit_ && !mayQuit_()) {
        return;
    }
    QApplication::closeAllWindows();
    QApplication::quit();
}

QString TMainProg::Caption()
{
    return QStringLiteral("Mirelo V%1 -Psychometrische Einzelfalldiagnostik nach Huber (1973)")
        .arg(QLatin1String(kVersion));
}

void TMainProg::Information2Click()
{
    if (FInfo_) {
        ShowInFront(FInfo_());
    }
}

void TMainProg::FillFromCatalogue(const CatalogueEntry& entry)
{
    ui_->EInputName->setText(DisplayName(entry));
    ui_->reledit->setValue(entry.reliability);
    if (entry.sampleSize)
        ui_->Spnedit->setValue(*entry.sampleSize);
    int scale = 0; // "benutzerdefiniert"
    for (int i = 0; i < static_cast<int>(std::size(kScalePresets)); ++i) {
        const ScalePreset& preset = kScalePresets[i];
        if (!preset.userDefined && entry.mean == QLatin1StringView(preset.mean) &&
            entry.sd == QLatin1StringView(preset.sd)) {
            scale = i;
            break;
        }
    }
    ui_->skala->setCurrentIndex(scale);
    if (kScalePresets[scale].userDefined) {
        ui_->Medit->setText(entry.mean);
        ui_->SDedit->setText(entry.sd);
    }
    activateWindow();
    ui_->TWedit->setFocus(Qt::OtherFocusReason);
    ui_->TWedit->selectAll();
}

CatalogueEntry TMainProg::CurrentFigures() const
{
    CatalogueEntry entry;
    entry.shortName = ui_->EInputName->text().trimmed();
    entry.mean = ui_->Medit->text().trimmed();
    entry.sd = ui_->SDedit->text().trimmed();
    entry.reliability = ui_->reledit->value();
    if (sampleGiven_)
        entry.sampleSize = ui_->Spnedit->value();
    return entry;
}

void TMainProg::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, whatever other windows are open.
    if (mayQuit_ && !mayQuit_()) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}

void TMainProg::FocusNext(QWidget* control)
{
    const qsizetype start = focusOrder_.indexOf(control);
    if (start < 0) {
        return;
    }
    for (qsizetype step = 1; step <= focusOrder_.size(); ++step) {
        QWidget* candidate = focusOrder_[(start + step) % focusOrder_.size()];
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
    ui_->reledit->setValue(ReliabilityOnExit(ui_->reledit->value()));
}

void TMainProg::nksetExit()
{
    // Only a single digit is a number of decimals; "05" and "12" both mean none.
    IntSpinField* field = ui_->nkset;
    if (field->text().isEmpty() || field->text().size() > 1) {
        field->setValue(field->minimum());
    }
}

} // namespace mirelo
