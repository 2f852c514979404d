#pragma once

#include "window_kit.h"

class QLineEdit;
class QPushButton;

// The settings window: edits the point size of the result text, in memory only.
class Form5 : public quorvel::ui::FixedWindow {
public:
    Form5();

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;  // "ОК"

private:
    void AcceptSize();
};
