// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"
#include "engine/run.h"
#include "windows/controls.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The question window: one question at a time with up to four answers, the
// next button, and a label that turns into an advertisement as the test goes on.
class Form3 : public quorvel::ui::FixedWindow {
    Q_OBJECT

public:
    Form3();

    // Shows question number `questionNo` (from 1): its text and answers, and
    // as many options as it has.
    void present(const quorvel::TestRecord& question, int questionNo);

    QLabel* Label1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    quorvel::ui::ClickLabel* Label2;
    QPushButton* Command1;  // "Далее >>"

signals:
    // «Далее >>» was pressed with these answers selected; the label has
    // already turned to its advertisement for the question on show.
    void nextPressed(const quorvel::AnswerSelection& selected);

private:
    void next();
    // Tells a screen reader that a new question is on show.
    void announceQuestion();
    // Tab reaches the shown answers also when the one chosen is hidden.
    void keepAnswersReachable();
    void openAdvertisedPages();
    std::array<QRadioButton*, 4> options() const { return {Option1, Option2, Option3, Option4}; }

    QButtonGroup* answers_;
    int questionNo_ = 0;
};
