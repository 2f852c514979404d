// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// The running state of the one test the program runs at a time. All fields are
// empty or zero at program start; only StartTest resets any of them.
struct TestState {
    std::string TestPath;  // the file chosen last in the chooser
    std::string RunPath;   // the file of the running test, taken from TestPath by StartTest
    std::int16_t QuestionCount = 0;
    std::int16_t QuestionNo = 0;  // the question on show, from 1; moves on through the result scan
    std::int16_t Score = 0;
    TestRecord CurrentRecord;  // the question on show, or the last record scanned
    // The result record whose text the finished test showed; none when no band
    // held the score, or before the test finished.
    std::optional<long long> ResultRecord;
    // The bytes of a running test that is in no file (one being written in the
    // editor); the run reads them instead of the file at RunPath.
    std::optional<std::string> RunBytes;
};

// What a test run asks of the windows, in the order the run uses it. The run
// holds no window state of its own.
class TestWindows {
public:
    virtual ~TestWindows() = default;
    // Creates the question window when it is not open.
    virtual void SetQuestionCaption(const std::string& title) = 0;
    virtual void PresentQuestion(const TestRecord& question) = 0;
    virtual void ShowQuestionWindow() = 0;
    virtual void CloseChooser() = 0;
    // Creates and loads the results window when it is not open.
    virtual void SetResultText(const std::string& text) = 0;
    virtual void CloseQuestionWindow() = 0;
    virtual void ShowResultsWindow() = 0;
};

// How many answers the question window shows for a question's Count: the
// first two always, the third from a Count of 3, the fourth from 4.
constexpr int ShownAnswerCount(std::int16_t count) { return count < 3 ? 2 : count == 3 ? 3 : 4; }

// How many question records follow the header of Count `headerCount`: a test
// that declares fewer than one question still shows record 2 as its first.
constexpr int QuestionRecordCount(std::int16_t headerCount) { return headerCount < 1 ? 1 : headerCount; }

// Which of the answer positions 1 to 4 is selected (index 0 is position 1).
using AnswerSelection = std::array<bool, 4>;

// Starts a test on state.TestPath: the question window shows its first question
// and the chooser closes.
void StartTest(TestState& state, TestWindows& windows);

// Starts the test whose file would hold `bytes`, as StartTest starts a file;
// state.TestPath only names it in failures.
void StartTest(TestState& state, TestWindows& windows, std::string bytes);

// Where a press of next leaves the run.
enum class RunStep { NextQuestion, Finished };

// Scores the selected answers of the question on show and moves on: the next
// question is presented, or the result scan runs and the results window shows.
RunStep AdvanceTest(TestState& state, TestWindows& windows, const AnswerSelection& selected);

// The result text of a result record: its four pieces joined by single blanks,
// in UTF-8 (the pieces of RecordFields are decoded from Windows-1251).
std::string ResultText(const TestRecord& record);
std::string ResultText(const RecordFields& fields);

// Whether the band of a result record holds the score: Points1 <= score < Points2.
template <class Text>
bool BandHolds(const BasicTestRecord<Text>& record, std::int16_t score) {
    return record.Points1 <= score && score < record.Points2;
}

// The chooser's part: reads the header of a chosen file and records it as the
// file chosen last, without touching a running test. Returns the test's title.
std::string ChooseTestFile(TestState& state, const std::string& path);

}  // namespace quorvel
