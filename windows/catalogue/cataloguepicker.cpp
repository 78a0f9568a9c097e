// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/catalogue/cataloguepicker.h"

#include "gui/enterpressesbutton.h"
#include "ui_cataloguepicker.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace mirelo
{

namespace
{

// "0.87": the reliability as the main window shows it.
QString Reliability(int hundredths)
{
    // Pads to two digits, so 7 becomes "0.07" and not "0.7".
    return QStringLiteral("0.%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

// Empty parts are left out with their punctuation: test A, subtest B and short name C give "A – B
// (C)", without the subtest "A (C)".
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

// Typing runs SucheChange, which hides rows and marks the first match; a change of the marked row
// runs ListeChange, which updates the details and the button. The button, an activated row and
// Enter in the search field all end in UebernehmenClick.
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

// Works on its own copy of the entries. List rows, entries_ and searchTexts_ share one order, so a
// row number is an index into all three, and hiding rows instead of removing them keeps it so.
std::optional<CatalogueEntry> CataloguePicker::Pick(const std::vector<CatalogueEntry>& entries)
{
    entries_ = entries;
    // The list and the entries' search texts are made once; a keystroke only hides rows.
    {
        // Clearing the field would otherwise run SucheChange while the list and search texts still
        // belong to the previous call.
        const QSignalBlocker quiet(ui->Suche);
        ui->Suche->clear();
    }
    ui->Liste->clear();
    searchTexts_.clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries_.size()));
    searchTexts_.reserve(static_cast<qsizetype>(entries_.size()));
    for (const CatalogueEntry& entry : entries_) {
        texts << ListText(entry);
        searchTexts_ << SearchText(entry);
    }
    ui->Liste->addItems(texts);
    // Called by hand because the field's signal was blocked; it shows all rows for the empty
    // search and marks the first.
    SucheChange();
    ui->Suche->setFocus(Qt::OtherFocusReason);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const int row = shownRow(ui->Liste->currentRow());
    if (row < 0)
        return std::nullopt;
    return entries_[static_cast<std::size_t>(row)];
}

// Also turns down -1, which the list reports when no row is current, so callers need to test only
// for a negative result.
int CataloguePicker::shownRow(int row) const
{
    return row >= 0 && row < ui->Liste->count() && !ui->Liste->isRowHidden(row) ? row : -1;
}

void CataloguePicker::SucheChange()
{
    const QStringList words = SearchWords(ui->Suche->text());
    int first = -1;
    for (int row = 0; row < searchTexts_.size(); ++row) {
        const bool shown = MatchesWords(searchTexts_[row], words);
        ui->Liste->setRowHidden(row, !shown);
        if (shown && first < 0)
            first = row;
    }
    ui->Liste->setCurrentRow(first);
    // The list signals only a change of row. If the current row was -1 and stays -1, as with an
    // empty catalogue, the details and the button would not be updated without this call.
    ListeChange(first);
}

void CataloguePicker::ListeChange(int row)
{
    row = shownRow(row);
    ui->Uebernehmen->setEnabled(row >= 0);
    if (row >= 0)
        ui->LDetails->setText(Details(entries_[static_cast<std::size_t>(row)]));
    else if (entries_.empty())
        ui->LDetails->setText(QStringLiteral("Der Katalog ist noch leer."));
    else
        ui->LDetails->setText(QStringLiteral("Kein Test passt zur Suche."));
}

// Enter gets here even when the button is disabled, so the row is checked again; without a visible
// match the window stays open.
void CataloguePicker::UebernehmenClick()
{
    if (shownRow(ui->Liste->currentRow()) >= 0)
        accept();
}

// Answering true keeps the key from the search field, answering false lets the field handle it as
// ordinary typing.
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
