// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "windows/controls.h"

class QLineEdit;
class QPushButton;

// The settings window: edits the point size of the result text, in memory only.
class Form5 : public quorvel::ui::FixedWindow {
    Q_OBJECT

public:
    Form5();

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;  // "ОК"

private:
    void acceptSize();
};
