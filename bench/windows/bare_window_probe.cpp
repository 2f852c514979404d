// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The least a Qt program can do: show one empty window, ending once it is painted.
#include "bench/windows/first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    const int status = QApplication::exec();
    PrintStartUp(quit);
    PrintPeakMemoryAtPaint(quit);
    return status;
}
