// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/catalogue/catalogueeditor.h"

#include "gui/asker.h"
#include "gui/enterpressesbutton.h"
#include "gui/errorreport.h"
#include "records/textrule.h"
#include "ui_catalogueeditor.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>

namespace mirelo
{

namespace
{

enum Column { CTest, CSubtest, CShort, CMean, CSd, CReliability, CSample, CNote };

QString ReliabilityCell(int hundredths)
{
    return QStringLiteral("0.%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

QStringList Cells(const CatalogueEntry& entry)
{
    return {entry.test,
            entry.subtest,
            entry.shortName,
            entry.mean,
            entry.sd,
            ReliabilityCell(entry.reliability),
            entry.sampleSize ? QString::number(*entry.sampleSize) : QString(),
            entry.note};
}

} // namespace

std::optional<int> CatalogueEditor::ReliabilityText(const QString& text)
{
    QString digits = ReadCommaDecimal(text.trimmed()).text;
    if (digits.startsWith(QLatin1StringView("0.")))
        digits.remove(0, 2);
    else if (digits.startsWith(u'.'))
        digits.remove(0, 1);
    const std::optional<int> value = DigitsValue(digits, 2);
    if (!value)
        return std::nullopt;
    return digits.size() == 1 ? *value * 10 : *value;
}

CatalogueEditor::CatalogueEditor(Catalogue& store, FileCommand importCsv, FileCommand exportCsv,
                                 QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFKatalogEdit>()), store_(store),
      importCsv_(std::move(importCsv)), exportCsv_(std::move(exportCsv))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    QHeaderView* header = ui->Eintraege->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    const int widths[] = {150, 110, 80, 55, 55, 85, 115, 130};
    for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
        ui->Eintraege->setColumnWidth(column, widths[column]);
    header->setStretchLastSection(true);
    connect(ui->Eintraege, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { Guarded([this, item] { EintraegeChange(item); }); });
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
}

CatalogueEditor::~CatalogueEditor() = default;

void CatalogueEditor::Reload()
{
    const std::vector<CatalogueEntry>& entries = store_.Entries();
    const QSignalBlocker quiet(ui->Eintraege);
    ui->Eintraege->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const QStringList cells = Cells(entries[static_cast<std::size_t>(row)]);
        for (int column = 0; column < cells.size(); ++column)
            ui->Eintraege->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    ui->Loeschen->setEnabled(!entries.empty());
    ui->Exportieren->setEnabled(!entries.empty());
}

void CatalogueEditor::EintraegeChange(QTableWidgetItem* item)
{
    std::vector<CatalogueEntry> entries = store_.Entries();
    const int row = item->row();
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    CatalogueEntry& entry = entries[static_cast<std::size_t>(row)];
    const QString text = SingleLineText(item->text()).trimmed();
    QString problem;
    switch (item->column()) {
    case CTest:
        entry.test = text;
        break;
    case CSubtest:
        entry.subtest = text;
        break;
    case CShort:
        entry.shortName = text;
        break;
    case CNote:
        entry.note = text;
        break;
    case CMean:
        entry.mean = ReadCommaDecimal(text).text;
        break;
    case CSd:
        entry.sd = ReadCommaDecimal(text).text;
        break;
    case CReliability:
        if (const auto hundredths = ReliabilityText(text))
            entry.reliability = *hundredths;
        else
            problem = QStringLiteral("Die Reliabilität „%1“ ist keine Zahl wie 0.87.").arg(text);
        break;
    case CSample:
        if (text.isEmpty())
            entry.sampleSize.reset();
        else if (const auto size = DigitsValue(text, 9))
            entry.sampleSize = *size;
        else
            problem = QStringLiteral("Die Stichprobengröße „%1“ ist keine ganze Zahl.").arg(text);
        break;
    default:
        return;
    }
    if (problem.isEmpty())
        problem = CheckEntry(entry);
    if (problem.isEmpty()) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i != static_cast<std::size_t>(row) && SameSubtest(entries[i], entry))
                problem = QStringLiteral("Test und Untertest stehen schon in Zeile %1.").arg(i + 1);
        }
    }
    if (!problem.isEmpty()) {
        ShowErrorBox(this, problem);
    } else {
        Save(std::move(entries));
    }
    // The row shows what the catalogue holds: the value as written, or the old one. The items
    // stay (the one being changed is still in use); only their texts change.
    const QStringList cells = Cells(store_.Entries()[static_cast<std::size_t>(row)]);
    const QSignalBlocker quiet(ui->Eintraege);
    for (int column = 0; column < cells.size(); ++column) {
        if (QTableWidgetItem* cell = ui->Eintraege->item(row, column))
            cell->setText(cells[column]);
    }
}

void CatalogueEditor::NeuClick()
{
    std::vector<CatalogueEntry> entries = store_.Entries();
    CatalogueEntry entry;
    entry.mean = QStringLiteral("100");
    entry.sd = QStringLiteral("15");
    entry.reliability = 90;
    for (int n = 1;; ++n) {
        entry.test = n == 1 ? QStringLiteral("Neuer Test") : QStringLiteral("Neuer Test %1").arg(n);
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const CatalogueEntry& e) { return SameSubtest(e, entry); }))
            break;
    }
    entries.push_back(entry);
    if (!Save(std::move(entries)))
        return;
    Reload();
    const int row = ui->Eintraege->rowCount() - 1;
    ui->Eintraege->setCurrentCell(row, CTest);
    ui->Eintraege->setFocus(Qt::OtherFocusReason);
    ui->Eintraege->editItem(ui->Eintraege->item(row, CTest));
}

void CatalogueEditor::LoeschenClick()
{
    std::vector<int> rows;
    for (const QModelIndex& index : ui->Eintraege->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && ui->Eintraege->currentRow() >= 0)
        rows.push_back(ui->Eintraege->currentRow());
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    std::vector<CatalogueEntry> entries = store_.Entries();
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
    ask.defaultButton = keep;
    ask.escapeButton = keep;
    if (Ask(this, ask) != erase)
        return;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        entries.erase(entries.begin() + *row);
    Save(std::move(entries));
    Reload();
}

bool CatalogueEditor::Save(std::vector<CatalogueEntry> entries)
{
    const FileResult result = store_.Replace(std::move(entries));
    if (!result)
        ShowErrorBox(this, result.error);
    return result.ok;
}

} // namespace mirelo
