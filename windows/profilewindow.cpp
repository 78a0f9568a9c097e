// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/profilewindow.h"

#include "calc/difference.h"
#include "gui/busycursor.h"
#include "gui/confirmation.h"
#include "gui/enterpressesbutton.h"
#include "gui/errorreport.h"
#include "gui/fonts.h"
#include "records/files/filereplace.h"
#include "records/files/usersettings.h"
#include "records/recordmodel.h"
#include "records/report/ipsativeprofile.h"
#include "records/report/profile.h"
#include "records/report/wording.h"
#include "ui_profilewindow.h"
#include "windows/profilefiles.h"
#include "windows/profilelayout.h"
#include "windows/profilepicture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>
#include <optional>

namespace mirelo
{

namespace
{

constexpr int kOpeningWidth = 680;
// The part below the picture keeps at least this many lines when the window is short.
constexpr int kLowerLinesAtLeast = 3;
const QString kGeometryKey = QStringLiteral("profile/geometry");
const QString kStrengthsKey = QStringLiteral("profile/strengths");
// Drawn at twice the screen's pixel ratio, the picture stays sharp when a report is printed.
constexpr qreal kClipboardScale = 2.0;
constexpr int kHeaderLineLength = 18; // characters of a line of the table's header

// The width the picture is drawn at for the report: as the window shows it, or as it would
// open when it is not shown.
int ReportWidth(const QWidget& picture)
{
    return picture.isVisible() ? picture.width() : picture.sizeHint().width();
}

// The error probability chosen in `box`.
const DifferenceProbability& ChosenProbability(const QComboBox& box)
{
    const int index = std::clamp(box.currentIndex(), 0,
                                 static_cast<int>(std::size(kDifferenceProbabilities)) - 1);
    return kDifferenceProbabilities[index];
}

// The correction chosen in `box`.
Correction ChosenCorrection(const QComboBox& box)
{
    const int index =
        std::clamp(box.currentIndex(), 0, static_cast<int>(std::size(kCorrections)) - 1);
    return kCorrections[index].correction;
}

// What the picture draws for `findings` of `rowCount` rows: nothing unless there were numbers.
ProfileMarks MarksOf(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings)
{
    ProfileMarks marks;
    if (!findings.computed)
        return marks;
    marks.shown = true;
    marks.personMean = findings.personMeanInSds;
    marks.legend = QStringLiteral("eigener Mittelwert (%1)").arg(IpsativeMeanText(rows, findings));
    marks.directions.assign(rows.size(), 0);
    for (const IpsativeRow& row : findings.rows)
        marks.directions[static_cast<size_t>(row.row)] = row.direction;
    return marks;
}

// A header of the table in lines of about `width` characters, broken at blanks, so that the
// columns stay as narrow as their numbers.
QString Wrapped(const QString& text, int width)
{
    QStringList lines;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (!lines.isEmpty() && lines.back().size() + 1 + word.size() <= width)
            lines.back() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

// The margins the window manager's frame adds around `window`: its own once it is framed;
// before, those of the window it was opened from, which the same manager framed alike.
QMargins FrameMargins(const QWidget& window)
{
    const auto of = [](const QWidget& w) {
        const QRect frame = w.frameGeometry();
        const QRect inner = w.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    };
    const QMargins own = of(window);
    if (!own.isNull() || window.parentWidget() == nullptr)
        return own;
    return of(*window.parentWidget()->window());
}

// The available area (the screen less panels and docks) of the screen that holds most of
// `frame`; when no screen holds any of it, that of the screen `window` or its parent is on.
QRect AvailableAreaFor(const QRect& frame, const QWidget& window)
{
    QScreen* best = nullptr;
    qint64 most = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry() & frame;
        const qint64 size = qint64(common.width()) * common.height();
        if (size > most) {
            most = size;
            best = screen;
        }
    }
    if (best == nullptr)
        best = window.parentWidget() != nullptr ? window.parentWidget()->screen() : window.screen();
    if (best == nullptr)
        best = QGuiApplication::primaryScreen();
    return best != nullptr ? best->availableGeometry() : QRect();
}

} // namespace

ProfileWindow::ProfileWindow(RecordModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFProfil>()), model_(&model)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(ProgramFont());
    ui->ProfilBild->setFont(ProfileFont());

