// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/run.h"

#include <optional>
#include <string>

namespace quorvel {

// The one owner of a test run. A front end (the program's windows, the
// editor's trial run, the command-line tool, a web page) tells it what the
// user did, and shows what the run asks of it through TestWindows; no front
// end moves the run or reads a test file itself. Every rule of the run is the
// engine's: this class only ties one state to one front end.
class RunController {
public:
    RunController(TestState& state, TestWindows& front) : state_(state), front_(front) {}
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // A file clicked in the chooser: its header is read and the file becomes
    // the one the next start takes. Returns the title to show. A running test
    // keeps its own file.
    std::string ChooseFile(const std::string& path);

    // Whether a file has been chosen, so that there is a test to start.
    bool HasChosenFile() const { return !state_.TestPath.empty(); }

    // «Начать тест»: the question window shows the first question of the
    // chosen file and the chooser closes.
    void Start();

    // Starts the test whose file would hold `bytes`, one that is in no file;
    // `name` names it in failures.
    void StartUnsaved(std::string bytes, const std::string& name);

    // «Далее >>» with the answers selected: the next question shows, or the
    // test ends and the results window shows.
    RunStep Next(const AnswerSelection& selected);

    // The question on show, from 1.
    std::int16_t QuestionNo() const { return state_.QuestionNo; }
    std::int16_t Score() const { return state_.Score; }
    // Whether the last test started has ended with its result scan.
    bool Finished() const { return finished_; }
    // The result record that gave the finished test its text; none when no
    // band held the score.
    std::optional<long long> ResultRecord() const { return state_.ResultRecord; }

private:
    TestState& state_;
    TestWindows& front_;
    bool finished_ = false;
};

}  // namespace quorvel
