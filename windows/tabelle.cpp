// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/tabelle.h"

#include "gui/busycursor.h"
#include "gui/confirmation.h"
#include "gui/enterpressesbutton.h"
#include "gui/errorreport.h"
#include "gui/filedialogs.h"
#include "gui/fonts.h"
#include "records/files/filereplace.h"
#include "records/recordmodel.h"
#include "records/report/scorecomparison.h"
#include "records/report/wording.h"
#include "records/tablemode.h"
#include "ui_tabelle.h"
#include "windows/comparisonwindow.h"
#include "windows/profilewindow.h"
#include "windows/scorecheckwindow.h"
#include "windows/tablecopy.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTableView>

#include <algorithm>
#include <optional>
#include <utility>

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

ExportStamp CurrentStamp()
{
    return ExportStampAt(QDateTime::currentDateTime(), QLocale::system());
}

// While the grid has rows, a row stays selected whatever the mouse does: a Ctrl+click on the
// only selected row keeps it, and outside the cells (below the last row, right of the last
// column) a press or double-click only gives
// the grid the focus, where the view itself would clear the selection; a button let go there
// at the end of a drag counts as let go over the nearest cell, so the drag ends on the last
// row instead of clearing what it selected.
class SelectionKeeper : public QObject
{
public:
    explicit SelectionKeeper(QTableView* grid) : QObject(grid), grid_(grid)
    {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease) {
            return QObject::eventFilter(watched, event);
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool outside = !grid_->indexAt(mouse->position().toPoint()).isValid();
        if (type == QEvent::MouseButtonRelease) {
            if (std::exchange(pressIgnored_, false))
                return true;
            if (!outside || !hasRows())
                return false;
            QMouseEvent inside(type, nearestCellPoint(mouse->position()), mouse->globalPosition(),
                               mouse->button(), mouse->buttons(), mouse->modifiers(),
                               mouse->pointingDevice());
            QCoreApplication::sendEvent(watched, &inside);
            return true;
        }
        // The right button leaves the selection alone and opens the context menu.
        if (mouse->button() == Qt::RightButton || !hasRows())
            return false;
        // Ctrl+click on the only selected row would leave none selected, and the delete button
        // with nothing to delete: the row stays selected.
        if (!outside && !isOnlySelectedRow(*mouse))
            return false;
        grid_->setFocus(Qt::MouseFocusReason);
        pressIgnored_ = true;
        return true;
    }

private:
    bool isOnlySelectedRow(const QMouseEvent& mouse) const
    {
        if (!(mouse.modifiers() & Qt::ControlModifier))
            return false;
        const QModelIndexList selected = grid_->selectionModel()->selectedRows();
        return selected.size() == 1 &&
               selected.front().row() == grid_->indexAt(mouse.position().toPoint()).row();
    }

    bool hasRows() const
    {
        return grid_->model() != nullptr && grid_->model()->rowCount() > 0 &&
               grid_->model()->columnCount() > 0;
    }

    // The point of the cell area nearest to `point`.
    QPointF nearestCellPoint(QPointF point) const
    {
        const int lastRow = grid_->model()->rowCount() - 1;
        const int lastColumn = grid_->model()->columnCount() - 1;
        const int bottom = grid_->rowViewportPosition(lastRow) + grid_->rowHeight(lastRow) - 1;
        const int right =
            grid_->columnViewportPosition(lastColumn) + grid_->columnWidth(lastColumn) - 1;
        return {std::clamp<qreal>(point.x(), 0, right), std::clamp<qreal>(point.y(), 0, bottom)};
    }

    QTableView* grid_;
    bool pressIgnored_ = false; // the release of that press is ignored too
};

} // namespace