    for (const DifferenceProbability& probability : kDifferenceProbabilities)
        ui->alphasel->addItem(QString::fromLatin1(probability.text), probability.percent);
    ui->alphasel->setCurrentIndex(kDefaultDifferenceProbability);
    for (const CorrectionChoice& choice : kCorrections)
        ui->korrektursel->addItem(QString::fromUtf8(choice.text));
    ui->korrektursel->setCurrentIndex(kDefaultCorrection);
    for (const CorrectionChoice& choice : kCorrections)
        ui->paarkorrektursel->addItem(QString::fromUtf8(choice.text));
    ui->paarkorrektursel->setCurrentIndex(kDefaultCorrection);
    ui->korrektursel->setEnabled(false);
    ui->LKorrektur->setEnabled(false);
    ui->IpsativTeil->setVisible(false);
    ui->IpsativTabelle->verticalHeader()->setVisible(false);
    ui->IpsativTabelle->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ui->UnterScroll->setMinimumHeight(kLowerLinesAtLeast * fontMetrics().lineSpacing() +
                                      2 * ui->UnterScroll->frameWidth());
    FitLowerPart();

    auto* copy = new QAction(QStringLiteral("Kopieren"), this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ProfileWindow::BKopierenClick);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    connect(ui->alphasel, &QComboBox::currentIndexChanged, this, &ProfileWindow::alphaselChange);
    connect(ui->StaerkenSchwaechen, &QCheckBox::toggled, this, &ProfileWindow::StrengthsToggled);
    connect(ui->korrektursel, &QComboBox::currentIndexChanged, this, &ProfileWindow::ShowStrengths);
    connect(ui->paarkorrektursel, &QComboBox::currentIndexChanged, this, &ProfileWindow::ShowPairs);
    connect(ui->ZeilenWahl, &QListWidget::itemChanged, this, &ProfileWindow::RowChoiceChanged);
    connect(ui->BKopieren, &QPushButton::clicked, this, &ProfileWindow::BKopierenClick);
    connect(ui->BSpeichern, &QPushButton::clicked, this, &ProfileWindow::BSpeichernClick);
    connect(ui->BSchliessen, &QPushButton::clicked, this, &QWidget::close);
    connect(model_, &RecordModel::recordsChanged, this, &ProfileWindow::TableChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &ProfileWindow::TableChanged);
    EnterPressesButton::ApplyTo(this);
    RefreshIfStale(true);
    RestoreSettings();
}

ProfileWindow::~ProfileWindow()
{
    // The program ends with the window open: it is not hidden before it goes.
    if (isVisible())
        KeepSettings();
}

std::vector<FileType> ProfileWindow::FileTypes()
{
    return {{QStringLiteral("PNG-Bild (*.png)"), {QStringLiteral("png")}},
            {QStringLiteral("PDF-Dokument (*.pdf)"), {QStringLiteral("pdf")}}};
}

void ProfileWindow::TableChanged()
{
    stale_ = true;
    if (!isVisible() || refreshQueued_)
        return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RefreshIfStale(); }, Qt::QueuedConnection);
}

void ProfileWindow::RefreshIfStale(bool force)
{
    refreshQueued_ = false;
    if (!stale_ || (!force && !isVisible()))
        return;
    stale_ = false;
    std::vector<ProfileRow> rows = ProfileRows(model_->Records());
    // An export marks the rows exported, which the profile does not show.
    if (refreshed_ && rows == ui->ProfilBild->rows())
        return;
    refreshed_ = true;
    ui->ProfilBild->setRows(std::move(rows));
    PictureChanged();
    ShowPairs();
    if (StrengthsShown()) {
        FillRowChoice();
        ShowStrengths();
    }
    emit refreshed();
}

bool ProfileWindow::StrengthsShown() const
{
    return ui->StaerkenSchwaechen->isChecked();
}

