// The result table window: one instance for the invariance checks, one for the
// classifications. It keeps the records of its kind while the program runs, shows them in a
// grid below a fixed header row, deletes selected rows and exports the table as an HTML page.
#pragma once

#include "filenameprovider.h"
#include "htmlwriter.h"
#include "tabrecord.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QTableWidget;

namespace Ui
{
class TFTabelle;
}

namespace mirelo
{

class TFTabelle : public QWidget
{
    Q_OBJECT

public:
    explicit TFTabelle(QWidget* parent = nullptr);
    ~TFTabelle() override;

    // Mode 0 makes the invariance table, mode 1 the classification table: title, header texts
    // and column widths. Any other number changes nothing.
    void SetMode(int mode);
    QString Title() const { return title_; }

    // Appends a record (cells cut to 45 characters); a full table (100 records) refuses it and
    // answers false. The grid is not touched: follow with FillGrid.
    [[nodiscard]] bool AddRecord(const TTabRecord& record);
    // Removes record k (1-based); the records after it move up. The grid is not touched.
    void RemoveRecord(int k);
    int RecordCount() const { return store_.RecordCount(); }
    const TRecordStore& Records() const { return store_; }

    // Makes the grid show the store: one row per record in store order. With no records the
    // grid keeps one empty row below the header.
    void FillGrid();

    // Writes the table to `fileName` as an HTML page and hides the window. The page is put in
    // place only when complete, and an existing file keeps its owner, mode and links
    // (WriteFileReplacing); a failure leaves no partial file behind, is shown in an error
    // message box in German, and the window stays open. Answers whether the page was written.
    bool ExportHtml(const QString& fileName);

    // Removes grid row `row` (1 is the first row below the header) from the view; the grid's
    // last data row is cleared instead of removed. The current row stays current if it still
    // exists.
    static void DeleteGridRow(QTableWidget* grid, int row);

    // Where "Speichern unter" gets the file name; a save dialog unless replaced.
    void SetFileNameProvider(std::unique_ptr<FileNameProvider> provider);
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

    std::unique_ptr<Ui::TFTabelle> ui;
    TRecordStore store_;
    QString title_;
    std::unique_ptr<FileNameProvider> fileNames_;
    std::function<ExportStamp()> stampSource_;
};

} // namespace mirelo
