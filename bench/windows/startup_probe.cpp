// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's own start, ending once the main window is painted.
#include "bench/windows/first_paint.h"
#include "windows/form1.h"

int main(int argc, char** argv) {
    QuitAfterFirstPaint quit;
    const int status =
        quorvel::ui::RunProgram(argc, argv, [&](Form1& mainWindow) { mainWindow.installEventFilter(&quit); });
    PrintStartUp(quit);
    PrintPeakMemoryAtPaint(quit);
    return status;
}
