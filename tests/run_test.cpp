// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/run.h"

#include "engine/run_controller.h"
#include "shared/failure.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quorvel {
namespace {

using testing::Band;
using testing::Header;
using testing::Question;
using testing::TempDir;
using testing::Utf8PathIn;
namespace fs = std::filesystem;

// Windows that write down what the run asked of them.
class FakeWindows : public TestWindows {
public:
    // Short tags in the order the calls arrive, so a test can compare a whole sequence and not
    // just check that a call happened.
    std::vector<std::string> calls;
    std::string caption;
    // Each question is stored as a copy, so entries keep their contents when the run reads the
    // next record into its state.
    std::vector<TestRecord> presented;
    // Stays empty until the run sets a text, which lets a test tell "no band held the score" from
    // a band whose pieces are blank.
    std::optional<std::string> resultText;

    void SetQuestionCaption(const std::string& title) override {
        caption = title;
        calls.push_back("caption");
    }
    void PresentQuestion(const TestRecord& q) override {
        presented.push_back(q);
        calls.push_back("present");
    }
    void ShowQuestionWindow() override { calls.push_back("showQuestion"); }
    void CloseChooser() override { calls.push_back("closeChooser"); }
    void SetResultText(const std::string& text) override {
        resultText = text;
        calls.push_back("result");
    }
    void CloseQuestionWindow() override { calls.push_back("closeQuestion"); }
    void ShowResultsWindow() override { calls.push_back("showResults"); }
};

// How a finished run leaves the windows: the results shown, then the question window closed.
std::vector<std::string> LastTwo(const std::vector<std::string>& calls) {
    // With fewer than two calls, end() - 2 would point before the beginning, so the whole list is
    // returned and the comparison simply fails.
    return calls.size() < 2 ? calls : std::vector<std::string>(calls.end() - 2, calls.end());
}

// Value-initialised, so no position is flagged: a press with no answer chosen.
constexpr AnswerSelection kNone{};
// Positions count from 1 as on screen, while the selection is indexed from 0: Pick(3) flags s[2].
// Position 0 would index before the start.
AnswerSelection Pick(int position) {
    AnswerSelection s{};
    s[position - 1] = true;
    return s;
}

// Gives each test a fresh directory, state and recording windows. Start writes the file and begins
// the run, and Press stands for one answered question. After that a test reads state_ for the
// numbers and windows_ for what was shown.
class TestRunTest : public ::testing::Test {
protected:
    // Starts a test on a file of these records.
    void Start(std::initializer_list<TestRecord> records) {
        // Every call writes the same name, so a second Start in one test puts its records in place
        // of the earlier ones.
        state_.TestPath = dir_.WriteTest("test.tst", records);
        StartTest(state_, windows_);
    }
    void Press(const AnswerSelection& selection) { AdvanceTest(state_, windows_, selection); }

