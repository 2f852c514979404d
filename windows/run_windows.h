// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/run.h"

// The windows as the test run sees them: the chooser, the question window and
// the results window, each created when the run first needs it.
class RunWindows : public quorvel::TestWindows {
public:
    void SetQuestionCaption(const std::string& title) override;
    void PresentQuestion(const quorvel::TestRecord& question) override;
    void ShowQuestionWindow() override;
    void CloseChooser() override;
    void SetResultText(const std::string& text) override;
    void CloseQuestionWindow() override;
    void ShowResultsWindow() override;
};

// The one instance the windows hand to StartTest and AdvanceTest.
RunWindows& TheRunWindows();
