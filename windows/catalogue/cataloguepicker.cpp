// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/catalogue/cataloguepicker.h"

#include "gui/enterpressesbutton.h"
#include "ui_cataloguepicker.h"

#include <QKeyEvent>

namespace mirelo
{

namespace
{

// "0.87": the reliability as the main window shows it.
QString Reliability(int hundredths)
{
    return QStringLiteral("0.%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

QString ListText(const CatalogueEntry& entry)
{
    QString text = entry.test;
    if (!entry.subtest.isEmpty())
        text += QStringLiteral(" – ") + entry.subtest;
    if (!entry.shortName.isEmpty())
        text += QStringLiteral(" (") + entry.shortName + u')';
    return text;
}

QString Details(const CatalogueEntry& entry)
{
    QString text = QStringLiteral("M %1, SD %2, Reliabilität %3")
                       .arg(entry.mean, entry.sd, Reliability(entry.reliability));
    if (entry.sampleSize)
        text += QStringLiteral(", N %1").arg(*entry.sampleSize);
    if (!entry.note.isEmpty())
        text += QStringLiteral("; ") + entry.note;
    return text;
}

} // namespace

CataloguePicker::CataloguePicker(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFKatalogWahl>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ui->Suche->installEventFilter(this);
    connect(ui->Suche, &QLineEdit::textChanged, this, &CataloguePicker::SucheChange);
    connect(ui->Liste, &QListWidget::currentRowChanged, this, &CataloguePicker::ListeChange);
    connect(ui->Liste, &QListWidget::itemActivated, this, &CataloguePicker::UebernehmenClick);
    connect(ui->Uebernehmen, &QPushButton::clicked, this, &CataloguePicker::UebernehmenClick);
    connect(ui->Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    EnterPressesButton::ApplyTo(this);
}

CataloguePicker::~CataloguePicker() = default;

std::optional<CatalogueEntry> CataloguePicker::Pick(const std::vector<CatalogueEntry>& entries)
{
    entries_ = entries;
    ui->Suche->clear();
    SucheChange();
    ui->Suche->setFocus(Qt::OtherFocusReason);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const int row = ui->Liste->currentRow();
    if (row < 0)
        return std::nullopt;
    return entries_[shown_[static_cast<std::size_t>(row)]];
}

void CataloguePicker::SucheChange()
{
    shown_.clear();
    ui->Liste->clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (Matches(entries_[i], ui->Suche->text())) {
            shown_.push_back(i);
            ui->Liste->addItem(ListText(entries_[i]));
        }
    }
    ui->Liste->setCurrentRow(shown_.empty() ? -1 : 0);
    ListeChange(ui->Liste->currentRow());
}

void CataloguePicker::ListeChange(int row)
{
    ui->Uebernehmen->setEnabled(row >= 0);
    if (row >= 0)
        ui->LDetails->setText(Details(entries_[shown_[static_cast<std::size_t>(row)]]));
    else if (entries_.empty())
        ui->LDetails->setText(QStringLiteral("Der Katalog ist noch leer."));
    else
        ui->LDetails->setText(QStringLiteral("Kein Test passt zur Suche."));
}

void CataloguePicker::UebernehmenClick()
{
    if (ui->Liste->currentRow() >= 0)
        accept();
}

bool CataloguePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->Suche || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The list moves; the typing stays in the search field.
        QCoreApplication::sendEvent(ui->Liste, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        UebernehmenClick();
        return true;
    default:
        return false;
    }
}

} // namespace mirelo
