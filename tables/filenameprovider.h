// Where the table window gets the name of the file to export to. The window asks through this
// interface so that tests can answer without a modal dialog.
#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace mirelo
{

class FileNameProvider
{
public:
    virtual ~FileNameProvider() = default;

    // The chosen file name with its full path, or nothing when the user cancels.
    virtual std::optional<QString> askSaveFileName(QWidget* parent) = 0;
};

// The save dialog: one file type " html (*.htm)", ".htm" appended to a name typed without an
// extension, a question before an existing file is overwritten; resizable, no read-only box.
class DialogFileNameProvider : public FileNameProvider
{
public:
    std::optional<QString> askSaveFileName(QWidget* parent) override;

    // The settings above, applied to `dialog`.
    static void Configure(QFileDialog& dialog);
};

} // namespace mirelo