    TempDir dir_;
    TestState state_;
    FakeWindows windows_;
};

TEST_F(TestRunTest, StartShowsTheFirstQuestionUnderTheTitle) {
    Start({Header("Тест", 2), Question("Первый?", {"Да", "Нет"}, {1, 0}, 2), Question("Второй?", {}, {})});
    EXPECT_EQ(windows_.caption, "Тест");
    // The order matters as well as the set: the question is filled in before its window is shown,
    // and the chooser closes last.
    EXPECT_EQ(windows_.calls, (std::vector<std::string>{"caption", "present", "showQuestion", "closeChooser"}));
    EXPECT_EQ(windows_.presented.back().MainText, "Первый?");
    EXPECT_EQ(state_.QuestionCount, 2);
    EXPECT_EQ(state_.QuestionNo, 1);
    EXPECT_EQ(state_.Score, 0);
    // The run keeps its own path beside the chosen one, which is what lets another file be chosen
    // while a test is running.
    EXPECT_EQ(state_.RunPath, state_.TestPath);
}

TEST_F(TestRunTest, ATestInMemoryRunsAsItsFileWouldWithoutTouchingAFile) {
    const std::string bytes = testing::RecordsBytes(
        {Header("В памяти", 1), Question("Q1", {"a", "b"}, {2, 5}), Band(0, 3, "мало"), Band(3, 9, "много")});
    // The path names a file that was not written, so everything shown below has to come from the
    // bytes.
    state_.TestPath = Utf8PathIn(dir_.path(), "нет такого.tst");
    StartTest(state_, windows_, bytes);
    EXPECT_EQ(windows_.caption, "В памяти");
    EXPECT_EQ(windows_.presented.back().MainText, "Q1");
    Press(Pick(2));
    // Answer 2 gives 5 points, outside 0 to 3 and inside 3 to 9. The three trailing blanks are the
    // joints to the band's three empty pieces.
    EXPECT_EQ(windows_.resultText, "много   ");
    EXPECT_FALSE(fs::exists(PathFromUtf8(state_.TestPath)));

    // A later start from a file runs the file, not the bytes.
    Start({Header("Файл", 1), Question("F1", {"a", "b"}, {0, 0})});
    EXPECT_FALSE(state_.RunBytes.has_value());
    EXPECT_EQ(windows_.caption, "Файл");
}

TEST_F(TestRunTest, AWholeRoadScoresAndFindsTheBand) {
    // Header is record 1, the questions are records 2 and 3, the bands 4 and 5. Answer 3 gives 3
    // points and then answer 1 gives 10; the sum 13 misses 0 to 8 and falls in 8 to 100.
    Start({Header("T", 2), Question("Q1", {"a", "b", "c", "d"}, {1, 2, 3, 4}), Question("Q2", {"a", "b"}, {10, -5}, 2),
           Band(0, 8, "low"), Band(8, 100, "high")});
    Press(Pick(3));
    EXPECT_EQ(windows_.presented.back().MainText, "Q2");
    // Dropping the calls made so far leaves only those of the finishing press for the exact
    // comparison below.
    windows_.calls.clear();
    Press(Pick(1));
    EXPECT_EQ(state_.Score, 13);
    EXPECT_EQ(windows_.resultText, "high   ");
    EXPECT_EQ(windows_.calls, (std::vector<std::string>{"result", "showResults", "closeQuestion"}));
    EXPECT_EQ(state_.QuestionNo, 5);  // moved on once for each result record scanned
}

// The scan goes on past a band that holds the score, so the current record ends up as a later one
// that does not match. The result text must therefore come from the band that held, not from
// CurrentRecord after the scan.
TEST_F(TestRunTest, AfterTheScanTheCurrentRecordIsTheLastOneRead) {
    TestRecord last = Band(50, 60, "последний");
    last.MainText = "не показан";
    last.Answer4 = "четвёртый";
    Start({Header("T", 1), Question("Q", {"a"}, {5}), Band(0, 10, "held"), last});
    Press(Pick(1));
    EXPECT_EQ(state_.CurrentRecord, last);
    EXPECT_EQ(windows_.resultText, "held   ");
}

// A single blank goes between neighbouring pieces whatever they contain. The empty second piece
// leaves two blanks after "one", and the third piece's own trailing blank plus the joint makes two
// before "four".
TEST_F(TestRunTest, ResultTextJoinsTheFourPiecesWithBlanks) {
    EXPECT_EQ(ResultText(testing::BandOfPieces(0, 1, {" one", "", "three ", "four"})), " one  three  four");
}

// One row of the band rule: the bands in the file, the points scored, and which band, if any, must
// supply the result.
struct BandCase {
    // Also becomes the test's name in the suite, so it must be unique and hold no blanks or
    // punctuation.
    const char* name;
    std::vector<TestRecord> bands;
    std::int16_t points;                // of the one answer chosen
    std::optional<std::string> result;  // nothing: the text is not set
    std::optional<long long> record;    // the result record that gave it; the bands start at record 3
    // GoogleTest finds this by argument lookup and prints the case's name in place of a dump of
    // its bytes.
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }
};

class BandRuleTest : public ::testing::TestWithParam<BandCase> {};

