#include "filenameprovider.h"

#include <QFileDialog>

namespace mirelo
{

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
    QFileDialog dialog(parent);
    Configure(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace mirelo