TFTabelle::TFTabelle(RecordModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TFTabelle>()), model_(&model), stampSource_(&CurrentStamp)
{
    ui->setupUi(this);
    ui->STabelle->setModel(model_);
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
    // The columns start at their fixed widths; the user can widen one by dragging its edge.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    // Top-aligned, the descenders of the header texts stay clear of the header's bottom line.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Records put back from an earlier session, through this window or the model itself.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { selectRow(0); });
    // Ctrl+C and the grid's context menu copy rows with the header row.
    new TableCopy(ui->STabelle, [this] { return RecordCount(); });
    new SelectionKeeper(ui->STabelle);

    connect(ui->BClose, &QPushButton::clicked, this, &TFTabelle::BCloseClick);
    connect(ui->BSave, &QPushButton::clicked, this, &TFTabelle::BSaveClick);
    connect(ui->delbut, &QPushButton::clicked, this, &TFTabelle::delbutClick);
    EnterPressesButton::ApplyTo(this);
}

TFTabelle::~TFTabelle() = default;

void TFTabelle::SetMode(TableKind kind)
{
    const std::optional<TableMode> table = TableModeFor(kind);
    if (!table || !model_->SetMode(kind))
        return;
    for (int c = 0; c < kTabColumns; ++c)
        ui->STabelle->setColumnWidth(c, table->columnWidths[c]);
    if (kind == TableKind::Classification && compare_ == nullptr) {
        addCompareAction();
        addProfileAction();
        addCheckAction();
    }
}

void TFTabelle::addProfileAction()
{
    // The classification rows can be seen together as a profile: "P" for Profil.
    profileAction_ = new QAction(QStringLiteral("&Profil anzeigen …"), ui->STabelle);
    profileAction_->setObjectName(QStringLiteral("ProfilAnzeigen"));
    profileAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    profileAction_->setShortcutContext(Qt::WindowShortcut);
    profileAction_->setShortcutVisibleInContextMenu(true);
    // Before comparing two rows, which stays the menu's last item.
    ui->STabelle->insertAction(compare_, profileAction_);
    connect(profileAction_, &QAction::triggered, this, &TFTabelle::ShowProfile);
}

void TFTabelle::ShowProfile()
{
    if (profile_ == nullptr) {
        profile_ = new ProfileWindow(*model_, this);
        profile_->setObjectName(QStringLiteral("FProfil"));
    }
    profile_->show();
    profile_->raise();
    profile_->activateWindow();
}

void TFTabelle::addCompareAction()
{
    QTableView* grid = ui->STabelle;
    auto* separator = new QAction(grid);
    separator->setSeparator(true);
    compare_ = new QAction(QStringLiteral("Testwerte &vergleichen …"), grid);
    compare_->setObjectName(QStringLiteral("TestwerteVergleichen"));
    // "D" for Differenz; shown in the menu, so the way by keyboard is where the item is.
    compare_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    compare_->setShortcutContext(Qt::WindowShortcut);
    compare_->setShortcutVisibleInContextMenu(true);
    grid->addAction(separator);
    grid->addAction(compare_);
    connect(compare_, &QAction::triggered, this, &TFTabelle::compareRows);
    auto update = [this] { compare_->setEnabled(selectedRecords().size() == 2); };
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, update);
    connect(model_, &RecordModel::recordsChanged, this, update);
    update();
}

void TFTabelle::addCheckAction()
{
    QTableView* grid = ui->STabelle;
    checkAction_ = new QAction(QStringLiteral("&Testwert prüfen …"), grid);
    checkAction_->setObjectName(QStringLiteral("TestwertPruefen"));
    // "T" for Testwert and Trennwert.
    checkAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    checkAction_->setShortcutContext(Qt::WindowShortcut);
    checkAction_->setShortcutVisibleInContextMenu(true);
    // Before comparing two rows, which stays the menu's last item.
    grid->insertAction(compare_, checkAction_);
    connect(checkAction_, &QAction::triggered, this, &TFTabelle::checkRow);
    auto update = [this] { checkAction_->setEnabled(selectedRecords().size() == 1); };
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, update);
    connect(model_, &RecordModel::recordsChanged, this, update);
    update();
}

