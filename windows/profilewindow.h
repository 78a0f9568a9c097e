// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile window "Profil": every row of the classification table as one line of a picture
// (ProfilePicture), below it the pairs of rows whose scores differ reliably at a chosen error
// probability. It follows the model while it is shown: the changes of one pass of the event
// loop (an add, a delete, a restore) redraw it once, and only when they change what it shows
// (marking the rows exported does not); a hidden window catches up when it is shown again.
// "Kopieren" (Ctrl+C) puts the pairs as text and the picture (PNG, at twice the screen's
// pixel ratio, drawn and encoded only when a paste asks for it) on the clipboard; "Speichern
// unter …" writes the picture as a PNG or a PDF file.
// "Stärken und Schwächen" adds the analysis against the person's own mean (AnalyseIpsative) at
// the window's error probability and the chosen correction, over the rows checked in the list
// beside it (all of them unless the user leaves some out; a choice stays with its row while
// the table changes): the picture marks the mean and every strength and weakness, the table and
// the sentences stand below, and the copy (as text and as an HTML page) and the PDF hold them
// too. With the box off, the window shows, copies and writes exactly what it did without it.
// The window opens over the window it was opened from, inside the available area of the screen,
// and never grows past that area: the picture gets room for up to twelve lines first (its
// legend is never cut for lack of room), and the part below it (the pairs, the strengths and
// weaknesses) scrolls when the rest is short. Its place, size and the state of "Stärken und
// Schwächen" are kept in the user's settings (records/files/usersettings.h), written when the
// window is hidden or goes and when the box is switched, and read back when it is made; a place
// off every screen is moved inside one.
#pragma once

#include "gui/filedialogs.h"
#include "records/report/ipsativeprofile.h"
#include "records/report/profile.h"

#include <QWidget>

#include <memory>

class QMimeData;

namespace Ui
{
// The form keeps the name the window has always had as its object name.
class TFProfil;
} // namespace Ui

namespace mirelo
{

class RecordModel;

class ProfileWindow : public QWidget
{
    Q_OBJECT

public:
    // `model` (the classification table) must outlive the window.
    explicit ProfileWindow(RecordModel& model, QWidget* parent = nullptr);
    ~ProfileWindow() override;

    // The text below the picture: the significant pairs and the notes.
    QString PairsText() const;
    // With "Stärken und Schwächen" on: the table and the sentences below it, as shown; empty
    // when it is off.
    IpsativeTable StrengthsTable() const;
    QString StrengthsText() const;
    // What "Kopieren" puts on the clipboard: the pairs as plain text and "image/png", which is
    // drawn and encoded when it is first asked for (ProfileMimeData).
    std::unique_ptr<QMimeData> ClipboardData() const;

    // Writes the picture to `fileName`: a PDF when the name ends in ".pdf" (in any case, with the
    // pairs and the strengths and weaknesses below the picture, see ProfilePdf), a PNG
    // otherwise. An existing file keeps its identity (WriteFileReplacing); a failure is shown
    // in a German error box. Answers whether the file was written.
    bool SaveTo(const QString& fileName);

    // The save dialog's types: PNG first, then PDF.
    static std::vector<FileType> FileTypes();

signals:
    // After the picture and the pairs were made anew from the table.
    void refreshed();

private:
    // The table changed: refresh once the event loop comes round, if the window is shown.
    void TableChanged();
    // Makes the picture and the pairs anew if the table changed since the last time and what
    // the window shows differs; `force` also when the window is hidden.
    void RefreshIfStale(bool force = false);
    void ShowPairs();
    bool StrengthsShown() const;
    // The list of rows to choose from, for the rows the picture shows.
    void FillRowChoice();
    // The analysis anew from the rows, the choice, the probability and the correction.
    void ShowStrengths();
    // Switched by the user: shown, then kept in the settings.
    void StrengthsToggled(bool on);
    // The part below the picture and the window's height for the box's new state.
    void ApplyStrengths(bool on);
    void RowChoiceChanged();
    void alphaselChange();
    void BKopierenClick();
    void BSpeichernClick();
    // The window's size for the rows there are: up to twelve lines without scrolling.
    void FitToRows();
    // The height that shows the picture (up to twelve lines) and the part below it whole.
    int WantedHeight() const;
    // What "Stärken und Schwächen" adds to that height: its part below and the legend.
    int StrengthsGrowth() const;
    // The part below the picture scrolls as a whole: as tall as it asks for, no taller.
    void FitLowerPart();
    // The picture's rows or marks changed: its scroll area asks for room anew.
    void PictureChanged();
    // Centres the window over the one it was opened from (or on the screen) and keeps it inside.
    void PlaceOverParent();
    // Moves and, where it must, shrinks the window into the available area of its screen.
    void KeepInside();
    // Reads the place, size and the box's state (before the window is first shown) and writes
    // them. A settings file that cannot be written costs the window its memory, never a message.
    void RestoreSettings();
    void KeepSettings() const;

    std::unique_ptr<Ui::TFProfil> ui;
    RecordModel* model_ = nullptr;
    bool sized_ = false;            // shown at least once: the size and place are the window's
    bool geometryRestored_ = false; // from the settings, before the first show
    bool stale_ = true;
    bool refreshQueued_ = false;
    bool refreshed_ = false;              // the picture and the pairs were made at least once
    PairFindings findings_;               // of the rows shown, at the chosen error probability
    QString pairsText_;                   // the text made of them, as shown and copied
    IpsativeFindings strengths_;          // when "Stärken und Schwächen" is on
    std::vector<ProfileRow> leftOutRows_; // the rows the user took out of the analysis
    int grownBy_ = 0; // what the window grew by when the analysis was switched on

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace mirelo
