// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tables/profilewindow.h"

#include "calc/difference.h"
#include "gui/busycursor.h"
#include "gui/buttonkeys.h"
#include "gui/fonts.h"
#include "records/filereplace.h"
#include "records/profile.h"
#include "records/recordmodel.h"
#include "tables/profilepicture.h"
#include "ui_profilewindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <optional>

namespace mirelo
{

namespace
{

// Limits only the height the window first opens with; further rows are reached by scrolling.
constexpr int kLinesShownAtOpening = 12;
constexpr int kOpeningWidth = 680;
// Drawn at twice the screen's pixel ratio, the picture stays sharp when a report is printed.
constexpr qreal kClipboardScale = 2.0;

// The width the picture is drawn at for the report: as the window shows it, or as it would
// open when it is not shown.
int ReportWidth(const QWidget& picture)
{
    // A picture that is not shown may not have been laid out yet, so its current width says
    // nothing; the size hint stands in for it.
    return picture.isVisible() ? picture.width() : picture.sizeHint().width();
}

// The error probability chosen in `box`.
const DifferenceProbability& ChosenProbability(const QComboBox& box)
{
    // A box without a selection has index -1, which becomes 0, so the table is never read outside
    // its range.
    const int index = std::clamp(box.currentIndex(), 0,
                                 static_cast<int>(std::size(kDifferenceProbabilities)) - 1);
    return kDifferenceProbabilities[index];
}

} // namespace

// The first fill comes last, when the box has its entries and the picture its font, and it is
// forced because the window is not visible yet.
ProfileWindow::ProfileWindow(RecordModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFProfil>()), model_(&model),
      fileNames_(std::make_unique<DialogFileNameProvider>(FileTypes()))
{
    ui->setupUi(this);
    // An open profile window does not keep the application running once its other windows are
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kDefaultFontPixels);
    setFont(font);
    // The picture's own font takes precedence over the window's font, so screen, files and
    // FitToRows measure with the same one.
    ui->ProfilBild->setFont(ProfileFont());

    for (const DifferenceProbability& probability : kDifferenceProbabilities)
        ui->alphasel->addItem(QString::fromLatin1(probability.text), probability.percent);
    // Set before the signal is connected, so the pairs are not computed while there are no rows
    // yet.
    ui->alphasel->setCurrentIndex(kDefaultDifferenceProbability);

    auto* copy = new QAction(QStringLiteral("Kopieren"), this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ProfileWindow::BKopierenClick);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    connect(ui->alphasel, &QComboBox::currentIndexChanged, this, &ProfileWindow::alphaselChange);
    connect(ui->BKopieren, &QPushButton::clicked, this, &ProfileWindow::BKopierenClick);
    connect(ui->BSpeichern, &QPushButton::clicked, this, &ProfileWindow::BSpeichernClick);
    connect(ui->BSchliessen, &QPushButton::clicked, this, &QWidget::close);
    // One change may raise both signals; TableChanged folds them into one refresh.
    connect(model_, &RecordModel::recordsChanged, this, &ProfileWindow::TableChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &ProfileWindow::TableChanged);
    EnterPressesButton::ApplyTo(this);
    RefreshIfStale(true);
}

// Defaulted here, where the form's class is complete, as the unique_ptr needs to delete it.
ProfileWindow::~ProfileWindow() = default;

std::vector<SaveFileType> ProfileWindow::FileTypes()
{
    return {{QStringLiteral("PNG-Bild (*.png)"), {QStringLiteral("png")}},
            {QStringLiteral("PDF-Dokument (*.pdf)"), {QStringLiteral("pdf")}}};
}

// A hidden window only notes that it is out of date, and showEvent catches up. A visible one
// queues a single refresh, however many signals arrive before the event loop runs it.
void ProfileWindow::TableChanged()
{
    stale_ = true;
    if (!isVisible() || refreshQueued_)
        return;
    refreshQueued_ = true;
    // Queued, so the model is read after the code that changed it has returned to the event loop;
    // with this as context the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { RefreshIfStale(); }, Qt::QueuedConnection);
}

void ProfileWindow::RefreshIfStale(bool force)
{
    // Cleared before any return, otherwise TableChanged would never queue another refresh.
    refreshQueued_ = false;
    // If the window was hidden while the call waited, stale_ stays set and the next showEvent does
    // the work.
    if (!stale_ || (!force && !isVisible()))
        return;
    stale_ = false;
    // refreshed_ lets the first run through: with an empty table the new rows equal the picture's
    // empty ones, yet the text below still has to be set.
    std::vector<ProfileRow> rows = ProfileRows(model_->Records());
    // An export marks the rows exported, which the profile does not show.
    if (refreshed_ && rows == ui->ProfilBild->rows())
        return;
    refreshed_ = true;
    // The picture must have the new rows before ShowPairs, which reads them from there.
    ui->ProfilBild->setRows(std::move(rows));
    ShowPairs();
    emit refreshed();
}

