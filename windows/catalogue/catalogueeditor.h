// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window that edits the catalogue: its entries in a table, one row each, edited in place
// with the main window's input rules (a decimal comma becomes a point, the reliability in
// hundredths after "0." with a single digit read as tenths, the sample size from 4 to
// 9,999,999); a bad value is refused with a German message and the cell shows the old one.
// "Neu" adds an entry, "Löschen" deletes the marked ones after a question, and the import and
// export of the menu are here too. Every change is written at once. Escape closes the window.
#pragma once

#include "records/catalogue/catalogue.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui
{
class TFKatalogEdit;
}

class QTableWidgetItem;

namespace mirelo
{

class CatalogueEditor : public QWidget
{
    Q_OBJECT

public:
    // The menu's CSV import and export, asked over the window whose button was pressed.
    using FileCommand = std::function<void(QWidget* parent)>;

    // Edits `store`; "Importieren …" and "Exportieren …" run the menu's commands.
    CatalogueEditor(Catalogue& store, FileCommand importCsv, FileCommand exportCsv,
                    QWidget* parent = nullptr);
    ~CatalogueEditor() override;

    // Shows the catalogue's entries as they are now.
    void Reload();

    // The reliability as typed into the table: "0.87", ".87", "0,87" or "87" are 87 hundredths,
    // a single digit ("0.8", "8") is tenths, 80; nothing for any other text.
    static std::optional<int> ReliabilityText(const QString& text);

private:
    void EintraegeChange(QTableWidgetItem* item);
    void NeuClick();
    void LoeschenClick();
    // Writes `entries` as the catalogue; a failure is shown over the window. Answers whether
    // they were written.
    bool Save(std::vector<CatalogueEntry> entries);

    std::unique_ptr<Ui::TFKatalogEdit> ui;
    Catalogue& store_;
    FileCommand importCsv_;
    FileCommand exportCsv_;
};

} // namespace mirelo
