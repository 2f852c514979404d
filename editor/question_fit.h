// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"

#include <QPointer>

#include <string>
#include <vector>

class Form3;

namespace quorvel::editor {

// Where a question does not fit the question window: its text (position 0)
// is taller than the label, or an answer (1 to 4) wider than its option.
struct FitShortfall {
    int position = 0;
    int neededPx = 0;
    int availablePx = 0;
    int lineHeightPx = 0;  // of the question's text

    friend bool operator==(const FitShortfall&, const FitShortfall&) = default;
};

// Measures questions in a question window of the program that is never shown:
// the same fonts, control sizes and word wrap as the window the test taker sees.
class QuestionFit {
public:
    QuestionFit() = default;
    QuestionFit(const QuestionFit&) = delete;
    QuestionFit& operator=(const QuestionFit&) = delete;
    ~QuestionFit();

    std::vector<FitShortfall> Measure(const TestRecord& question);

private:
    QPointer<Form3> window_;
};

// One line for the author: what does not fit and by how much.
std::string FitMessage(const std::string& questionName, const FitShortfall& shortfall);

}  // namespace quorvel::editor
