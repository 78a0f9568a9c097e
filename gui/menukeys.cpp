// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/menukeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

namespace mirelo
{

void EnableMenuBarKeys(QMainWindow& window)
{
    auto* f10 = new QAction(&window);
    f10->setObjectName(QStringLiteral("MenuBarKey"));
    f10->setShortcut(Qt::Key_F10);
    f10->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(f10, &QAction::triggered, &window, [&window] {
        // F10 opens the first menu; from there the menu bar's own keys work: Left and Right
        // move to the other menus, Escape closes the menu and a second Escape leaves the bar.
        QMenuBar* bar = window.menuBar();
        const QList<QAction*> menus = bar->actions();
        if (!menus.isEmpty())
            bar->setActiveAction(menus.constFirst());
    });
    window.addAction(f10);
}

} // namespace mirelo