void TFTabelle::checkRow()
{
    const QList<int> records = selectedRecords();
    if (records.size() != 1)
        return;
    auto* window = new ScoreCheckWindow(ComparedRowOf(model_->Records(), records[0]), this);
    window->setObjectName(QStringLiteral("FPruefen"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

QList<int> TFTabelle::selectedRecords() const
{
    QList<int> records;
    for (const QModelIndex& index : ui->STabelle->selectionModel()->selectedRows()) {
        if (index.row() < model_->RecordCount())
            records << index.row() + 1; // grid row 0 holds record 1
    }
    std::sort(records.begin(), records.end());
    return records;
}

void TFTabelle::compareRows()
{
    const QList<int> records = selectedRecords();
    if (records.size() != 2)
        return;
    auto* window = new ComparisonWindow(ComparedRowOf(model_->Records(), records[0]),
                                        ComparedRowOf(model_->Records(), records[1]), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->open();
}

QString TFTabelle::Title() const
{
    return model_->Title();
}

bool TFTabelle::AddRecord(const TabRecord& record,
                          const std::optional<ClassificationSource>& source)
{
    return model_->AddRecord(record, source);
}

int TFTabelle::RecordCount() const
{
    return model_->RecordCount();
}

const RecordStore& TFTabelle::Records() const
{
    return model_->Records();
}

void TFTabelle::RestoreRecords(const RecordStore& store)
{
    model_->ReplaceRecords(store);
}

void TFTabelle::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TFTabelle::FormShow()
{
    // The grid always has a current row the user can see: on opening, the first.
    selectRow(0);
}

void TFTabelle::selectRow(int row)
{
    QTableView* grid = ui->STabelle;
    const QModelIndex index = model_->index(row, std::max(grid->currentIndex().column(), 0));
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

void TFTabelle::BCloseClick()
{
    hide();
}

void TFTabelle::delbutClick()
{
    if (model_->RecordCount() <= 0)
        return;
    QList<int> rows;
    for (const QModelIndex& index : ui->STabelle->selectionModel()->selectedRows())
        rows << index.row() + 1; // grid row 0 holds record 1
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    // The highlighted rows, one contiguous range after the other from the bottom up, so the
    // numbers of the ranges still to go stay valid. The grid allows one range only, so this is
    // one deletion of top..bottom.
    const int top = rows.front();
    for (qsizetype end = rows.size(); end > 0;) {
        qsizetype begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        model_->RemoveRecords(rows[begin], rows[end - 1]);
        end = begin;
    }
    // The row that now stands where the range began (or the last row) is the current one.
    selectRow(std::min(top - 1, model_->rowCount() - 1));
}

void TFTabelle::BSaveClick()
{
    if (const std::optional<QString> fileName = AskFileName(this, SaveQuestion({HtmFileType()})))
        ExportHtml(*fileName);
}

bool TFTabelle::ExportHtml(const QString& fileName)
{
    HtmlPage page{fileName, model_->Title(), model_->Headers(), stampSource_()};

    QByteArray html;
    QBuffer buffer(&html);
    buffer.open(QIODevice::WriteOnly);
    // A page that could not be put together completely is not written at all. The page is
    // durable once written: a power cut does not take back what the window reported saved.
    // The window waits until the page is on the disk; the cursor says so.
    std::optional<BusyCursor> busy(std::in_place);
    const FileResult written =
        WriteHtmlTable(buffer, page, model_->Records())
            ? WriteFileReplacing(fileName, html)
            : FileResult::Failure(QStringLiteral("Die Seite konnte nicht vollständig erstellt "
                                                 "werden."));
    busy.reset();
    if (written.ok) {
        model_->MarkExported();
        hide();
        Confirm(QStringLiteral("Tabelle als %1 gespeichert")
                    .arg(Quoted(QFileInfo(fileName).fileName())));
        return true;
    }
    const QString& error = written.reason;

    ShowErrorBox(
        this, QStringLiteral("Die Tabelle konnte nicht in die Datei „%1“ gespeichert werden.\n\n%2")
                  .arg(QDir::toNativeSeparators(fileName), error));
    return false;
}

void TFTabelle::SetStampSource(std::function<ExportStamp()> source)
{
    if (source)
        stampSource_ = std::move(source);
}

} // namespace mirelo