void ProfileWindow::FillRowChoice()
{
    const std::vector<ProfileRow>& rows = ui->ProfilBild->rows();
    QListWidget* list = ui->ZeilenWahl;
    const QSignalBlocker quiet(list);
    list->clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(ProfileRowName(rows[i], static_cast<int>(i) + 1), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        const bool leftOut =
            std::find(leftOutRows_.begin(), leftOutRows_.end(), rows[i]) != leftOutRows_.end();
        item->setCheckState(leftOut ? Qt::Unchecked : Qt::Checked);
    }
}

void ProfileWindow::RowChoiceChanged()
{
    const std::vector<ProfileRow>& rows = ui->ProfilBild->rows();
    QListWidget* list = ui->ZeilenWahl;
    // A row's choice is kept by what the row holds, so that it stays with the row when rows
    // before it are added or deleted; rows not in the list keep theirs.
    for (int i = 0; i < list->count() && static_cast<size_t>(i) < rows.size(); ++i) {
        const ProfileRow& row = rows[static_cast<size_t>(i)];
        const auto kept = std::find(leftOutRows_.begin(), leftOutRows_.end(), row);
        const bool chosen = list->item(i)->checkState() == Qt::Checked;
        if (chosen && kept != leftOutRows_.end())
            leftOutRows_.erase(kept);
        else if (!chosen && kept == leftOutRows_.end())
            leftOutRows_.push_back(row);
    }
    ShowStrengths();
}

