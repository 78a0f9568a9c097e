// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The items of the main window's "Testkatalog" menu: picking a test into the main window's
// fields, taking the current figures into the catalogue, the edit window, and the CSV import
// and export. Built on first use: the catalogue is read then, not at start-up.
#pragma once

#include "app/mainprog.h"
#include "gui/onfirstuse.h"
#include "records/catalogue/catalogue.h"
#include "records/catalogue/cataloguecsv.h"
#include "records/catalogue/cataloguemodel.h"
#include "windows/catalogue/catalogueeditor.h"
#include "windows/catalogue/catalogueentrydialog.h"
#include "windows/catalogue/cataloguepicker.h"

#include <QString>

namespace mirelo
{

class CatalogueActions
{
public:
    // Reads the catalogue in `folder`; a file that cannot be read is set aside and the user is
    // told so over `main`.
    CatalogueActions(QString folder, TMainProg& main);

    void Run(CatalogueCommand command);
    void Pick();
    void AddCurrent();
    void Edit();
    // Both over `parent`, the window whose item or button asked.
    void Import(QWidget* parent);
    void Export(QWidget* parent);

    // Adds the rows read from a CSV file as the user decides: each bad row shown with its line
    // and reason, then the good ones or none; entries whose test and subtest are in the
    // catalogue already replace theirs or are left out, asked once. Answers whether the
    // catalogue changed.
    bool TakeImport(QWidget* parent, const CsvImport& read);
    // Writes `entries` as the catalogue; a failure is shown over `parent`. Answers whether it
    // was written.
    bool Save(QWidget* parent, std::vector<CatalogueEntry> entries);

    Catalogue& Store() { return store_; }
    CatalogueModel& Model() { return model_; }
    CataloguePicker& Picker() { return picker_.get(); }
    CatalogueEntryDialog& EntryWindow() { return entryWindow_.get(); }
    CatalogueEditor& Editor() { return editor_.get(); }

private:
    Catalogue store_;
    CatalogueModel model_; // the rows of the edit window, over store_
    TMainProg& main_;
    OnFirstUse<CataloguePicker> picker_;
    OnFirstUse<CatalogueEntryDialog> entryWindow_;
    OnFirstUse<CatalogueEditor> editor_;
};

} // namespace mirelo
