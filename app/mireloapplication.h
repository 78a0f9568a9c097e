// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: every exception that escapes an event handler reaches the default
// error report, and the program goes on.
#pragma once

#include <QApplication>

namespace mirelo
{

class MireloApplication : public QApplication
{
    Q_OBJECT

public:
    MireloApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace mirelo
