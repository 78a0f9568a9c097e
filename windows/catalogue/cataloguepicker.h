// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The small window that picks a test from the catalogue: the list narrows as one types (any
// part of test, subtest or short name, case and umlauts ignored), the arrow keys move in it
// while the typing goes on, Enter picks the marked entry and Escape closes the window.
#pragma once

#include "records/catalogue/catalogue.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

namespace Ui
{
class TFKatalogWahl;
}

namespace mirelo
{

class CataloguePicker : public QDialog
{
    Q_OBJECT

public:
    explicit CataloguePicker(QWidget* parent = nullptr);
    ~CataloguePicker() override;

    // Shows `entries` with an empty search, waits for the user and answers the entry picked,
    // or nothing when the window was closed without one.
    std::optional<CatalogueEntry> Pick(const std::vector<CatalogueEntry>& entries);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SucheChange();
    void ListeChange(int row);
    void UebernehmenClick();

    std::unique_ptr<Ui::TFKatalogWahl> ui;
    // The list holds every entry, in this order; those the search leaves out are hidden.
    std::vector<CatalogueEntry> entries_;
    QStringList searchTexts_; // SearchText of each entry, made once
    // The row of the list if it is one the search shows, else -1.
    int shownRow(int row) const;
};

} // namespace mirelo
