// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/filenameprovider.h"

#include "gui/asker.h"

#include <QFileDialog>
#include <QFileInfo>

namespace mirelo
{

namespace
{

// The save dialog, which completes the name before it checks for an existing file: its own
// default suffix would take the last dot of "12.03.2024" for an extension and add nothing.
class SuffixSaveDialog : public QFileDialog
{
public:
    SuffixSaveDialog(QWidget* parent, const std::vector<SaveFileType>& types)
        : QFileDialog(parent), types_(types)
    {
    }

    // The name with the suffix of the type now chosen.
    QString completed(const QString& fileName) const
    {
        const QString filter = selectedNameFilter();
        for (const SaveFileType& type : types_) {
            if (type.filter.simplified() == filter.simplified())
                return WithSaveSuffix(fileName, type, types_);
        }
        return WithSaveSuffix(fileName, types_.front(), types_);
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString complete = completed(files.first());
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
    const std::vector<SaveFileType>& types_;
    QString confirmed_;
};

const SaveFileType& HtmType()
{
    // The dialog simplifies the text of a file type, so the leading blank does not show.
    static const SaveFileType type{QStringLiteral(" html (*.htm)"),
                                   {QStringLiteral("htm"), QStringLiteral("html")}};
    return type;
}

} // namespace

QString ReplaceQuestion(const QString& fileName)
{
    return QStringLiteral("Die Datei „%1“ gibt es bereits.\nSoll sie ersetzt werden?")
        .arg(QFileInfo(fileName).fileName());
}

bool MayReplace(QWidget* parent, const QString& fileName)
{
    const QString replace = QStringLiteral("Ersetzen");
    const QString keep = QStringLiteral("Nicht ersetzen");
    Message question =
        Notice(QStringLiteral("ReplaceQuestion"), QMessageBox::Warning, ReplaceQuestion(fileName));
    question.title = QStringLiteral("Speichern unter");
    question.buttons = {{replace, QMessageBox::YesRole}, {keep, QMessageBox::NoRole}};
    question.defaultButton = keep;
    question.escapeButton = keep;
    return Ask(parent, question) == replace;
}

QString WithHtmSuffix(const QString& fileName)
{
    return WithSaveSuffix(fileName, HtmType(), {HtmType()});
}

QString WithSaveSuffix(const QString& fileName, const SaveFileType& type,
                       const std::vector<SaveFileType>& types)
{
    if (fileName.isEmpty() || type.suffixes.isEmpty())
        return fileName;
    for (const SaveFileType& known : types) {
        for (const QString& suffix : known.suffixes) {
            if (fileName.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
                return fileName;
        }
    }
    if (fileName.endsWith(QLatin1Char('.')))
        return fileName + type.suffixes.front();
    return fileName + QLatin1Char('.') + type.suffixes.front();
}

DialogFileNameProvider::DialogFileNameProvider() : types_{HtmType()} {}

DialogFileNameProvider::DialogFileNameProvider(std::vector<SaveFileType> types)
    : types_(types.empty() ? std::vector<SaveFileType>{HtmType()} : std::move(types))
{
}

void DialogFileNameProvider::Configure(QFileDialog& dialog)
{
    dialog.setWindowTitle(QStringLiteral("Speichern unter"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(HtmType().filter);
    dialog.setDefaultSuffix(HtmType().suffixes.front());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setSizeGripEnabled(true);
}

std::optional<QString> DialogFileNameProvider::askSaveFileName(QWidget* parent)
{
    SuffixSaveDialog dialog(parent, types_);
    Configure(dialog);
    if (types_.size() != 1 || types_.front().filter != HtmType().filter) {
        QStringList filters;
        for (const SaveFileType& type : types_)
            filters << type.filter;
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(types_.front().suffixes.front());
    }
    if (!title_.isEmpty())
        dialog.setWindowTitle(title_);
    if (!start_.isEmpty()) {
        const QFileInfo start(start_);
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            dialog.setDirectory(start.absolutePath());
            dialog.selectFile(start.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    // A dialog of the desktop does not pass through accept() above: complete the name here and
    // ask the question there.
    const QString fileName = dialog.completed(files.first());
    if (fileName != dialog.confirmed() && QFileInfo::exists(fileName) &&
        !MayReplace(parent, fileName))
        return std::nullopt;
    return fileName;
}

} // namespace mirelo
