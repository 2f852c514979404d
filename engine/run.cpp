// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/run.h"

#include "engine/record_file.h"
#include "shared/cp1251.h"
#include "shared/failure.h"
#include "shared/int16.h"
#include "shared/quoted.h"

#include <array>
#include <exception>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvel {

namespace {

// The record that holds question or result number `questionNo`: one after it,
// the header being record 1. It is a 16-bit sum like every count.
std::int16_t RecordOf(std::int16_t questionNo) { return CheckedAdd(questionNo, 1, "номер записи файла теста"); }

// Runs through the result records after the last question. Among the bands that
// hold the score the last one in the file gives the result text; none leaves the
// text as it was. Only the numbers of a record are needed to test its band, so
// the scan decodes just the texts of that last holding record, to show them,
// and those of the last record read, which becomes the current record. The
// records are read in large blocks: a scan costs what reading the file costs.
void FindResult(TestState& state, TestWindows& windows, const TestFile& file) {
    RecordScanner records(file);
    std::optional<long long> holding;
    std::optional<long long> last;
    while (file.HasRecord(static_cast<long long>(state.QuestionNo) + 1)) {
        const long long n = RecordOf(state.QuestionNo);
        if (BandHolds(records.Fields(n), state.Score)) holding = n;
        last = n;
        state.QuestionNo = CheckedAdd(state.QuestionNo, 1, "номер вопроса");
    }
    state.ResultRecord = holding;
    if (holding) windows.SetResultText(ResultText(records.Fields(*holding)));
    if (last) state.CurrentRecord = DecodeRecordFields(records.Fields(*last));
}

std::string JoinPieces(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    std::string text;
    text.reserve(a.size() + b.size() + c.size() + d.size() + 3);
    text.append(a).append(" ").append(b).append(" ").append(c).append(" ").append(d);
    return text;
}

// Runs `step` on the test file `path` so that what goes wrong in it ends as a
// Failure about that file: one that concerns it already, whose message names it,
// is passed on as it is; any other gets "… при прохождении теста «path»." added,
// whatever its message says, and no other exception gets out.
template <class Step>
void OnTestFile(const std::string& path, const char* doing, Step&& step) {
    const std::string where = " " + std::string(doing) + " " + Quoted(path) + ".";
    try {
        step();
    } catch (const Failure& failure) {
        if (path.empty() || failure.path() == path) throw;
        std::string message = failure.what();
        if (message.ends_with(".")) message.pop_back();
        throw Failure(message + where, path);
    } catch (const std::bad_alloc&) {
        throw Failure("Не хватает памяти" + where, path);
    } catch (const std::exception& error) {
        throw Failure("Внутренняя ошибка (" + std::string(error.what()) + ")" + where, path);
    }
}

constexpr const char* kRunning = "при прохождении теста";

// The records of the running test: the bytes it was started from, or its file.
struct RunFile {
    explicit RunFile(const TestState& state)
        : bytes(state.RunBytes ? std::string_view(*state.RunBytes) : std::string_view()),
          file(state.RunBytes ? TestFile(bytes, state.RunPath) : TestFile(state.RunPath)) {}
    const MemorySource bytes;
    const TestFile file;
};

void StartFrom(TestState& state, TestWindows& windows, const TestFile& file) {
    state.CurrentRecord = file.ReadTestRecord(1);
    state.QuestionCount = state.CurrentRecord.Count;
    state.Score = 0;
    state.ResultRecord.reset();
    windows.SetQuestionCaption(state.CurrentRecord.MainText);
    state.QuestionNo = 1;
    state.CurrentRecord = file.ReadTestRecord(RecordOf(state.QuestionNo));
    windows.PresentQuestion(state.CurrentRecord);
    windows.ShowQuestionWindow();
    windows.CloseChooser();
}

}  // namespace

void StartTest(TestState& state, TestWindows& windows) {
    OnTestFile(state.TestPath, kRunning, [&] {
        const TestFile file(state.TestPath);
        state.RunPath = state.TestPath;
        state.RunBytes.reset();
        StartFrom(state, windows, file);
    });
}

void StartTest(TestState& state, TestWindows& windows, std::string bytes) {
    OnTestFile(state.TestPath, kRunning, [&] {
        state.RunPath = state.TestPath;
        state.RunBytes = std::move(bytes);
        StartFrom(state, windows, RunFile(state).file);
    });
}

RunStep AdvanceTest(TestState& state, TestWindows& windows, const AnswerSelection& selected) {
    RunStep step = RunStep::NextQuestion;
    OnTestFile(state.RunPath, kRunning, [&] {
        for (int position = 1; position <= 4; ++position) {
            if (selected[position - 1]) {
                state.Score = CheckedAdd(state.Score, PointsAt(state.CurrentRecord, position), "сумма баллов");
            }
        }
        state.QuestionNo = CheckedAdd(state.QuestionNo, 1, "номер вопроса");

        const RunFile run(state);
        const TestFile& file = run.file;
        if (state.QuestionNo <= state.QuestionCount) {
            state.CurrentRecord = file.ReadTestRecord(RecordOf(state.QuestionNo));
            windows.PresentQuestion(state.CurrentRecord);
            return;
        }
        FindResult(state, windows, file);
        // The results window shows before the question window closes, so the
        // focus goes straight from one to the other and never to the main window.
        windows.ShowResultsWindow();
        windows.CloseQuestionWindow();
        step = RunStep::Finished;
    });
    return step;
}

std::string ResultText(const TestRecord& r) { return JoinPieces(r.Answer1, r.Answer2, r.Answer3, r.Answer4); }

std::string ResultText(const RecordFields& f) {
    // The blank is the same byte in Windows-1251 and in UTF-8: join first, decode once.
    return DecodeCp1251(JoinPieces(f.Answer1, f.Answer2, f.Answer3, f.Answer4));
}

std::string ChooseTestFile(TestState& state, const std::string& path) {
    std::string title;
    OnTestFile(path, "при чтении теста", [&] { title = TestFile(path).ReadTestRecord(1).MainText; });
    state.TestPath = path;
    return title;
}

}  // namespace quorvel
