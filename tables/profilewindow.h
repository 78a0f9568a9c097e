// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile window "Profil": every row of the classification table as one line of a picture
// (ProfilePicture), below it the pairs of rows whose scores differ reliably at a chosen error
// probability. It follows the model: an add, a delete or a restore redraws it. "Kopieren"
// (Ctrl+C) puts the picture (PNG, at twice the screen's pixel ratio) and the pairs as text on
// the clipboard; "Speichern unter …" writes the picture as a PNG or a PDF file.
#pragma once

#include "gui/filenameprovider.h"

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
    // What "Kopieren" puts on the clipboard: "image/png" and the pairs as plain text.
    std::unique_ptr<QMimeData> ClipboardData() const;

    // Writes the picture to `fileName`: a PDF when the name ends in ".pdf" (in any case), a PNG
    // otherwise. An existing file keeps its identity (WriteFileReplacing); a failure is shown
    // in a German error box. Answers whether the file was written.
    bool SaveTo(const QString& fileName);

    // Where "Speichern unter …" gets the file name; a save dialog for PNG and PDF unless
    // replaced.
    void SetFileNameProvider(std::unique_ptr<FileNameProvider> provider);

    // The save dialog's types: PNG first, then PDF.
    static std::vector<SaveFileType> FileTypes();

private:
    void Refresh();
    void alphaselChange();
    void BKopierenClick();
    void BSpeichernClick();
    // The window's size for the rows there are: up to about twelve lines without scrolling.
    void FitToRows();

    std::unique_ptr<Ui::TFProfil> ui;
    RecordModel* model_ = nullptr;
    std::unique_ptr<FileNameProvider> fileNames_;
    bool sized_ = false;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace mirelo
