// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window that edits the catalogue: the catalogue model's entries in a table, one row each,
// edited in place; a value the catalogue does not keep is refused with the model's German reason
// in an error box, and the cell shows the old one. "Neu" adds an entry and opens its test name
// for editing, "Löschen" deletes the marked ones after a question, and the import and export of
// the menu are here too. Every change is written at once. Escape closes the window.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui
{
class TFKatalogEdit;
}

namespace mirelo
{

class CatalogueModel;

class CatalogueEditor : public QWidget
{
    Q_OBJECT

public:
    // The menu's CSV import and export, asked over the window whose button was pressed.
    using FileCommand = std::function<void(QWidget* parent)>;

    // Shows and edits `model`, which must outlive the window; "Importieren …" and
    // "Exportieren …" run the menu's commands.
    CatalogueEditor(CatalogueModel& model, FileCommand importCsv, FileCommand exportCsv,
                    QWidget* parent = nullptr);
    ~CatalogueEditor() override;

private:
    void NeuClick();
    void LoeschenClick();
    // "Löschen" and "Exportieren …" only with entries to work on.
    void EnableButtons();

    std::unique_ptr<Ui::TFKatalogEdit> ui;
    CatalogueModel& model_;
    FileCommand importCsv_;
    FileCommand exportCsv_;
};

} // namespace mirelo
