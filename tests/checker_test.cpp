// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/checker.h"

#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quorvel {
namespace {

using testing::Band;
using testing::Header;
using testing::Question;
using testing::RecordBytes;
using testing::TempDir;

// A finding as the tests compare it: kind, record, and the scores of an uncovered range.
using Seen = std::tuple<FindingKind, long long, int, int>;

// Tests CheckTestFile on files put together record by record in a temporary folder. Each report is
// compared by its lowest and highest reachable score and by its findings, reduced here to kind,
// record and score range, so that the wording can be tested apart. The order of the findings
// counts too. Records are numbered from 1, the header being record 1 and the first question record
// 2; a finding about the file as a whole has record 0.
std::vector<Seen> Kinds(const CheckReport& report) {
    std::vector<Seen> seen;
    for (const auto& f : report.findings) seen.emplace_back(f.kind, f.record, f.low, f.high);
    return seen;
}

// The TestFile lives only until the check returns, so the tests read the report after its file
// object is gone.
CheckReport Check(const std::string& path) { return CheckTestFile(TestFile(path)); }

// One file and the report it must give. Scores of nullopt mean that the check ended without
// working out any, which is different from a reachable score of 0.
struct CheckCase {
    const char* name;
    std::vector<TestRecord> records;
    std::optional<int> lowest;
    std::optional<int> highest;
    // In the order they are reported. The last two numbers are 0 except for UncoveredScores, where
    // they are the first and last score of the range, both included.
    std::vector<Seen> findings;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, FindsWhatKeepsTheTestFromWorking) {
    TempDir dir;
    const CheckReport report = Check(dir.WriteTest("t.tst", GetParam().records));
    EXPECT_EQ(report.lowest, GetParam().lowest);
    EXPECT_EQ(report.highest, GetParam().highest);
    EXPECT_EQ(Kinds(report), GetParam().findings);
    for (const auto& f : report.findings) {
        EXPECT_FALSE(f.text.empty());
        // A finding has to fit on one line.
        EXPECT_EQ(f.text.find('\n'), std::string::npos) << f.text;
    }
}

// Left unworded, the findings about single bands are the same findings with no text; the others keep theirs.
TEST_P(CheckTest, BandsLeftUnwordedAreTheSameFindings) {
    TempDir dir;
    const TestFile file(dir.WriteTest("t.tst", GetParam().records));
    const CheckReport worded = CheckTestFile(file);
    // The same file is checked twice, so the two reports may differ only in their texts.
    const CheckReport left = CheckTestFile(file, BandTexts::Left);
    EXPECT_EQ(Kinds(left), Kinds(worded));
    ASSERT_EQ(left.findings.size(), worded.findings.size());
    for (std::size_t i = 0; i < left.findings.size(); ++i) {
        const Finding& f = left.findings[i];
        // The three kinds that concern a single band, whose text is left empty; a finding of
        // another kind must have the same text in both reports.
        const bool band = f.kind == FindingKind::EmptyBand || f.kind == FindingKind::UnreachableBand ||
                          f.kind == FindingKind::HiddenBand;
        EXPECT_EQ(f.text, band ? std::string() : worded.findings[i].text);
        // This field is filled in even where the text is left out.
        EXPECT_EQ(f.other, worded.findings[i].other);
    }
}

using K = FindingKind;

// Two questions that reach the scores 0, 1, 2, 3, 5, 6, 7, 8 and 12.
const TestRecord kQ1 = Question("Q1", {"a", "b"}, {1, 5}, 2);
// After the answers come their points and then how many answers are shown. With the choices a and
// c in the two questions the score is 1 + 7 = 8; the highest is 5 + 7 = 12.
const TestRecord kQ2 = Question("Q2", {"a", "b", "c"}, {0, 2, 7}, 3);

// A band's upper bound is not part of it: Band(0, 6) takes 0 to 5, Band(5, 5) nothing, and no band
// can take 32767. The lowest score is often 0 because questions may be left unanswered from the
// start. An uncovered range runs on over scores out of reach, so 8..12 is one finding although 9
// to 11 cannot occur. In "ScoreOverflow" 32000 + 700 fits in 16 bits and 32000 + 800 does not, so
// record 3 is reported and 32700 stays the highest. With 32767 questions the last would be record
// 32768.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckTest,
    ::testing::Values(
        CheckCase{"Clean", {Header("T", 2), kQ1, kQ2, Band(0, 6, "low"), Band(6, 13, "high")}, 0, 12, {}},
        // Only the shown answers count: two for a Count below 3, three for 3, four from 4 on.
        CheckCase{"HiddenAnswersDoNotCount",
                  {Header("T", 3), Question("Q", {"a", "b", "c", "d"}, {1, 2, 100, 100}, 0),
                   Question("Q", {"a", "b", "c", "d"}, {1, 2, 100, 100}, 2),
                   Question("Q", {"a", "b", "c", "d"}, {1, 2, 10, 100}, 3), Band(0, 15, "x")},
                  0,
                  14,
                  {}},
        // A choice carries over to the next question, also to an answer it hides,
        // and scores that answer's points again: 1 + 104.
        CheckCase{"AHiddenChoiceStillCounts",
                  {Header("T", 2), Question("Q", {"a", "b", "c", "d"}, {0, 0, 0, 1}, 4),
                   Question("Q", {"a", "b", "c", "d"}, {0, 0, 0, 104}, 2), Band(0, 2, "low"), Band(105, 106, "hidden")},
                  0,
                  105,
                  {}},
        CheckCase{"AHiddenChoiceCanOverflow",
                  {Header("T", 2), Question("Q", {"a", "b", "c", "d"}, {0, 0, 0, 1}, 4),
                   Question("Q", {"a", "b"}, {0, 0, 0, 32767}, 2), Band(0, 2, "x")},
                  0,
                  1,
                  {{K::ScoreOverflow, 3, 0, 0}}},
        CheckCase{"CountAboveFourShowsFour",
                  {Header("T", 1), Question("Q", {"a", "b", "c", "d"}, {1, 2, 3, 9}, 12), Band(0, 10, "x")},
                  0,
                  9,
                  {}},
        CheckCase{"NegativePoints",
                  {Header("T", 2), Question("Q", {"a", "b"}, {-3, 2}, 2), Question("Q", {"a", "b"}, {-4, 1}, 2),
                   Band(-7, 4, "x")},
                  -7,
                  3,
                  {}},
        CheckCase{"BandThatNeverMatches",
                  {Header("T", 2), kQ1, kQ2, Band(0, 13, "all"), Band(5, 5, "equal"), Band(9, 2, "upside down")},
                  0,
                  12,
                  {{K::EmptyBand, 5, 0, 0}, {K::EmptyBand, 6, 0, 0}}},
        CheckCase{"BandOutOfReach",
                  {Header("T", 2), kQ1, kQ2, Band(0, 13, "all"), Band(13, 100, "above"), Band(4, 5, "in a hole")},
                  0,
                  12,
                  {{K::UnreachableBand, 5, 0, 0}, {K::UnreachableBand, 6, 0, 0}}},
        CheckCase{"UncoveredRanges",
                  {Header("T", 2), kQ1, kQ2, Band(0, 3, "a"), Band(4, 5, "unreachable 4"), Band(6, 8, "b")},
                  0,
                  12,
                  {{K::UnreachableBand, 5, 0, 0},
                   {K::UncoveredScores, 0, 3, 3},
                   {K::UncoveredScores, 0, 5, 5},
                   {K::UncoveredScores, 0, 8, 12}}},
        CheckCase{"NoBandsAtAll", {Header("T", 2), kQ1, kQ2}, 0, 12, {{K::UncoveredScores, 0, 0, 12}}},
        CheckCase{"TheTopScoreCannotBeCovered",
                  {Header("T", 1), Question("Q", {"a", "b"}, {32767, 1}, 2), Band(-32768, 32767, "all but the top")},
                  0,
                  32767,
                  {{K::UncoveredScores, 0, 32767, 32767}}},
        // A later band wins where bands overlap; an earlier one still shows where it does not.
        CheckCase{"OverlapThatLeavesTheEarlierBandSomeScores",
                  {Header("T", 2), kQ1, kQ2, Band(0, 13, "all"), Band(0, 6, "low")},
                  0,
                  12,
                  {}},
        CheckCase{"LaterBandTakesAllReachableScores",
                  {Header("T", 1), Question("Q", {"a", "b"}, {5, 5}, 2), Band(-10, 10, "wide"), Band(0, 6, "narrow"),
                   Band(-10, 10, "wide")},
                  0,
                  5,
                  {{K::HiddenBand, 3, 0, 0}, {K::HiddenBand, 4, 0, 0}}},
        CheckCase{"LaterBandsTogetherTakeAllReachableScores",
                  {Header("T", 2), kQ1, kQ2, Band(0, 13, "all"), Band(0, 6, "low"), Band(6, 13, "high")},
                  0,
                  12,
                  {{K::HiddenBand, 4, 0, 0}}},
        CheckCase{"ScoreOverflow",
                  {Header("T", 3), Question("Q", {"a", "b"}, {32000, 0}, 2), Question("Q", {"a", "b"}, {700, 800}, 2),
                   Question("Q", {"a", "b"}, {-32768, 0}, 2), Band(-32768, 32767, "x")},
                  -32768,
                  32700,
                  {{K::ScoreOverflow, 3, 0, 0}}},
        CheckCase{"ScoreUnderflow",
                  {Header("T", 2), Question("Q", {"a", "b"}, {-32768, 0}, 2), Question("Q", {"a", "b"}, {1, -1}, 2),
                   Band(-32768, 2, "x")},
                  // once answer a is chosen, question 2 must add 1 or -1: -32768 itself is out of reach
                  -32767,
                  1,
                  {{K::ScoreOverflow, 3, 0, 0}}},
        // StartTest shows record 2 whatever the header says.
        CheckCase{"HeaderCountZero",
                  {Header("T", 0), Question("Q", {"a", "b"}, {4, 0}, 2), Band(0, 5, "x")},
                  0,
                  4,
                  {{K::QuestionCount, 1, 0, 0}}},
        CheckCase{"HeaderCountNegative",
                  {Header("T", -3), Question("Q", {"a", "b"}, {4, 0}, 2), Band(0, 5, "x")},
                  0,
                  4,
                  {{K::QuestionCount, 1, 0, 0}}},
        CheckCase{"HeaderCountBeyondTheFile",
                  {Header("T", 5), kQ1},
                  0,
                  5,
                  {{K::QuestionCount, 1, 0, 0}, {K::UncoveredScores, 0, 0, 5}}},
        CheckCase{"QuestionNumberBeyond16Bits",
                  {Header("T", 32767), kQ1},
                  std::nullopt,
                  std::nullopt,
                  {{K::RecordNumberOverflow, 1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckTestFile, NamesTheBandThatHidesAnother) {
    TempDir dir;
    // The reachable scores 0 and 5 both lie in the later band, record 4, so the wide one never
    // shows. The text gives the hidden band's range with its last score included: -10..9 for
    // Band(-10, 10).
    const auto one = Check(dir.WriteTest("one.tst", {Header("T", 1), Question("Q", {"a", "b"}, {5, 5}, 2),
                                                     Band(-10, 10, "wide"), Band(0, 6, "x")}));
    ASSERT_EQ(one.findings.size(), 1u);
    EXPECT_NE(one.findings[0].text.find("для баллов -10..9"), std::string::npos) << one.findings[0].text;
    EXPECT_NE(one.findings[0].text.find("в записи 4."), std::string::npos) << one.findings[0].text;

    // Here it takes two bands to hide the first, 0 to 5 going to one and 6 to 12 to the other, so
    // the text speaks of later results in the plural instead of naming one record.
    const auto many = Check(dir.WriteTest("many.tst", {Header("T", 2), kQ1, kQ2, Band(0, 13, "all"), Band(0, 6, "low"),
                                                       Band(6, 13, "high")}));
    ASSERT_EQ(many.findings.size(), 1u);
    EXPECT_NE(many.findings[0].text.find("более поздние результаты"), std::string::npos) << many.findings[0].text;
}

TEST(CheckTestFile, ReportsEveryDamagedRecordAndGoesOn) {
    TempDir dir;
    // A whole record in size, so the records after it keep their places. Its first two bytes are a
    // length, low byte first: 0x0384 is 900.
    std::string damaged(kRecordSize, '\0');
    damaged[0] = '\x84';  // a MainText of 900 bytes
    damaged[1] = '\x03';
    // Record 2 is the damaged first question, 3 is kQ2, 4 a band, 5 damaged again, 6 a band, and 7
    // a tail of two bytes, too short for a record.
    const std::string bytes = RecordBytes(Header("T", 2)) + damaged + RecordBytes(kQ2) + RecordBytes(Band(0, 8, "x")) +
                              damaged + RecordBytes(Band(7, 8, "y")) + std::string("\x02\x00", 2);
    const CheckReport report = Check(dir.Write("t.tst", bytes));
    EXPECT_EQ(report.lowest, 0);
    // Only kQ2 can be scored, with 0, 2 or 7 points; the damaged question adds nothing.
    EXPECT_EQ(report.highest, 7);
    EXPECT_EQ(Kinds(report), (std::vector<Seen>{{K::DamagedRecord, 2, 0, 0},
                                                {K::DamagedRecord, 5, 0, 0},
                                                {K::DamagedRecord, 7, 0, 0}}));
    EXPECT_NE(report.findings[0].text.find("записи 2"), std::string::npos) << report.findings[0].text;
}

TEST(CheckTestFile, ADamagedHeaderEndsTheCheck) {
    TempDir dir;
    // The literal is split because "\x00ab" would be read as one long hex escape, and the length 4
    // is given because the text contains a zero byte. The record claims 5 bytes of text and has 2.
    const CheckReport report = Check(dir.Write("t.tst", std::string("\x05\x00"
                                                                    "ab",
                                                                    4)));
    EXPECT_FALSE(report.lowest);
    EXPECT_EQ(Kinds(report), (std::vector<Seen>{{K::DamagedRecord, 1, 0, 0}}));
}

TEST(CheckTestFile, AnEmptyFileHasNoTest) {
    TempDir dir;
    const CheckReport report = Check(dir.Write("t.tst", ""));
    EXPECT_FALSE(report.lowest);
    // There is no record to point to, hence the number 0.
    EXPECT_EQ(Kinds(report), (std::vector<Seen>{{K::EmptyFile, 0, 0, 0}}));
}

TEST(CheckTestFile, MoreRecordsThanTheir16BitNumbersReach) {
    TempDir dir;
    std::string bytes = RecordBytes(Header("T", 1)) + RecordBytes(kQ1);
    const std::string band = RecordBytes(Band(0, 6, "x"));
    // 32768 records are one more than a signed 16-bit number can count, 32767 being its largest
    // value.
    bytes.reserve(32768 * kRecordSize);
    while (bytes.size() < 32768u * kRecordSize) bytes += band;
    const CheckReport report = Check(dir.Write("t.tst", bytes));
    EXPECT_FALSE(report.lowest);
    // The only finding: the check ends before it gets to the bands, though thousands of identical
    // ones hide each other.
    EXPECT_EQ(Kinds(report), (std::vector<Seen>{{K::RecordNumberOverflow, 0, 0, 0}}));
}

// Every question with four different answers spreads the scores; a check of
// the largest test the numbers allow stays a matter of a bitset per question.
TEST(CheckTestFile, ReachesAllScoresOfALargeTest) {
    TempDir dir;
    std::vector<TestRecord> records{Header("T", 3000)};
    // The points differ for all four answers. Choosing -7 every time gives 3000 * -7 = -21000, and
    // 10 every time gives 30000; both fit in 16 bits, so no overflow is reported.
    for (int k = 0; k < 3000; ++k) records.push_back(Question("Q", {"a", "b", "c", "d"}, {-7, 3, 10, -1}, 4));
    // Ends at 30001 so that the highest score, 30000, is still covered.
    records.push_back(Band(-21000, 30001, "x"));
    const CheckReport report = Check(dir.WriteTest("t.tst", records));
    EXPECT_EQ(report.lowest, -21000);
    EXPECT_EQ(report.highest, 30000);
    EXPECT_TRUE(report.findings.empty());
}

}  // namespace
}  // namespace quorvel
