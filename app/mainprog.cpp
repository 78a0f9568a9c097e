#include "mainprog.h"

#include "errorreport.h"
#include "invariance.h"
#include "platform.h"
#include "ui_mainprog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

namespace
{

const QString kRecordCountText = QStringLiteral("Anzahl der Datensätze in Tabelle: ");

constexpr int kClientWidth = 765;
constexpr int kClientHeight = 524; // below the menu bar: the controls and the status bar
constexpr int kStatusBarHeight = 20;
constexpr int kStatusPanel0Width = 345;
constexpr int kStatusPanel1Width = 300;
const QColor kOutputBackground(0xC0, 0xC0, 0xC0); // silver

QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int width)
{
    auto* panel = new QLabel(bar);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedWidth(width);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(panel);
    return panel;
}

} // namespace

template <class Method> auto TMainProg::guarded(Method method)
{
    return [this, method] { mirelo::Guarded([this, method] { (this->*method)(); }); };
}

TMainProg::TMainProg(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMainProg>())
{
    ui->setupUi(this);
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
    statusPanel0 = AddStatusPanel(ui->Statusleiste, "StatusPanel0", kStatusPanel0Width);
    statusPanel1 = AddStatusPanel(ui->Statusleiste, "StatusPanel1", kStatusPanel1Width);
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    move(229, 189);

    connect(ui->BCalc, &QPushButton::clicked, this, guarded(&TMainProg::BCalcClick));
    connect(ui->aselect, &QComboBox::currentIndexChanged, this, guarded(&TMainProg::aselectChange));
    connect(ui->Quit, &QAction::triggered, this, guarded(&TMainProg::QuitClick));

    FormCreate();
    ui->EInputName->setFocus();
}

TMainProg::~TMainProg() = default;

void TMainProg::FormCreate()
{
    mirelo::EnsureNumLockOn();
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

void TMainProg::QuitClick()
{
    QApplication::closeAllWindows();
    QApplication::quit();
}
