// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The result table window: one instance for the invariance checks, one for the
// classifications. It is given the record model it shows (the model lives longer than the
// window), shows the records in a grid below a fixed header row, deletes selected rows and
// exports the table as an HTML page.
#pragma once

#include "records/files/htmlwriter.h"
#include "records/recordstore.h"
#include "records/tablemode.h"

#include <QString>
#include <QWidget>

class QAction;

#include <functional>
#include <memory>
#include <optional>

namespace Ui
{
class TFTabelle;
}

class QAction;

namespace mirelo
{

class ProfileWindow;
class RecordModel;

class TFTabelle : public QWidget
{
    Q_OBJECT

public:
    // `model` holds the records the window shows; it must outlive the window.
    explicit TFTabelle(RecordModel& model, QWidget* parent = nullptr);
    ~TFTabelle() override;

    // Makes the invariance or the classification table: title, header texts and column widths.
    // A value that is no kind changes nothing.
    void SetMode(TableKind kind);
    QString Title() const;

    // Appends a record (cells cut to 45 characters), with what it was computed from when that
    // is kept; a full table (100 records) refuses it and answers false. An open window shows
    // the new row at once.
    [[nodiscard]] bool AddRecord(const TabRecord& record,
                                 const std::optional<ClassificationSource>& source = std::nullopt);
    int RecordCount() const;
    const RecordStore& Records() const;

    // Puts back the records of an earlier session, with what its last export held; replaces
    // the records there are. The same happens when the model's records are replaced directly.
    void RestoreRecords(const RecordStore& store);

    // Writes the table to `fileName` as an HTML page and hides the window. The page is put in
    // place only when complete, and an existing file keeps its owner, mode and links
    // (WriteFileReplacing); a failure leaves no partial file behind, is shown in an error
    // message box in German, and the window stays open. Answers whether the page was written; only
    // then do the records count as exported.
    bool ExportHtml(const QString& fileName);

    // Opens the profile of the classification table ("Profil anzeigen …" in the grid's context
    // menu, Ctrl+Shift+P), or brings it to the front; the window is made when first asked for.
    void ShowProfile();

    // Where the export gets its date and time texts; the current moment in the system's
    // regional formats unless replaced.
    void SetStampSource(std::function<ExportStamp()> source);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BCloseClick();
    void delbutClick();
    void BSaveClick();
    // Makes grid row `row` (0-based) the current and the only selected row.
    void selectRow(int row);
    // "Testwerte vergleichen …" of the classification table: with exactly two rows selected,
    // opens the comparison window for them.
    void addCompareAction();
    void addProfileAction();
    void compareRows();
    // "Testwert prüfen …" of the classification table: with exactly one row selected, opens the
    // window that checks its true score.
    void addCheckAction();
    void checkRow();
    // The selected rows that hold records, as record numbers, top to bottom.
    QList<int> selectedRecords() const;

    std::unique_ptr<Ui::TFTabelle> ui;
    RecordModel* model_ = nullptr;
    std::function<ExportStamp()> stampSource_;
    QAction* compare_ = nullptr; // classification table only
    ProfileWindow* profile_ = nullptr;
    QAction* profileAction_ = nullptr;
    QAction* checkAction_ = nullptr;
};

} // namespace mirelo
