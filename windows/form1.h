// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "windows/controls.h"

#include <functional>
#include <string>

class QPushButton;

// The main window: the program's first window and its frame. Loading it reads
// the settings; closing it, or pressing "Выход", saves them and ends the program.
class Form1 : public quorvel::ui::FixedWindow {
    Q_OBJECT

public:
    Form1();

    bool isMainWindow() const override { return true; }

    QLabel* Label1;
    quorvel::ui::ClickLabel* Label2;
    QPushButton* Command1;  // "Выбор теста"
    QPushButton* Command3;  // "Настройки"
    QPushButton* Command2;  // "Выход"

protected:
    void closeEvent(QCloseEvent* event) override;
};

namespace quorvel::ui {

// What every program with these windows sets up before its first window: font
// stand-ins, the style that paints buttons in their colours, the system font
// the windows are laid out for, and how links open.
void SetUpApplication();

// Everything the program sets up before its main window: font stand-ins, the
// style that paints buttons in their colours, how links open and how the
// program ends. Returns the main window, or null when loading it failed.
Form1* StartProgram();

// What "Выбор теста" opens, opened on a test file given to the program: the
// chooser on the file's folder with the file chosen. A file that is not there
// is said to be missing in a box, and nothing is chosen.
void OpenChooserOn(const std::string& path);

// The whole run of the program, as main() makes it: the arguments, the
// application, the main window, the event loop. `beforeShow` sees the main
// window before it is first shown (benchmarks watch it). Returns the program's
// exit status.
int RunProgram(int argc, char** argv, const std::function<void(Form1&)>& beforeShow = {});

}  // namespace quorvel::ui
