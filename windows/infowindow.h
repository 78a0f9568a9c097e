// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The information window: a fixed text about the program and its use. Enter (or the keypad's
// Enter) presses the focused button, Escape hides the window like "OK".
#pragma once

#include <QWidget>

#include <memory>

namespace Ui
{
class TFInfo;
}

namespace mirelo
{

class TFInfo : public QWidget
{
    Q_OBJECT

public:
    // `version` is the program's version as the text shows it.
    explicit TFInfo(const QString& version, QWidget* parent = nullptr);
    ~TFInfo() override;

    void okbutClick();

protected:
    // Every showing starts with the focus on "OK", the window's first control.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFInfo> ui;
};

} // namespace mirelo