void ProfileWindow::ShowStrengths()
{
    if (!StrengthsShown()) {
        strengths_ = {};
        ui->ProfilBild->setMarks({});
        PictureChanged();
        return;
    }
    const std::vector<ProfileRow>& rows = ui->ProfilBild->rows();
    std::vector<bool> chosen;
    for (int i = 0; i < ui->ZeilenWahl->count(); ++i)
        chosen.push_back(ui->ZeilenWahl->item(i)->checkState() == Qt::Checked);
    strengths_ = AnalyseIpsative(rows, chosen, ChosenProbability(*ui->alphasel).percent,
                                 ChosenCorrection(*ui->korrektursel));
    ui->ProfilBild->setMarks(MarksOf(rows, strengths_));
    PictureChanged();

    const IpsativeTable table = StrengthsTable();
    QTableWidget* grid = ui->IpsativTabelle;
    grid->clear();
    grid->setColumnCount(static_cast<int>(table.header.size()));
    QStringList header;
    for (const QString& head : table.header)
        header << Wrapped(head, kHeaderLineLength);
    grid->setHorizontalHeaderLabels(header);
    grid->setRowCount(static_cast<int>(table.cells.size()));
    for (size_t r = 0; r < table.cells.size(); ++r) {
        const QStringList& cells = table.cells[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The numbers right-aligned, name and verdict as text.
            if (c > 0 && c + 1 < cells.size())
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    grid->resizeColumnsToContents();
    ui->IpsativText->setPlainText(StrengthsText());
}

IpsativeTable ProfileWindow::StrengthsTable() const
{
    if (!StrengthsShown())
        return {};
    return IpsativeTableOf(ui->ProfilBild->rows(), strengths_);
}

QString ProfileWindow::StrengthsText() const
{
    if (!StrengthsShown())
        return {};
    return IpsativeText(ui->ProfilBild->rows(), strengths_,
                        ChosenProbability(*ui->alphasel).percent,
                        ChosenCorrection(*ui->korrektursel));
}

void ProfileWindow::StrengthsToggled(bool on)
{
    ApplyStrengths(on);
    KeepSettings();
}

void ProfileWindow::ApplyStrengths(bool on)
{
    ui->korrektursel->setEnabled(on);
    ui->LKorrektur->setEnabled(on);
    if (on)
        FillRowChoice();
    // The window grows by the part below and the picture's legend when it is switched on, as
    // far as the screen has room, and gives back what it took when it is switched off; the
    // picture keeps its height.
    const bool resizeWindow = isVisible() && !isMaximized() && !isFullScreen();
    if (on) {
        const QMargins frame = FrameMargins(*this);
        const QRect area = AvailableAreaFor(frameGeometry(), *this);
        const int room = area.isEmpty() ? StrengthsGrowth()
                                        : area.height() - frame.top() - frame.bottom() - height();
        grownBy_ = resizeWindow ? std::clamp(StrengthsGrowth(), 0, std::max(0, room)) : 0;
    }
    // Taken before the layout's new minimum may already have changed the height.
    const int target = height() + (on ? grownBy_ : -grownBy_);
    ui->IpsativTeil->setVisible(on);
    ShowStrengths();
    FitLowerPart();
    layout()->activate();
    if (resizeWindow) {
        resize(width(), std::max(target, minimumHeight()));
        KeepInside();
    }
    if (!on)
        grownBy_ = 0;
}

void ProfileWindow::ShowPairs()
{
    const DifferenceProbability& probability = ChosenProbability(*ui->alphasel);
    findings_ = ComparePairs(ui->ProfilBild->rows(), probability.percent, probability.z,
                             ChosenCorrection(*ui->paarkorrektursel));
    pairsText_ = mirelo::PairsText(ui->ProfilBild->rows(), findings_, probability.percent);
    ui->PaarListe->setPlainText(pairsText_);
}

QString ProfileWindow::PairsText() const
{
    return pairsText_;
}

void ProfileWindow::alphaselChange()
{
    ShowPairs();
    ShowStrengths();
}

std::unique_ptr<QMimeData> ProfileWindow::ClipboardData() const
{
    const qreal screenRatio = screen() != nullptr ? screen()->devicePixelRatio() : 1.0;
    auto mime =
        std::make_unique<ProfileMimeData>(ui->ProfilBild->rows(), ReportWidth(*ui->ProfilBild),
                                          kClipboardScale * screenRatio, ui->ProfilBild->marks());
    if (!StrengthsShown()) {
        mime->setText(PairsText());
        return mime;
    }
    const IpsativeTable table = StrengthsTable();
    const QString sentences = StrengthsText();
    const QString pairs = PairsText();
    mime->setText(IpsativeCopyText(pairs, table, sentences));
    mime->setData(QStringLiteral("text/html"), IpsativeCopyHtml(pairs, table, sentences).toUtf8());
    return mime;
}

void ProfileWindow::BKopierenClick()
{
    QGuiApplication::clipboard()->setMimeData(ClipboardData().release());
}

bool ProfileWindow::SaveTo(const QString& fileName)
{
    RefreshIfStale(true);
    const std::vector<ProfileRow>& rows = ui->ProfilBild->rows();
    const int width = ReportWidth(*ui->ProfilBild);
    const bool pdf = fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // The window waits until the file is on the disk; the cursor says so.
    std::optional<BusyCursor> busy(std::in_place);
    const ProfileMarks& marks = ui->ProfilBild->marks();
    std::optional<ProfileStrengths> strengths;
    if (StrengthsShown())
        strengths = ProfileStrengths{StrengthsTable(), StrengthsText()};
    const QByteArray bytes = pdf ? ProfilePdf(rows, width, marks, PairsText(), strengths)
                                 : ProfilePng(rows, width, kClipboardScale, marks);
    const FileResult written = WriteFileReplacing(fileName, bytes);
    busy.reset();
    if (written.ok)
        return true;
    ShowErrorBox(
        this, QStringLiteral("Das Profil konnte nicht in die Datei „%1“ gespeichert werden.\n\n%2")
                  .arg(QDir::toNativeSeparators(fileName), written.reason));
    return false;
}

void ProfileWindow::BSpeichernClick()
{
    const std::optional<QString> fileName = AskFileName(this, SaveQuestion(FileTypes()));
    if (fileName && SaveTo(*fileName))
        Confirm(QStringLiteral("Profil als %1 gespeichert")
                    .arg(Quoted(QFileInfo(*fileName).fileName())));
}

void ProfileWindow::showEvent(QShowEvent* event)
{
    // Changes made while the window was hidden show at once, before the first paint.
    RefreshIfStale(true);
    const bool first = !sized_;
    if (first) {
        sized_ = true;
        FitToRows();
        if (!geometryRestored_)
            PlaceOverParent();
    }
    // The screens may have changed since the window was last shown.
    if (!event->spontaneous())
        KeepInside();
    // Opened with the box on: switching it off gives back what it added to the height the
    // window would have without it.
    if (first && StrengthsShown()) {
        const int growth = StrengthsGrowth();
        grownBy_ = std::clamp(height() - (WantedHeight() - growth), 0, growth);
    }
    QWidget::showEvent(event);
}

void ProfileWindow::hideEvent(QHideEvent* event)
{
    // Not when the window is only minimised.
    if (!event->spontaneous())
        KeepSettings();
    QWidget::hideEvent(event);
}

void ProfileWindow::FitToRows()
{
    QScrollArea* scroll = ui->ProfilScroll;
    scroll->setMinimumHeight(
        std::min(scroll->sizeHint().height(), ProfileHeight(2, ui->ProfilBild->font())));
    layout()->activate();
    // A size read from the settings is the user's.
    if (!geometryRestored_)
        resize(kOpeningWidth, WantedHeight());
}

int ProfileWindow::WantedHeight() const
{
    QLayout* box = layout();
    const auto itemHeight = [box](QWidget* widget) {
        return box->itemAt(box->indexOf(widget))->sizeHint().height();
    };
    const int others =
        box->sizeHint().height() - itemHeight(ui->ProfilScroll) - itemHeight(ui->UnterScroll);
    return others + itemHeight(ui->ProfilScroll) + ui->UnterScroll->maximumHeight();
}

int ProfileWindow::StrengthsGrowth() const
{
    const QFont& font = ui->ProfilBild->font();
    const int legend = ProfileHeight(1, font, true) - ProfileHeight(1, font, false);
    return ui->IpsativTeil->sizeHint().height() + ui->UnterTeil->layout()->spacing() + legend;
}

void ProfileWindow::FitLowerPart()
{
    const int wanted = ui->UnterTeil->sizeHint().height();
    // Never squeezed: rather than each text and the table growing shorter, the part scrolls.
    ui->UnterTeil->setMinimumHeight(wanted);
    ui->UnterScroll->setMaximumHeight(wanted + 2 * ui->UnterScroll->frameWidth());
}

void ProfileWindow::PictureChanged()
{
    ui->ProfilScroll->updateGeometry();
}

void ProfileWindow::PlaceOverParent()
{
    const QMargins frame = FrameMargins(*this);
    QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
    const QWidget* opener = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    outer.moveCenter(opener != nullptr ? opener->frameGeometry().center()
                                       : AvailableAreaFor(QRect(), *this).center());
    setGeometry(outer.marginsRemoved(frame));
}

void ProfileWindow::KeepInside()
{
    if (isMaximized() || isFullScreen())
        return;
    const QMargins frame = FrameMargins(*this);
    const QRect area = AvailableAreaFor(geometry().marginsAdded(frame), *this);
    if (area.isEmpty())
        return;
    const QSize most = area.size().shrunkBy(frame);
    const QSize inner = size().boundedTo(most).expandedTo(minimumSize());
    QRect outer = QRect(geometry().topLeft(), inner).marginsAdded(frame);
    outer.moveLeft(std::clamp(outer.left(), area.left(),
                              std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height())));
    const QRect wanted = outer.marginsRemoved(frame);
    if (wanted != geometry())
        setGeometry(wanted);
}

void ProfileWindow::RestoreSettings()
{
    UserSettings settings;
    settings.Load();
    const bool strengths = settings.Bool(kStrengthsKey, false);
    if (strengths != StrengthsShown()) {
        // Shown as the user left it, without writing back what was just read.
        const QSignalBlocker quiet(ui->StaerkenSchwaechen);
        ui->StaerkenSchwaechen->setChecked(strengths);
        ApplyStrengths(strengths);
    }
    const QByteArray geometry = settings.Bytes(kGeometryKey);
    geometryRestored_ = !geometry.isEmpty() && restoreGeometry(geometry);
}

void ProfileWindow::KeepSettings() const
{
    UserSettings settings;
    settings.Load();
    settings.SetBool(kStrengthsKey, StrengthsShown());
    // A window never shown has no place of its own yet.
    if (sized_)
        settings.SetBytes(kGeometryKey, saveGeometry());
    (void)settings.Save();
}

} // namespace mirelo
