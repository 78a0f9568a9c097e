// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile as the report gets it: drawn on white as an image, encoded as PNG (also on the
// clipboard, where it is drawn only when a paste asks for it), and written as a one-page PDF
// whose page is the picture, with the strengths and weaknesses below it when they are shown.
#pragma once

#include "records/report/ipsativeprofile.h"
#include "records/report/profile.h"
#include "windows/profilelayout.h"

#include <QByteArray>
#include <QImage>
#include <QMimeData>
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
// The same as PNG bytes.
QByteArray ProfilePng(const std::vector<ProfileRow>& rows, int width, qreal scale,
                      const ProfileMarks& marks = {});

// The strengths and weaknesses as a PDF writes them below the picture: the table, its header
// in bold with a rule below it and its cells in columns as wide as their widest cell; then a
// blank line and the sentences, line by line.
struct ProfileStrengths {
    IpsativeTable table;
    QString sentences;
};

// The profile as a one-page PDF whose page is the picture, drawn as vectors with the names as
// text; `strengths`, when given, follow the picture on the same page.
QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width,
                      const ProfileMarks& marks = {},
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
