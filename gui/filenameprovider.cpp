// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filenameprovider.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace mirelo
{

namespace
{

// The save dialog, which completes the name before it checks for an existing file: its own
// default suffix would take the last dot of "12.03.2024" for an extension and add nothing.
class HtmSaveDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const QString complete = WithHtmSuffix(files.first());
            if (complete != files.first() && !QFileInfo(files.first()).isDir())
                selectFile(complete);
        }
        QFileDialog::accept();
    }
};

} // namespace

QString WithHtmSuffix(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
        fileName.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return fileName;
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + QLatin1String("htm");
    return fileName + QLatin1String(".htm");
}

void DialogFileNameProvider::Configure(QFileDialog& dialog)
{
    dialog.setWindowTitle(QStringLiteral("Speichern unter"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog simplifies the text of a file type, so the leading blank does not show.
    dialog.setNameFilter(QStringLiteral(" html (*.htm)"));
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setSizeGripEnabled(true);
}

std::optional<QString> DialogFileNameProvider::askSaveFileName(QWidget* parent)
{
    HtmSaveDialog dialog(parent);
    Configure(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // A dialog of the desktop does not pass through accept() above: complete the name here and
    // ask the question the dialog asked for the shorter name.
    const QString fileName = WithHtmSuffix(files.first());
    if (fileName != files.first() && QFileInfo::exists(fileName) &&
        QMessageBox::warning(parent, QStringLiteral("Speichern unter"),
                             QStringLiteral("%1 existiert bereits.\nSoll sie ersetzt werden?")
                                 .arg(QFileInfo(fileName).fileName()),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return std::nullopt;
    return fileName;
}

} // namespace mirelo
