#include "tabelle.h"

#include "buttonkeys.h"
#include "filereplace.h"
#include "tablemodes.h"
#include "ui_tabelle.h"

#include <QBuffer>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QShowEvent>
#include <QTableWidget>

#include <algorithm>

namespace mirelo
{

namespace
{

constexpr QPoint kWindowPosition(23, 147);
constexpr int kRowHeight = 15;
// The window is set a little smaller than the main window, so that every header text fits
// its column and every caption its button.
constexpr int kFontPixels = 10;
constexpr int kHeadingFontPixels = 13;
const char* const kFontFamily = "Liberation Sans";

// Sets the text of a grid cell, creating a read-only item where the cell has none yet.
void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, column, item);
}

ExportStamp CurrentStamp()
{
    return ExportStampAt(QDateTime::currentDateTime(), QLocale::system());
}

} // namespace

TFTabelle::TFTabelle(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TFTabelle>()), fileNames_(std::make_unique<DialogFileNameProvider>()),
      stampSource_(&CurrentStamp)
{
    ui->setupUi(this);
    move(kWindowPosition);
    // A table window open on its own must not keep the program running once the main window
    // has been closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kFontPixels);
    setFont(font);
    QFont heading = font;
    heading.setPixelSize(kHeadingFontPixels);
    heading.setBold(true);
    ui->LTabInfo->setFont(heading);

    QHeaderView* header = ui->STabelle->horizontalHeader();
    // The desktop may give header views a font of their own; the header row is part of the grid.
    header->setFont(font);
    header->setFixedHeight(kRowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    // Top-aligned, the descenders of the header texts stay clear of the header's bottom line.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    FillGrid();

    connect(ui->BClose, &QPushButton::clicked, this, &TFTabelle::BCloseClick);
    connect(ui->BSave, &QPushButton::clicked, this, &TFTabelle::BSaveClick);
    connect(ui->delbut, &QPushButton::clicked, this, &TFTabelle::delbutClick);
    EnterPressesButton::ApplyTo(this);
}

TFTabelle::~TFTabelle() = default;

void TFTabelle::SetMode(int mode)
{
    const std::optional<TableMode> table = TableModeFor(mode);
    if (!table)
        return;
    title_ = table->title;
    for (int c = 0; c < kTabColumns; ++c) {
        ui->STabelle->setColumnWidth(c, table->columnWidths[c]);
        ui->STabelle->setHorizontalHeaderItem(c, new QTableWidgetItem(table->headers[c]));
    }
}

bool TFTabelle::AddRecord(const TTabRecord& record)
{
    return store_.AddRecord(record);
}

void TFTabelle::RemoveRecord(int k)
{
    store_.RemoveRecord(k);
}

void TFTabelle::FillGrid()
{
    const int count = store_.RecordCount();
    QTableWidget* grid = ui->STabelle;
    grid->setRowCount(std::max(count, 1));
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int c = 0; c < kTabColumns; ++c)
            SetCellText(grid, row, c, row < count ? store_.Record(row + 1)[c] : QString());
    }
}

void TFTabelle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFTabelle::FormShow()
{
    FillGrid();
}

void TFTabelle::BCloseClick()
{
    hide();
}

void TFTabelle::delbutClick()
{
    if (store_.RecordCount() <= 0)
        return;
    const QModelIndexList selected = ui->STabelle->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The selection is one contiguous range of rows; grid row 1 holds record 1.
    const auto [first, last] = std::minmax_element(
        selected.cbegin(), selected.cend(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const int top = first->row() + 1;
    const int bottom = last->row() + 1;
    // From the bottom up, so the numbers of the rows still to go stay valid.
    for (int row = bottom; row >= top; --row) {
        DeleteGridRow(ui->STabelle, row);
        store_.RemoveRecord(row);
    }
}

void TFTabelle::DeleteGridRow(QTableWidget* grid, int row)
{
    const int current = grid->currentRow();
    const int currentColumn = std::max(grid->currentColumn(), 0);
    if (grid->rowCount() > 1) {
        grid->removeRow(row - 1);
    } else {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* item = grid->item(row - 1, c))
                item->setText(QString());
        }
    }
    if (current >= 0 && current < grid->rowCount())
        grid->setCurrentCell(current, currentColumn);
}

void TFTabelle::BSaveClick()
{
    if (const std::optional<QString> fileName = fileNames_->askSaveFileName(this))
        ExportHtml(*fileName);
}

bool TFTabelle::ExportHtml(const QString& fileName)
{
    HtmlPage page{fileName, title_, {}, stampSource_()};
    for (int c = 0; c < kTabColumns; ++c) {
        if (const QTableWidgetItem* item = ui->STabelle->horizontalHeaderItem(c))
            page.headers[c] = item->text();
    }

    QByteArray html;
    QBuffer buffer(&html);
    buffer.open(QIODevice::WriteOnly);
    WriteHtmlTable(buffer, page, store_);
    const FileReplaceResult written = WriteFileReplacing(fileName, html);
    if (written.ok) {
        hide();
        return true;
    }
    const QString& error = written.error;

    QMessageBox::critical(
        this, QStringLiteral("Fehler"),
        QStringLiteral("Die Tabelle konnte nicht in die Datei „%1“ gespeichert werden.\n\n%2")
            .arg(QDir::toNativeSeparators(fileName), error));
    return false;
}

void TFTabelle::SetFileNameProvider(std::unique_ptr<FileNameProvider> provider)
{
    if (provider)
        fileNames_ = std::move(provider);
}

void TFTabelle::SetStampSource(std::function<ExportStamp()> source)
{
    if (source)
        stampSource_ = std::move(source);
}

} // namespace mirelo