// The file has one question with one answer, so after the single press the score is exactly the
// case's points. The header and question take records 1 and 2, which puts the first band at record
// 3.
TEST_P(BandRuleTest, PicksTheLastBandHoldingTheScore) {
    TempDir dir;
    std::vector<TestRecord> records = {Header("T", 1), Question("Q", {"a"}, {GetParam().points}, 2)};
    records.insert(records.end(), GetParam().bands.begin(), GetParam().bands.end());
    TestState state;
    state.TestPath = dir.WriteTest("t.tst", records);
    FakeWindows windows;
    StartTest(state, windows);
    AdvanceTest(state, windows, Pick(1));
    // Both sides are optionals, so an empty expectation passes only if SetResultText was not
    // called at all.
    EXPECT_EQ(windows.resultText, GetParam().result);
    EXPECT_EQ(state.ResultRecord, GetParam().record);
    // Checked for every case, matching or not: the results window opens and the question window
    // closes even when there is no text to show.
    EXPECT_EQ(LastTwo(windows.calls), (std::vector<std::string>{"showResults", "closeQuestion"}));
}

// A band holds a score from its low bound up to but not including its high one, so 5 is in 5 to 10
// but not in 0 to 5, and 5 to 5 holds nothing. Among several that hold, the last wins: with 0 to
// 10, 3 to 7 and 8 to 9, a score of 5 fits records 3 and 4, and record 4 gives the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandRuleTest,
    ::testing::Values(
        BandCase{"ScoreAtLowIsInside", {Band(5, 10, "in")}, 5, "in   ", 3},
        BandCase{"ScoreAtHighIsOutside", {Band(0, 5, "in")}, 5, std::nullopt, std::nullopt},
        BandCase{"EmptyBandNeverMatches", {Band(5, 5, "x"), Band(6, 5, "y")}, 5, std::nullopt, std::nullopt},
        BandCase{"LastOverlappingBandWins",
                 {Band(0, 10, "first"), Band(3, 7, "second"), Band(8, 9, "other")},
                 5,
                 "second   ",
                 4},
        BandCase{"NegativeScore", {Band(-10, 0, "minus"), Band(0, 10, "plus")}, -3, "minus   ", 3},
        BandCase{"ExtremeBands", {Band(-32768, 32767, "all")}, -32768, "all   ", 3},
        BandCase{"NoResultRecords", {}, 0, std::nullopt, std::nullopt},
        BandCase{"HeldBandOutlivesTheRecordsAfterIt",
                 {Band(0, 10, "held"), Band(20, 30, "a"), Band(20, 30, "b"), Band(20, 30, "c")},
                 5,
                 "held   ",
                 3},
        BandCase{"EveryOtherBandHolds",
                 {Band(0, 9, "1"), Band(9, 10, "2"), Band(0, 9, "3"), Band(9, 10, "4")},
                 5,
                 "3   ",
                 5},
        BandCase{"CyrillicPieces", {Band(0, 10, "Итог: «хорошо»")}, 5, "Итог: «хорошо»   ", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestRunTest, NoSelectionAddsNothingAndMovesOn) {
    Start({Header("T", 2), Question("Q1", {"a"}, {7}), Question("Q2", {"a"}, {7})});
    Press(kNone);
    EXPECT_EQ(state_.Score, 0);
    EXPECT_EQ(state_.QuestionNo, 2);
    EXPECT_EQ(windows_.presented.back().MainText, "Q2");
}

TEST_F(TestRunTest, NegativePointsLowerTheScore) {
    Start({Header("T", 2), Question("Q1", {"a", "b"}, {0, -4}), Question("Q2", {"a"}, {1})});
    Press(Pick(2));
    EXPECT_EQ(state_.Score, -4);
}

// A selection may flag several answers and their points are summed: 1 + 100 + 1000 = 1101, with
// the unflagged 10 left out.
TEST_F(TestRunTest, EveryFlaggedPositionCounts) {
    Start({Header("T", 1), Question("Q1", {"a", "b", "c", "d"}, {1, 10, 100, 1000})});
    Press(AnswerSelection{true, false, true, true});
    EXPECT_EQ(state_.Score, 1101);
}

// The parameter is the question count written in the header, here zero or below.
class NonPositiveCountTest : public ::testing::TestWithParam<std::int16_t> {};

// Such a count still shows one question, because the start presents record 2 without regard to it.
// The first press then goes straight to the results, scanning from record 3, where 4 points fall
// in the band 4 to 5.
TEST_P(NonPositiveCountTest, ShowsRecordTwoThenScansFromRecordThree) {
    TempDir dir;
    TestState state;
    state.TestPath =
        dir.WriteTest("t.tst", {Header("T", GetParam()), Question("Q", {"a"}, {4}), Band(4, 5, "from three")});
    FakeWindows windows;
    StartTest(state, windows);
    EXPECT_EQ(windows.presented.back().MainText, "Q");
    AdvanceTest(state, windows, Pick(1));
    // Still the one question from the start: the press must not have presented record 3, a result
    // band, as a question.
    EXPECT_EQ(windows.presented.size(), 1u);
    EXPECT_EQ(windows.resultText, "from three   ");
}

INSTANTIATE_TEST_SUITE_P(Counts, NonPositiveCountTest, ::testing::Values(0, -1, -32768));

// The header promises three questions but the file holds one. Records 3 and 4 lie past the end and
// read as default records, so the run still takes three presses, and the scan that follows finds
// nothing.
TEST_F(TestRunTest, ACountBeyondTheFileReadsEmptyQuestionsAndFindsNoResult) {
    Start({Header("T", 3), Question("Q1", {"a"}, {1})});
    Press(Pick(1));
    EXPECT_EQ(windows_.presented.back(), TestRecord{});
    Press(Pick(1));  // an empty question: its points are zero
    Press(Pick(1));
    EXPECT_EQ(state_.Score, 1);
    EXPECT_FALSE(windows_.resultText);
    EXPECT_EQ(LastTwo(windows_.calls), (std::vector<std::string>{"showResults", "closeQuestion"}));
}

// The score must fit in 16 signed bits: 32767 + 1 has to fail rather than wrap round to -32768.
TEST_F(TestRunTest, AScoreBeyond16BitsIsAnOverflow) {
    Start({Header("T", 2), Question("Q1", {"a"}, {32767}), Question("Q2", {"a"}, {1})});
    Press(Pick(1));
    const std::string message = testing::FailureOf([&] { Press(Pick(1)); });
    EXPECT_NE(message.find("переполнение: сумма баллов"), std::string::npos) << message;
}

TEST_F(TestRunTest, ARecordNumberBeyond16BitsIsAnOverflow) {
    Start({Header("T", 32767), Question("Q1", {"a"}, {1})});
    // Set by hand to reach the limit without the presses. Question n sits in record n + 1, so the
    // record number runs out one question before the question number does.
    state_.QuestionNo = 32766;            // as after 32765 presses
    // Pressing with no answer keeps the score at 0, so a score overflow cannot be what fails here.
    EXPECT_THROW(Press(kNone), Failure);  // question 32767 would be record 32768
    state_.QuestionNo = 32767;
    EXPECT_THROW(Press(kNone), Failure);  // and there is no question 32768
}

// Every failure while a test runs names its file, the overflow's own words first.
struct RunOverflowCase {
    const char* name;
    std::vector<TestRecord> records;
    // Must hold at least one press, because the test takes the last one with back().
    std::vector<int> picks;  // the presses, the last of which fails
    const char* start;       // how the message begins
    friend void PrintTo(const RunOverflowCase& c, std::ostream* os) { *os << c.name; }
};

// TestRunTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RunFailureNamesTheFileTest : public TestRunTest, public ::testing::WithParamInterface<RunOverflowCase> {};

TEST_P(RunFailureNamesTheFileTest, NamesTheTestFile) {
    state_.TestPath = dir_.WriteTest("переполнение.tst", GetParam().records);
    StartTest(state_, windows_);
    const auto& picks = GetParam().picks;
    // Makes every press but the last, outside the capture, so an early failure breaks the test
    // instead of passing for the expected one. Comparing k + 1 avoids subtracting from an unsigned
    // size.
    for (std::size_t k = 0; k + 1 < picks.size(); ++k) Press(Pick(picks[k]));
    const std::string message = testing::FailureOf([&] { Press(Pick(picks.back())); });
    EXPECT_TRUE(message.starts_with(GetParam().start)) << message;
    // The file's name is put at the end, after the overflow's own words, and the sentence still
    // closes with its full stop.
    EXPECT_TRUE(message.ends_with(" при прохождении теста «" + state_.RunPath + "».")) << message;
}

// One case past each end of the 16-bit range: 32767 + 1 = 32768 and -32768 - 1 = -32769.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunFailureNamesTheFileTest,
    ::testing::Values(RunOverflowCase{"ScoreTooHigh",
                                      {Header("T", 2), Question("Q1", {"a"}, {32767}), Question("Q2", {"a"}, {1})},
                                      {1, 1},
                                      "Произошло переполнение: сумма баллов выходит за пределы от -32768 до 32767"},
                      RunOverflowCase{"ScoreTooLow",
                                      {Header("T", 2), Question("Q1", {"a"}, {-32768}), Question("Q2", {"a"}, {-1})},
                                      {1, 1},
                                      "Произошло переполнение: сумма баллов"}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows that fail in their own way: the run still ends in a Failure with text.
class ThrowingWindows : public FakeWindows {
public:
    // Has to be set before a start, since calling an empty std::function throws an exception of
    // its own.
    std::function<void()> fail;
    // The caption is the first thing a start asks of the windows, so the failure comes before any
    // question is presented.
    void SetQuestionCaption(const std::string&) override { fail(); }
};

// Whatever the windows throw must reach the caller as a Failure that names the test file. Running
// out of memory has its own wording; for other exceptions only the presence of the path is
// checked.
TEST_F(TestRunTest, NothingButAFailureLeavesTheRun) {
    state_.TestPath = dir_.WriteTest("t.tst", {Header("T", 1), Question("Q", {"a"}, {1})});
    ThrowingWindows throwing;
    throwing.fail = [] { throw std::bad_alloc(); };
    const Failure failure = testing::CaughtFailure([&] { StartTest(state_, throwing); });
    EXPECT_EQ(std::string(failure.what()), "Не хватает памяти при прохождении теста «" + state_.TestPath + "».");
    EXPECT_EQ(failure.path(), state_.TestPath);
    throwing.fail = [] { throw std::runtime_error("boom"); };
    const std::string message = testing::FailureOf([&] { StartTest(state_, throwing); });
    EXPECT_NE(message.find("«" + state_.TestPath + "»"), std::string::npos) << message;
}

// Whether a failure is about the test file is asked of the failure, never read
// from its message: one about the file is passed on as it is, and any other
// ends naming the file, whatever its message happens to quote.
struct AboutTheFileCase {
    const char* name;
    // A function rather than a ready Failure, because the paths lie in a temporary directory that
    // exists only once the test runs.
    std::function<Failure(const std::string& test, const std::string& other)> make;
    // True if the failure must come out word for word, false if the run must add the test file's
    // name.
    bool passedOn;
    friend void PrintTo(const AboutTheFileCase& c, std::ostream* os) { *os << c.name; }
};

class FailureAboutTheFileTest : public TestRunTest, public ::testing::WithParamInterface<AboutTheFileCase> {};

TEST_P(FailureAboutTheFileTest, IsPassedOnOrNamesTheFile) {
    state_.TestPath = dir_.WriteTest("t.tst", {Header("T", 1), Question("Q", {"a"}, {1})});
    // A second real file, so a failure can be about a path other than that of the running test.
    const std::string other = dir_.WriteTest("other.tst", {});
    const Failure thrown = GetParam().make(state_.TestPath, other);
    ThrowingWindows throwing;
    throwing.fail = [&] { throw thrown; };
    const Failure failure = testing::CaughtFailure([&] { StartTest(state_, throwing); });
    std::string expected = thrown.what();
    // Swaps the closing full stop, a single byte, for the naming phrase, which brings its own
    // stop: "X." becomes "X при прохождении теста «…».".
    if (!GetParam().passedOn)
        expected.replace(expected.size() - 1, 1, " при прохождении теста «" + state_.TestPath + "».");
    EXPECT_EQ(std::string(failure.what()), expected);
    // Holds in every case: a failure that was about another file, or about none, comes out
    // carrying the running test's path.
    EXPECT_EQ(failure.path(), state_.TestPath);
}

// The cases cross two questions: whether the failure's path is the test file, and whether its
// message quotes that file. Only the path may decide, so the two that quote it without being about
// it still get the name added.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureAboutTheFileTest,
    ::testing::Values(
        AboutTheFileCase{"AboutNoFileQuotingIt",
                         [](const std::string& test, const std::string&) { return Failure("Сбой «" + test + "»."); },
                         false},
        AboutTheFileCase{"AboutAnotherFileQuotingIt",
                         [](const std::string& test, const std::string& other) {
                             // The text quotes the test file while the path given is the other
                             // one, so a search of the message would wrongly take it as being
                             // about the test.
                             return Failure("Файл «" + other + "» не похож на «" + test + "».", other);
                         },
                         false},
        AboutTheFileCase{
            "AboutItQuotingIt",
            [](const std::string& test, const std::string&) { return Failure("Сбой «" + test + "».", test); }, true},
        AboutTheFileCase{"AboutItWithoutQuotingIt",
                         [](const std::string& test, const std::string&) { return Failure("Сбой в файле.", test); },
                         true}),
    [](const auto& info) { return std::string(info.param.name); });

// Records are read from the file as the run goes, not all at the start, so removing it midway
// shows. Reads then give default records and no result, and looking for a record must not create
// the file again.
TEST_F(TestRunTest, AVanishedFileEndsTheTestWithoutBeingRecreated) {
    Start({Header("T", 2), Question("Q1", {"a"}, {1}), Question("Q2", {"a"}, {1}), Band(0, 9, "r")});
    // An assertion that stops the test, since the checks below mean nothing while the file is
    // still there.
    ASSERT_TRUE(fs::remove(PathFromUtf8(state_.RunPath)));
    Press(Pick(1));
    EXPECT_EQ(windows_.presented.back(), TestRecord{});
    Press(Pick(1));
    EXPECT_FALSE(windows_.resultText);
    EXPECT_FALSE(fs::exists(PathFromUtf8(state_.RunPath)));
}

TEST_F(TestRunTest, ChoosingAnotherFileDoesNotDisturbTheRunningTest) {
    Start({Header("First", 2), Question("F1", {"a"}, {1}), Question("F2", {"a"}, {2}), Band(3, 4, "first")});
    // Its count, points and texts all differ from the running test's, so one read from the wrong
    // file would change the score or the question shown.
    const std::string other =
        dir_.WriteTest("other.tst", {Header("Other", 5), Question("O1", {"a"}, {100}), Question("O2", {}, {})});
    const std::string running = state_.RunPath;

    EXPECT_EQ(ChooseTestFile(state_, other), "Other");
    EXPECT_EQ(state_.TestPath, other);
    Press(Pick(1));
    EXPECT_EQ(windows_.presented.back().MainText, "F2");
    Press(Pick(1));
    // Points of the first file, 1 + 2 = 3, which falls in its band 3 to 4. An answer read from the
    // other file would have added 100.
    EXPECT_EQ(state_.Score, 3);
    EXPECT_EQ(windows_.resultText, "first   ");
    EXPECT_EQ(state_.RunPath, running);

    StartTest(state_, windows_);  // the next start takes the file chosen last
    EXPECT_EQ(windows_.caption, "Other");
    EXPECT_EQ(state_.QuestionCount, 5);
}

TEST_F(TestRunTest, ChoosingAFileThatCannotBeOpenedFailsAndKeepsThePath) {
    state_.TestPath = "kept";
    // The directory "no" does not exist either, so opening fails and the file could not be created
    // in passing. The path must change only after a choice succeeds.
    EXPECT_THROW(ChooseTestFile(state_, Utf8FromPath(dir_.path() / "no" / "such.tst")), Failure);
    EXPECT_EQ(state_.TestPath, "kept");
}

TEST_F(TestRunTest, StartingOnAnEmptyPathFails) {
    EXPECT_THROW(StartTest(state_, windows_), Failure);
    // The failure has to come before the windows are touched, so a failed start leaves the chooser
    // open and no question shown.
    EXPECT_TRUE(windows_.calls.empty());
}

// The length 4 is passed because the text contains a zero byte, at which a plain C string would
// end. The literal is split because "a" and "b" are hex digits and would otherwise be read into
// the \x00 escape.
TEST_F(TestRunTest, ADamagedQuestionFails) {
    // The first question says its text takes 16 bytes; the file ends after 2 of them.
    state_.TestPath = dir_.Write("bad.tst", testing::RecordBytes(Header("T", 1)) + std::string("\x10\x00"
                                                                                               "ab",
                                                                                               4));
    const std::string message = testing::FailureOf([&] { StartTest(state_, windows_); });
    EXPECT_NE(message.find("файл обрывается внутри поля «MainText» записи 2"), std::string::npos) << message;
}

// A last record cut to its first 40 bytes still counts as a record to scan. What remains is enough
// for the band 2 to 3 to hold the score of 2 and give its text.
TEST_F(TestRunTest, TheScanVisitsACutLastRecord) {
    std::string bytes = testing::RecordBytes(Header("T", 1)) + testing::RecordBytes(Question("Q", {"a"}, {2}));
    bytes += testing::RecordBytes(Band(2, 3, "cut")).substr(0, 40);
    state_.TestPath = dir_.Write("cut.tst", bytes);
    StartTest(state_, windows_);
    Press(Pick(1));
    EXPECT_EQ(windows_.resultText, "cut   ");
}

// The run as a front end drives it: a file chosen, a start, each press.
TEST_F(TestRunTest, TheControllerTellsTheFrontEndWhereTheRunIs) {
    const std::string first =
        dir_.WriteTest("first.tst", {Header("Первый", 2), Question("Q1", {"a", "b"}, {1, 2}),
                                     Question("Q2", {"a", "b"}, {10, 20}), Band(0, 15, "мало"), Band(15, 99, "много")});
    const std::string second = dir_.WriteTest("second.tst", {Header("Второй", 1), Question("R1", {"a"}, {0})});
    // The controller works on the fixture's own state and windows, so the recorded calls can be
    // checked beside what it reports.
    RunController run(state_, windows_);
    EXPECT_FALSE(run.HasChosenFile());

    EXPECT_EQ(run.ChooseFile(first), "Первый");
    EXPECT_TRUE(run.HasChosenFile());
    run.Start();
    EXPECT_EQ(run.QuestionNo(), 1);
    EXPECT_EQ(run.Next(Pick(2)), RunStep::NextQuestion);
    EXPECT_FALSE(run.Finished());
    // The second press answers the last question and also runs the scan, so the result is ready as
    // soon as Finished is returned.
    EXPECT_EQ(run.Next(Pick(2)), RunStep::Finished);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Score(), 22);
    // The score 2 + 20 = 22 lies in 15 to 99. After the header, two questions and the first band,
    // that band is record 5.
    EXPECT_EQ(run.ResultRecord(), 5);
    EXPECT_EQ(windows_.resultText, "много   ");

    // A new start forgets the finished test's result.
    run.ChooseFile(second);
    run.Start();
    EXPECT_FALSE(run.Finished());
    EXPECT_EQ(run.ResultRecord(), std::nullopt);
    EXPECT_EQ(run.Next(kNone), RunStep::Finished);
    EXPECT_EQ(run.ResultRecord(), std::nullopt);  // no result records at all
}

// The editor's trial: a test in memory, named only in failures.
TEST_F(TestRunTest, TheControllerStartsATestThatIsInNoFile) {
    // The records' bytes are joined in file order, header first, giving the same layout that a
    // file would have.
    std::string bytes;
    for (const TestRecord& record : {Header("Черновик", 1), Question("Q1", {"a", "b"}, {2, 5}), Band(0, 9, "итог")}) {
        bytes += testing::RecordBytes(record);
    }
    RunController run(state_, windows_);
    // The name is kept as the test's path although no such file is written; the questions come
    // from the bytes.
    run.StartUnsaved(bytes, "черновик.tst");
    EXPECT_EQ(windows_.caption, "Черновик");
    EXPECT_EQ(run.Next(Pick(1)), RunStep::Finished);
    // Answer 1 gives 2 points, inside 0 to 9. Records count from 1 in memory too, so the band
    // after the header and one question is record 3.
    EXPECT_EQ(run.ResultRecord(), 3);
    EXPECT_EQ(state_.TestPath, "черновик.tst");
}

}  // namespace
}  // namespace quorvel
