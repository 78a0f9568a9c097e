// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile as the report gets it: drawn on white as an image, encoded as PNG (also on the
// clipboard, where it is drawn only when a paste asks for it), and written as a PDF on A4
// pages: the picture, below it the pairs as the window lists them and the strengths and
// weaknesses when they are shown, going on to further pages as far as the text needs.
#pragma once

#include "records/report/ipsativeprofile.h"
#include "records/report/profile.h"
#include "windows/profilelayout.h"

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mirelo
{

// The profile as the report gets it: on white, `width` pixels wide (wider where a name needs
// it: every name stands whole), with `scale` device pixels per pixel, with `marks`.
QImage ProfileImage(const std::vector<ProfileRow>& rows, int width, qreal scale,
                    const ProfileMarks& marks = {});
// How hard a PNG is compressed: as small as the default makes it (a file), or fast, for a
// paste that waits for it (the clipboard: a few times quicker, somewhat larger).
enum class PngCompression { Small, Fast };
// The same as PNG bytes.
QByteArray ProfilePng(const std::vector<ProfileRow>& rows, int width, qreal scale,
                      const ProfileMarks& marks = {},
                      PngCompression compression = PngCompression::Small);

// The strengths and weaknesses as a PDF writes them below the pairs: the table, its header in
// bold with a rule below it and its cells in columns as wide as their widest cell (headers and
// names broken into lines where the page is too narrow for that), repeated at the top of each
// page the table goes on to; then a blank line and the sentences.
struct ProfileStrengths {
    IpsativeTable table;
    QString sentences;
};

// The page of a PDF whose picture is `picture` pixels large: A4 with margins of 20 mm, upright,
// unless the picture fitted to the upright page would be drawn at less than four fifths of its
// size and fits a page turned on its side larger: then A4 in landscape. (The window's picture
// at its usual width is drawn upright at almost its size; one widened to more than 800 pixels,
// and not much taller than wide, goes on its side.)
QPageLayout ProfilePageLayout(const QSize& picture);

// The profile as a PDF on A4 pages (ProfilePageLayout), its text searchable: the picture,
// `width` pixels wide as in the window (wider where a name needs it), drawn as vectors with the
// names as text and scaled to the width between the margins (smaller where that would make it
// taller than the page); below it `pairs` (the window's PairsText), then `strengths` when
// given. A pixel is 1/96 inch, the text as large as in the picture at its own size. Text is
// broken into lines at the margin and goes on to further pages; nothing is cut off.
QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width, const ProfileMarks& marks,
                      const QString& pairs,
                      const std::optional<ProfileStrengths>& strengths = std::nullopt);

// The profile on the clipboard: its text (and any other format) as set, and "image/png"
// (ProfilePng of the rows and marks kept here) drawn and encoded only when a client first asks
// for it, so that a paste that takes text costs no picture.
class ProfileMimeData : public QMimeData
{
    Q_OBJECT

public:
    ProfileMimeData(std::vector<ProfileRow> rows, int width, qreal scale, ProfileMarks marks = {});

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // Whether the PNG has been encoded yet.
    bool pngEncoded() const { return png_.has_value(); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::vector<ProfileRow> rows_;
    int width_ = 0;
    qreal scale_ = 1.0;
    ProfileMarks marks_;
    mutable std::optional<QByteArray> png_;
};

} // namespace mirelo
