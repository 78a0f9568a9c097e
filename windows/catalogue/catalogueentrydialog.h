// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window that takes the main window's current figures into the catalogue: it shows the
// figures and asks for the test, the subtest, the short name and a note. Enter takes the entry
// (on "Abbrechen" it presses that button), Escape closes the window.
#pragma once

#include "records/catalogue/catalogue.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui
{
class TFKatalogEintrag;
}

namespace mirelo
{

class CatalogueEntryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CatalogueEntryDialog(QWidget* parent = nullptr);
    ~CatalogueEntryDialog() override;

    // Asks for the names of `figures` (its short name is offered as it is) and answers the
    // whole entry, or nothing when the window was closed without taking it.
    std::optional<CatalogueEntry> Ask(const CatalogueEntry& figures);

private:
    void AufnehmenClick();
    CatalogueEntry entry() const;

    std::unique_ptr<Ui::TFKatalogEintrag> ui;
    CatalogueEntry figures_;
};

} // namespace mirelo
