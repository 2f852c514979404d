#include "test_run.h"

#include "int16.h"
#include "test_file.h"

namespace quorvel {

namespace {

// The record that holds question or result number `questionNo`: one after it,
// the header being record 1. It is a 16-bit sum like every count.
std::int16_t RecordOf(std::int16_t questionNo) {
    return CheckedAdd(questionNo, 1, "номер записи файла теста");
}

// Runs through the result records after the last question; every band that
// holds the score sets the result text, so the last one in the file wins.
void FindResult(TestState& state, TestWindows& windows, const TestFile& file) {
    while (file.HasRecord(static_cast<long long>(state.QuestionNo) + 1)) {
        state.CurrentRecord = file.ReadTestRecord(RecordOf(state.QuestionNo));
        if (BandHolds(state.CurrentRecord, state.Score)) {
            windows.SetResultText(ResultText(state.CurrentRecord));
        }
        state.QuestionNo = CheckedAdd(state.QuestionNo, 1, "номер вопроса");
    }
}

}  // namespace

void StartTest(TestState& state, TestWindows& windows) {
    const TestFile file(state.TestPath);
    state.RunPath = state.TestPath;
    state.CurrentRecord = file.ReadTestRecord(1);
    state.QuestionCount = state.CurrentRecord.Count;
    state.Score = 0;
    windows.SetQuestionCaption(state.CurrentRecord.MainText);
    state.QuestionNo = 1;
    state.CurrentRecord = file.ReadTestRecord(RecordOf(state.QuestionNo));
    windows.PresentQuestion(state.CurrentRecord);
    windows.ShowQuestionWindow();
    windows.CloseChooser();
}

void AdvanceTest(TestState& state, TestWindows& windows, const AnswerSelection& selected) {
    for (int position = 1; position <= 4; ++position) {
        if (selected[position - 1]) {
            state.Score = CheckedAdd(state.Score, PointsAt(state.CurrentRecord, position), "сумма баллов");
        }
    }
    state.QuestionNo = CheckedAdd(state.QuestionNo, 1, "номер вопроса");

    const TestFile file(state.RunPath);
    if (state.QuestionNo <= state.QuestionCount) {
        state.CurrentRecord = file.ReadTestRecord(RecordOf(state.QuestionNo));
        windows.PresentQuestion(state.CurrentRecord);
        return;
    }
    FindResult(state, windows, file);
    windows.CloseQuestionWindow();
    windows.ShowResultsWindow();
}

std::string ResultText(const TestRecord& r) {
    return r.Answer1 + " " + r.Answer2 + " " + r.Answer3 + " " + r.Answer4;
}

bool BandHolds(const TestRecord& record, std::int16_t score) {
    return record.Points1 <= score && score < record.Points2;
}

std::string ChooseTestFile(TestState& state, const std::string& path) {
    const TestRecord header = TestFile(path).ReadTestRecord(1);
    state.TestPath = path;
    return header.MainText;
}

}  // namespace quorvel
