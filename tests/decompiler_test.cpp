// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/decompiler.h"

#include "authoring/source_format.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Band;
using testing::BandOfPieces;
using testing::Header;
using testing::Question;

// Checks that test records turned into source text lose nothing. Each round-trip case writes its
// records as a source, parses that source and compares both the records and the file bytes built
// from it with the ones it began with. That holds whatever wording the source uses, so a separate
// test pins the exact text of the short and long forms, and another the record lists that are
// refused.
TestRecord WithFields(TestRecord r, std::string mainText, std::int16_t count, std::int16_t points3,
                      std::int16_t points4) {
    // Just these four fields are replaced; the answers, Points1 and Points2 keep what the given
    // record had.
    r.MainText = std::move(mainText);
    r.Count = count;
    r.Points3 = points3;
    r.Points4 = points4;
    return r;
}

// Gives a header values beyond its title and count, so that a source which leaves them out fails
// the comparison. Answer4 has a blank at each end to catch trimming, and Points4 is the largest
// 16-bit number.
TestRecord HeaderWithUnused() {
    TestRecord r = Header("T", 1);
    r.Answer1 = "скрыто";
    r.Answer4 = " край ";
    r.Points2 = -7;
    r.Points4 = 32767;
    return r;
}

struct RoundTripCase {
    const char* name;
    std::vector<TestRecord> records;
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class DecompilerTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DecompilerTest, BuildingTheSourceGivesTheSameRecordsAndBytes) {
    const auto& records = GetParam().records;
    const auto source = DecompiledSource(records);
    // An assertion, since the source is dereferenced below. The later checks print the source too,
    // as the records alone would not show which line went wrong.
    ASSERT_TRUE(source.has_value()) << source.error();
    const auto parsed = ParseTestSource(*source);
    ASSERT_TRUE(parsed.has_value()) << SourceErrorsText("source", parsed.error()) << "\n" << *source;
    EXPECT_EQ(TestSourceRecords(*parsed), records) << *source;
    // Built from the parsed source again and not from the records compared above, so the way to
    // the file's bytes is checked by itself.
    EXPECT_EQ(TestFileBytes(*parsed), testing::RecordsBytes(records)) << *source;
}

// Its count of 1 makes the next record the question and the records after that results, which the
// cases with bands or further questions rely on.
const TestRecord kHeader = Header("T", 1);
// The count of 2 equals the number of answers, so its source needs no line for how many to show.
const TestRecord kQuestion = Question("Q", {"a", "b"}, {1, 0}, 2);