// Works on the picture's rows, not the model's, so the pairs always belong to the lines shown
// above them.
void ProfileWindow::ShowPairs()
{
    findings_ = ComparePairs(ui->ProfilBild->rows(), ChosenProbability(*ui->alphasel).z);
    ui->PaarListe->setPlainText(PairsText());
}

QString ProfileWindow::PairsText() const
{
    // The qualified name reaches the free function; the bare one would find this member.
    return mirelo::PairsText(ui->ProfilBild->rows(), findings_,
                             ChosenProbability(*ui->alphasel).percent);
}

// The error probability affects only the pairs, so the picture is left alone.
void ProfileWindow::alphaselChange()
{
    ShowPairs();
}

// On a screen with a pixel ratio of 1.5 the image gets 3 device pixels per pixel. The data holds
// its own rows, so a paste after a later table change still gives the profile as it was copied.
std::unique_ptr<QMimeData> ProfileWindow::ClipboardData() const
{
    const qreal screenRatio = screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
    auto mime = std::make_unique<ProfileMimeData>(
        ui->ProfilBild->rows(), ReportWidth(*ui->ProfilBild), kClipboardScale * screenRatio);
    mime->setText(PairsText());
    return mime;
}

void ProfileWindow::BKopierenClick()
{
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(ClipboardData().release());
}

bool ProfileWindow::SaveTo(const QString& fileName)
{
    // Forced, so that a refresh still waiting in the queue, or a hidden window, does not put
    // outdated rows into the file.
    RefreshIfStale(true);
    const std::vector<ProfileRow>& rows = ui->ProfilBild->rows();
    const int width = ReportWidth(*ui->ProfilBild);
    const bool pdf = fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // The window waits until the file is on the disk; the cursor says so.
    std::optional<BusyCursor> busy(std::in_place);
    const QByteArray bytes =
        pdf ? ProfilePdf(rows, width) : ProfilePng(rows, width, kClipboardScale);
    const FileResult written = WriteFileReplacing(fileName, bytes);
    // Ends the busy cursor before the error box opens, which waits for the user.
    busy.reset();
    if (written.ok)
        return true;
    // Both values go into one arg call, so a "%2" inside the file name is not taken for the place
    // of the error text.
    QMessageBox::critical(
        this, QStringLiteral("Fehler"),
        QStringLiteral("Das Profil konnte nicht in die Datei „%1“ gespeichert werden.\n\n%2")
            .arg(QDir::toNativeSeparators(fileName), written.error));
    return false;
}

void ProfileWindow::BSpeichernClick()
{
    // A cancelled dialog gives no name and nothing is written.
    if (const std::optional<QString> fileName = fileNames_->askSaveFileName(this))
        SaveTo(*fileName);
}

void ProfileWindow::SetFileNameProvider(std::unique_ptr<FileNameProvider> provider)
{
    // A null provider is ignored, so fileNames_ can be used without a check.
    if (provider)
        fileNames_ = std::move(provider);
}

void ProfileWindow::showEvent(QShowEvent* event)
{
    // Changes made while the window was hidden show at once, before the first paint.
    RefreshIfStale(true);
    // Only the first showing sets the size; afterwards the size the user gave the window is kept.
    if (!sized_) {
        FitToRows();
        sized_ = true;
    }
    QWidget::showEvent(event);
}

void ProfileWindow::FitToRows()
{
    // An empty table opens with room for one line, 5 rows with 5 lines and 40 rows with 12.
    const int lines = std::clamp(model_->RecordCount(), 1, kLinesShownAtOpening);
    const int pictureHeight = ProfileHeight(lines, ui->ProfilBild->font());
    QScrollArea* scroll = ui->ProfilScroll;
    // What the window needs besides the scroll area: the whole layout's hint less the scroll
    // area's share.
    const int others = layout()->sizeHint().height() - scroll->sizeHint().height();
    const int scrollHeight = pictureHeight + 2 * scroll->frameWidth();
    // The window can be made smaller down to about two lines, or to the opening height where that
    // is less, as with a single row.
    scroll->setMinimumHeight(std::min(scrollHeight, ProfileHeight(2, ui->ProfilBild->font())));
    resize(kOpeningWidth, others + scrollHeight);
}

} // namespace mirelo
