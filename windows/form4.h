// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "windows/controls.h"

class QPlainTextEdit;

// The results window: the result text of a finished test in the point size the
// user set, and a link to the astrologer's page.
class Form4 : public quorvel::ui::FixedWindow {
    Q_OBJECT

public:
    Form4();

    QPlainTextEdit* Text1;
    quorvel::ui::ClickLabel* Label1;
};