// The last argument makes each case's name part of the test's name, so names must be unique and
// made of letters, digits or underscores. The text with a zero byte is given its length of 3, or
// it would end after "a".
INSTANTIATE_TEST_SUITE_P(
    Files, DecompilerTest,
    ::testing::Values(
        RoundTripCase{"Plain",
                      {Header("Викторина", 2), kQuestion, Question("Q2", {"a", "b", "c"}, {0, 2, 7}, 3),
                       Band(0, 6, "Мало"), BandOfPieces(6, 20, {"Много", "и", "ещё", "больше баллов"})}},
        RoundTripCase{"CountApartFromAnswers", {kHeader, Question("Q", {"a"}, {5}, 4)}},
        RoundTripCase{"HiddenFourthAnswer", {kHeader, Question("Q", {"a", "b", "", "d"}, {1, 0, 0, 9}, 2)}},
        RoundTripCase{"QuestionWithoutAnswers", {kHeader, Question("Q", {}, {}, 0)}},
        RoundTripCase{"NegativeCount", {kHeader, Question("Q", {"a", "b"}, {1, 2}, -3)}},
        RoundTripCase{"HeaderOnly", {Header("T", 0)}},
        RoundTripCase{"HeaderCountsNone", {Header("T", 0), kQuestion, Band(0, 2, "r")}},
        RoundTripCase{"HeaderCountsMinusOne", {Header("T", -1), kQuestion}},
        RoundTripCase{"HeaderCountsMoreThanTheFileHolds", {Header("T", 5), kQuestion, kQuestion}},
        RoundTripCase{"QuestionsPastTheCountAreResults", {kHeader, kQuestion, kQuestion, Question("Q3", {"a"}, {1})}},
        RoundTripCase{"BandThatNeverHolds", {kHeader, kQuestion, Band(5, 5, "a"), Band(7, 2, "b")}},
        RoundTripCase{"BandLimits",
                      {kHeader, kQuestion, Band(0, -32768, "a"), Band(-32768, 32767, "b"), Band(32767, -32768, "c")}},
        RoundTripCase{"EdgeBlanks", {Header(" T", 1), Question("Q ", {"\ta", " "}, {1, 0}, 2), Band(0, 1, " r ")}},
        RoundTripCase{"EmptyTexts", {Header("", 1), Question("", {"", ""}, {1, 0}, 2), Band(0, 1, "")}},
        RoundTripCase{"LineBreaksInTexts",
                      {Header("a\r\nb", 1), Question("Q\r\n", {"a\nb", "\r"}, {1, 0}, 2),
                       BandOfPieces(0, 1, {"a", "b", "c", "d\r\ne f"})}},
        RoundTripCase{"ControlCharacters",
                      {Header("\x01\x1F\x7F", 1), Question("Q\xC2\x98", {"\x0B"}, {1}, 2),
                       Band(0, 1, std::string("a\0b", 3))}},
        RoundTripCase{"QuotesAndBackslashes",
                      {Header("\"T\"", 1), Question("\\n", {"\" a\\"}, {1}, 2),
                       BandOfPieces(0, 1, {"\"", "", "\\", "\\x41"})}},
        RoundTripCase{"BlanksInsidePieces",
                      {kHeader, kQuestion, BandOfPieces(0, 1, {"a b", "c", "", "d"}),
                       BandOfPieces(1, 2, {"", "", "", ""}), BandOfPieces(2, 3, {" ", "", "", " "}),
                       BandOfPieces(3, 4, {"a", "b", "c", "d  "})}},
        RoundTripCase{"UnusedFields",
                      {HeaderWithUnused(), kQuestion, WithFields(Band(0, 3, "r"), "главный текст", 4, -1, 2),
                       WithFields(Band(0, 3, "r"), " ", -5, 0, 0)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecompiledSource, UsesTheShortFormsWhereTheySayItAll) {
    // A band's upper limit is outside it, while the ".." form includes both ends: Band(0, 6) is
    // written 0..5 and Band(7, 9) is 7..8. Band(6, 6) holds no number, so it keeps the half-open
    // form [6, 6).
    const auto source = DecompiledSource({Header("Викторина", 2), Question("Q1", {"a", "b"}, {1, 0}, 2),
                                          Question("Q2", {"a"}, {-3}, 4), Band(0, 6, "Мало"), Band(6, 6, "Никогда"),
                                          BandOfPieces(7, 9, {"", "с", "краю", ""}), Band(9, 10, " ")});
    ASSERT_TRUE(source.has_value());
    // Q1 shows as many answers as it has and gets no count line; Q2 has one answer and a count of
    // 4, so it does. Texts that begin with a blank are quoted, and a lone blank is written as its
    // four pieces.
    EXPECT_EQ(*source, "Тест: Викторина\n"
                       "\n"
                       "Вопрос: Q1\n(1) a\n(0) b\n"
                       "\n"
                       "Вопрос: Q2\n(-3) a\nОтветов показать: 4\n"
                       "\n"
                       "Результат 0..5: Мало\n"
                       "Результат [6, 6): Никогда\n"
                       "Результат 7..8 = \" с краю\"\n"
                       "Результат 9..9 = \" \" \"\" \"\" \"\"\n");
}

TEST(DecompiledSource, RefusesWhatNoSourceDescribes) {
    // Without records there is not even a header to describe.
    EXPECT_FALSE(DecompiledSource({}).has_value());
    // One record more than the 32767 that a test file may hold.
    EXPECT_FALSE(DecompiledSource(std::vector<TestRecord>(32768, kHeader)).has_value());
}

}  // namespace
}  // namespace quorvel
