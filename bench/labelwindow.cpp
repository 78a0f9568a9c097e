// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reference for the start-up benchmark: a window that draws one text, which brings in the
// font machinery (font database, font files, glyph rendering).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Anzahl der Datensätze in Tabelle: 0")));
    window.resize(765, 545);
    window.show();
    return QApplication::exec();
}
