// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filenameprovider.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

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
        if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString complete = WithHtmSuffix(files.first());
            if (complete != files.first())
                selectFile(complete);
            // The dialog's own question is left out (DontConfirmOverwrite): the program asks
            // its own, and "No" leaves the dialog open for another name.
            if (QFileInfo::exists(complete) && !MayReplace(this, complete))
                return;
            confirmed_ = complete;
        }
        QFileDialog::accept();
    }

    // The file the user has agreed to replace, or to write anew.
    QString confirmed() const { return confirmed_; }

private:
    QString confirmed_;
};

} // namespace

QString ReplaceQuestion(const QString& fileName)
{
    return QStringLiteral("Die Datei „%1“ gibt es bereits.\nSoll sie ersetzt werden?")
        .arg(QFileInfo(fileName).fileName());
}

bool MayReplace(QWidget* parent, const QString& fileName)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Speichern unter"),
                    ReplaceQuestion(fileName), QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ersetzen"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nicht ersetzen"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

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
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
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
    // ask the question there.
    const QString fileName = WithHtmSuffix(files.first());
    if (fileName != dialog.confirmed() && QFileInfo::exists(fileName) &&
        !MayReplace(parent, fileName))
        return std::nullopt;
    return fileName;
}

} // namespace mirelo
