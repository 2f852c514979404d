// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// A whole run of any bytes as a test file, with any presses. The first byte
// says how many presses follow (at most kMaxPresses); each press is one byte,
// whose low four bits are the selected answer positions 1 to 4 and whose bit
// 0x10 starts the test again instead; the rest is the test file. The run must
// agree, press by press, with the same run worked out here with plain integers
// on the records decoded in memory; a Failure is right only where that says so.

#include "engine/record_format.h"
#include "engine/run.h"
#include "fuzz/fuzz_support.h"
#include "shared/failure.h"
#include "shared/int16.h"

#include <optional>
#include <vector>

using namespace quorvel;
using fuzz::Check;

namespace {

constexpr int kMaxPresses = 64;
constexpr std::uint8_t kRestart = 0x10;

class RecordingWindows : public TestWindows {
public:
    std::string caption;
    std::optional<TestRecord> presented;
    std::optional<std::string> resultText;  // kept across tests, as by a results window left open
    bool finished = false;

    void SetQuestionCaption(const std::string& title) override { caption = title; }
    void PresentQuestion(const TestRecord& question) override { presented = question; }
    void ShowQuestionWindow() override { finished = false; }
    void CloseChooser() override {}
    void SetResultText(const std::string& text) override { resultText = text; }
    void CloseQuestionWindow() override {}
    void ShowResultsWindow() override { finished = true; }
};

// The run as it must go, or nothing where it must fail.
class ExpectedRun {
public:
    explicit ExpectedRun(std::string_view file) : file_(file) {}

    // Starts the test; false where StartTest must fail.
    bool Start() {
        const auto header = Record(1);
        const auto first = Record(2);
        if (!header || !first) return false;
        caption = header->MainText;
        questionCount = header->Count;
        questionNo = 1;
        score = 0;
        current = *first;
        presented = *first;
        finished = false;
        return true;
    }

    // One press of next; false where AdvanceTest must fail.
    bool Press(const AnswerSelection& selected) {
        long long sum = score;
        for (int position = 1; position <= 4; ++position) {
            if (!selected[position - 1]) continue;
            sum += PointsAt(current, position);
            if (sum < kInt16Min || sum > kInt16Max) return false;
        }
        score = static_cast<std::int16_t>(sum);
        const long long next = questionNo + 1;
        if (next > kInt16Max) return false;
        questionNo = static_cast<std::int16_t>(next);
        if (questionNo <= questionCount) {
            if (next + 1 > kInt16Max) return false;
            const auto question = Record(next + 1);
            if (!question) return false;
            current = *question;
            presented = *question;
            return true;
        }
        for (long long n = next + 1; n <= fuzz::RecordCountOf(file_); ++n) {
            if (n > kInt16Max) return false;
            const auto result = Record(n);
            if (!result) return false;
            if (BandHolds(*result, score)) resultText = ResultText(*result);
            current = *result;
            questionNo = static_cast<std::int16_t>(n);
        }
        finished = true;
        return true;
    }

    std::string caption;
    std::int16_t questionCount = 0;
    std::int16_t questionNo = 0;
    std::int16_t score = 0;
    TestRecord current;
    TestRecord presented;
    std::optional<std::string> resultText;
    bool finished = false;

private:
    // Record n decoded from the bytes in memory; empty past the end, nothing when damaged.
    Expected<TestRecord, RecordDamage> Record(long long n) const {
        const auto bytes = fuzz::RecordBytesAt(file_, n);
        if (!bytes) return TestRecord{};
        return DecodeTestRecord(*bytes);
    }

    std::string_view file_;
};

void CheckAgrees(const TestState& state, const RecordingWindows& windows, const ExpectedRun& expected) {
    Check(windows.caption == expected.caption, "the caption is the title");
    Check(state.QuestionCount == expected.questionCount, "the question count is the header's");
    Check(state.QuestionNo == expected.questionNo, "the question number moves on by one a record");
    Check(state.Score == expected.score, "the score adds the points of the selected answers");
    Check(state.CurrentRecord == expected.current, "the current record is the one read last");
    Check(windows.presented == expected.presented, "the question on show is the record read");
    Check(windows.resultText == expected.resultText, "the last band holding the score gives the result");
    Check(windows.finished == expected.finished, "the test ends after the last question");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const fuzz::InputFile input("input.tst");
    const std::size_t presses = std::min<std::size_t>(data[0] % (kMaxPresses + 1), size - 1);
    const std::vector<std::uint8_t> choices(data + 1, data + 1 + presses);
    const std::string_view file = fuzz::AsText(data + 1 + presses, size - 1 - presses);

    TestState state;
    state.TestPath = input.Write(file);
    RecordingWindows windows;
    ExpectedRun expected(file);

    const auto start = [&] {
        const bool mayStart = expected.Start();
        try {
            StartTest(state, windows);
        } catch (const Failure&) {
            Check(!mayStart, "StartTest fails only on a damaged header or first question");
            return false;
        }
        Check(mayStart, "StartTest fails on a damaged header or first question");
        CheckAgrees(state, windows, expected);
        return true;
    };

    if (!start()) return 0;
    for (const std::uint8_t choice : choices) {
        if (choice & kRestart) {
            if (!start()) return 0;
            continue;
        }
        if (windows.finished) continue;  // the question window is closed: nothing to press
        const AnswerSelection selected{(choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0, (choice & 8) != 0};
        const bool mayPress = expected.Press(selected);
        try {
            AdvanceTest(state, windows, selected);
        } catch (const Failure&) {
            Check(!mayPress, "AdvanceTest fails only on an overflow or a damaged record");
            return 0;
        }
        Check(mayPress, "AdvanceTest fails on an overflow or a damaged record");
        CheckAgrees(state, windows, expected);
    }
    return 0;
}
