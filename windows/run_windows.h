// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/run_controller.h"

#include <QObject>

#include <string>

class Form2;
class Form3;

namespace quorvel::ui {

// The program's windows as the front end of the one test run: the chooser,
// the question window and the results window. It creates them when the run
// needs them, turns what the user does in them into the run's steps, and
// shows what the run asks for. The windows themselves only tell what was
// done (a file chosen, start, next); none of them moves the run.
class RunWindows : public QObject, private quorvel::TestWindows {
    Q_OBJECT

public:
    // The one instance, over the program-wide run state.
    static RunWindows& instance();

    // Shows the chooser, created and tied to the run when it is not open.
    Form2& showChooser();

    // What «Начать тест» does: starts the test of the file chosen last, or
    // says that none has been chosen.
    void start();

    // Starts a test that is in no file, as start() starts the chosen one; a
    // failure is the caller's to handle.
    void startUnsaved(std::string bytes, const std::string& name);

    const quorvel::RunController& run() const { return run_; }

signals:
    // The last question was answered and the results window shows.
    void finished();
    // The question window was closed before the last question was answered.
    void abandoned();

private:
    RunWindows();

    Form3& questionWindow();

    void SetQuestionCaption(const std::string& title) override;
    void PresentQuestion(const quorvel::TestRecord& question) override;
    void ShowQuestionWindow() override;
    void CloseChooser() override;
    void SetResultText(const std::string& text) override;
    void CloseQuestionWindow() override;
    void ShowResultsWindow() override;

    quorvel::RunController run_;
    // The question window tied to the run last; null once it is gone.
    const Form3* questionWindow_ = nullptr;
};

}  // namespace quorvel::ui
