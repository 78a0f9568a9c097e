// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/catalogue/catalogueeditor.h"

#include "gui/asker.h"
#include "gui/enterpressesbutton.h"
#include "gui/errorreport.h"
#include "records/catalogue/cataloguemodel.h"
#include "ui_catalogueeditor.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QShortcut>

namespace mirelo
{

// Connects a table view and five buttons to the catalogue model. The view works on the model
// directly, and the model's signals come back as error boxes for refused values and as a fresh
// look at which buttons can be used. New and deleted entries go through the model too, whose
// result says whether the change succeeded, while import and export are left to the two commands
// handed in. Closing by button or Escape only hides the window, so it can be shown again.
CatalogueEditor::CatalogueEditor(CatalogueModel& model, FileCommand importCsv,
                                 FileCommand exportCsv, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFKatalogEdit>()), model_(model),
      importCsv_(std::move(importCsv)), exportCsv_(std::move(exportCsv))
{
    ui->setupUi(this);
    // CustomizeWindowHint switches off the default decorations; only the title and the close
    // button asked for here remain.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ui->Eintraege->setModel(&model_);
    QHeaderView* header = ui->Eintraege->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[] = {150, 110, 80, 55, 55, 85, 115, 130};
    // The widths can be set only after setModel, since a header without a model has no columns to
    // resize.
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        ui->Eintraege->setColumnWidth(column, widths[column]);
    // The last column fills the space that is left, so its width of 130 above gives way to that.
    header->setStretchLastSection(true);
    connect(&model_, &CatalogueModel::refused, this, [this](const QString& reason) {
        Guarded([this, &reason] { ShowErrorBox(this, reason); });
    });
    connect(&model_, &CatalogueModel::rowsInserted, this, &CatalogueEditor::EnableButtons);
    connect(&model_, &CatalogueModel::rowsRemoved, this, &CatalogueEditor::EnableButtons);
    connect(ui->Neu, &QPushButton::clicked, this, [this] { Guarded([this] { NeuClick(); }); });
    connect(ui->Loeschen, &QPushButton::clicked, this,
            [this] { Guarded([this] { LoeschenClick(); }); });
    connect(ui->Importieren, &QPushButton::clicked, this,
            [this] { Guarded([this] { importCsv_(this); }); });
    connect(ui->Exportieren, &QPushButton::clicked, this,
            [this] { Guarded([this] { exportCsv_(this); }); });
    connect(ui->Schliessen, &QPushButton::clicked, this, &QWidget::hide);
    EnterPressesButton::ApplyTo(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    // The signals report later changes only, so the state at opening has to be set once by hand.
    EnableButtons();
}

// Defined here because destroying the unique_ptr needs the complete Ui class, which the header
// only declares.
CatalogueEditor::~CatalogueEditor() = default;

void CatalogueEditor::EnableButtons()
{
    const bool entries = model_.rowCount() > 0;
    ui->Loeschen->setEnabled(entries);
    ui->Exportieren->setEnabled(entries);
}

// When the model refuses the new entry, its reason is shown and no cell is opened. Otherwise the
// new entry is taken to be the last row: with five entries after adding, row 4.
void CatalogueEditor::NeuClick()
{
    if (const FileResult result = model_.AddNew(); !result) {
        ShowErrorBox(this, result.reason);
        return;
    }
    const QModelIndex cell = model_.index(model_.rowCount() - 1, CTest);
    ui->Eintraege->setCurrentIndex(cell);
    ui->Eintraege->setFocus(Qt::OtherFocusReason);
    ui->Eintraege->edit(cell);
}

// Deletes the marked rows or, when no whole row is marked, the row of the current cell; with
// neither it does nothing.
void CatalogueEditor::LoeschenClick()
{
    std::vector<int> rows;
    for (const QModelIndex& index : ui->Eintraege->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && ui->Eintraege->currentIndex().isValid())
        rows.push_back(ui->Eintraege->currentIndex().row());
    if (rows.empty())
        return;
    // Model rows serve as indexes into this list. The reference is used only for the name in the
    // question, before anything is removed.
    const std::vector<CatalogueEntry>& entries = model_.Store().Entries();
    const QString question =
        rows.size() == 1
            ? QStringLiteral("Soll „%1“ aus dem Katalog gelöscht werden?")
                  .arg(DisplayName(entries[static_cast<std::size_t>(rows.front())]))
            : QStringLiteral("Sollen die %1 markierten Tests aus dem Katalog gelöscht werden?")
                  .arg(rows.size());
    const QString erase = QStringLiteral("Löschen");
    const QString keep = QStringLiteral("Behalten");
    Message ask =
        Notice(QStringLiteral("CatalogueDeleteQuestion"), QMessageBox::Question, question);
    ask.title = QStringLiteral("Testkatalog");
    ask.buttons = {{erase, QMessageBox::AcceptRole}, {keep, QMessageBox::RejectRole}};
    // Both Enter and Escape lead to keeping the entries, so deleting takes a deliberate choice.
    ask.defaultButton = QMessageBox::RejectRole;
    ask.escapeButton = QMessageBox::RejectRole;
    if (Ask(this, ask) != QMessageBox::AcceptRole)
        return;
    // The rows are moved away only now, after the question has read their number and first
    // element.
    if (const FileResult result = model_.Remove(std::move(rows)); !result)
        ShowErrorBox(this, result.reason);
}

} // namespace mirelo
