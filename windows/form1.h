#pragma once

#include "window_kit.h"

class QPushButton;

// The main window: the program's first window and its frame. Loading it reads
// the settings; closing it, or pressing "Выход", saves them and ends the program.
class Form1 : public quorvel::ui::FixedWindow {
public:
    Form1();

    QLabel* Label1;
    quorvel::ui::ClickLabel* Label2;
    QPushButton* Command1;  // "Выбор теста"
    QPushButton* Command3;  // "Настройки"
    QPushButton* Command2;  // "Выход"

protected:
    void closeEvent(QCloseEvent* event) override;
};

namespace quorvel::ui {

// Everything the program sets up before its main window: font stand-ins, the
// style that paints buttons in their colours, how links open and how the
// program ends. Returns the main window, or null when loading it failed.
Form1* StartProgram();

}  // namespace quorvel::ui
