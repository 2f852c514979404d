// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/gift_export.h"

#include "authoring/question_bank.h"
#include "engine/run.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::Band;
using testing::Header;
using testing::Question;

// Checks GIFT export from a single answer mark up to a whole test exported and read back.
// GiftAnswerMark is fed lists of points and its marks compared as text; GiftEscaped and
// GiftBankText are held to exact strings. The round trip then writes records with GiftBankText,
// reads them with ReadBank, turns them into a TestSource with BankTestSource and compares that
// with the records it began from. Texts and answer order must come back exactly, but points only
// in their order, because the bank holds percentages rather than points.
struct MarkCase {
    const char* name;
    std::vector<std::int16_t> points;
    std::vector<std::string> marks;
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class GiftAnswerMarkTest : public ::testing::TestWithParam<MarkCase> {};

// Calls the mark function the way an exporter must: the whole list goes in with each answer, and
// only the first answer with the highest points is named the best one. The list must not be empty,
// since the result of max_element is dereferenced.
TEST_P(GiftAnswerMarkTest, GivesTheMostPointsEqualsAndTheOthersTheirShare) {
    const auto& points = GetParam().points;
    std::vector<std::string> marks;
    bool most = false;
    const std::int16_t highest = *std::max_element(points.begin(), points.end());
    for (const std::int16_t p : points) {
        // For {5, 5, 1} the first 5 is passed true and gives "=", the second is passed false and
        // gives "~%100%", and 1 of 5 gives "~%20%". The flag has to be updated after this call, or
        // no answer would ever get "=".
        marks.push_back(GiftAnswerMark(p, points, p == highest && !most));
        most = most || p == highest;
    }
    EXPECT_EQ(marks, GetParam().marks);
}

// A weight is the answer's points over the largest magnitude in the list, moved to the nearest
// grade. In NearestGrade, 85 goes to 83.33333 (1.67 away) rather than 90 (5 away), and the halfway
// 45 goes up to 50. 99 gives 90 although 100 is nearer: points below the best never earn the full
// weight. In NearestGradeBelow, 135 of 1000 is 13.5 %, closer to 14.28571 than to 12.5. A loss
// keeps its sign however small, so -2 of 1000 is -5 %, while exactly 0 points is a bare "~".
INSTANTIATE_TEST_SUITE_P(
    Points, GiftAnswerMarkTest,
    ::testing::Values(MarkCase{"RightAndWrong", {0, 1}, {"~", "="}}, MarkCase{"Half", {2, 1, 0}, {"=", "~%50%", "~"}},
                      MarkCase{"Thirds", {3, 1, 2}, {"=", "~%33.33333%", "~%66.66667%"}},
                      MarkCase{"Negative", {4, -1, -4}, {"=", "~%-25%", "~%-100%"}},
                      // A loss larger than the best gain sets the scale, so that no weight passes -100.
                      MarkCase{"LargeLoss", {1, -4, 0}, {"=", "~%-100%", "~"}},
                      MarkCase{"TwoBest", {5, 5, 1}, {"=", "~%100%", "~%20%"}},
                      MarkCase{"AllAlike", {0, 0}, {"=", "~%100%"}},
                      MarkCase{"NoneAboveZero", {-1, -2}, {"=", "~%-100%"}},
                      MarkCase{"Sevenths", {7, 1}, {"=", "~%14.28571%"}},
                      // A small share is the smallest grade, never 0; 45 % lies halfway between 40 and 50.
                      MarkCase{"Extremes", {32767, 1, -32768}, {"=", "~%5%", "~%-100%"}},
                      MarkCase{"NearestGrade", {100, 99, 85, 45}, {"=", "~%90%", "~%83.33333%", "~%50%"}},
                      MarkCase{"NearestGradeBelow", {1000, 135, 13, 124}, {"=", "~%14.28571%", "~%5%", "~%12.5%"}},
                      MarkCase{"NegativeGrades", {10, -9, -1, -3}, {"=", "~%-90%", "~%-10%", "~%-30%"}},
                      MarkCase{"NegativeNeverZero", {1000, -2, -111, 0}, {"=", "~%-5%", "~%-11.11111%", "~"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The backslash is escaped too, or the reader could not tell a typed one from an escape. CR LF, LF
// and a lone CR each become one written \n, so the kind of line break is lost in the bank.
TEST(GiftEscaped, EscapesWhatGiftReadsAndWritesLineBreaksAsN) {
    EXPECT_EQ(GiftEscaped("a~b=c#d{e}f:g\\h"), "a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h");
    EXPECT_EQ(GiftEscaped("раз\r\nдва\nтри\rчетыре"), "раз\\nдва\\nтри\\nчетыре");
}

TEST(GiftBankText, WritesABlockAQuestionAndTheResultsAsComments) {
    // Bands exclude their upper end, so Band(0, 2) is written as 0..1 and Band(2, 4) as 2..3. The
    // hidden answers' 7 points must stay out of the scale as well as out of the text: if they
    // counted, the 1 point of "4" would not be the highest and would lose its "=".
    const std::vector<TestRecord> records = {
        Header("Планеты", 2),
        Question("Ближе всех к Солнцу?", {"Меркурий", "Венера", "Земля"}, {2, 1, 0}, 3),
        // Count 2 shows two answers; the others are not the pupil's to see.
        Question("2 + 2 = {?}", {"4", "5", "скрыт", "скрыт"}, {1, 0, 7, 7}, 2),
        Band(0, 2, "Мало"),
        Band(2, 4, "Много"),
    };
    EXPECT_EQ(GiftBankText(records),
              "// Планеты\n"
              "//\n"
              "// Результаты теста; в Moodle их нет, а quorvel-tst import --results берёт их из таких строк:\n"
              "// Результат 0..1: Мало\n"
              "// Результат 2..3: Много\n"
              "\n"
              "Ближе всех к Солнцу? {\n"
              "\t=Меркурий\n"
              "\t~%50%Венера\n"
              "\t~Земля\n"
              "}\n"
              "\n"
              "2 + 2 \\= \\{?\\} {\n"
              "\t=4\n"
              "\t~5\n"
              "}\n");
}

// A test exported and imported again: the same questions, the same answers
// in the same order, and their points in the same order.
struct RoundTripCase {
    const char* name;
    // Only the questions; the test itself puts a header before them and a result band after them.
    std::vector<TestRecord> questions;
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class GiftRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Gives -1, 0 or 1. Differences of 16-bit points are taken as int, so even 32767 - (-32768) =
// 65535 does not overflow.
int Sign(int x) { return (x > 0) - (x < 0); }

// The weight written for each shown answer of `question`, "=" as 100.
std::vector<std::string> Weights(const TestRecord& question) {
    // Hidden answers are left out here as in the export, since their points would change the scale
    // of the shown ones.
    std::vector<std::int16_t> points;
    for (int position = 1; position <= ShownAnswerCount(question.Count); ++position)
        points.push_back(PointsAt(question, position));
    std::vector<std::string> weights;
    for (const std::int16_t p : points) {
        // Passing false gives tied best answers the same text: for {7, 7} both are "~%100%", where
        // the bank itself has one "=" and one "~%100%". The caller compares these strings for
        // equality only, so they need not be turned into numbers.
        const std::string mark = GiftAnswerMark(p, points, false);
        weights.push_back(mark == "=" ? "~%100%" : mark);
    }
    return weights;
}

TEST_P(GiftRoundTripTest, GivesBackTheQuestionsAnswersAndOrderOfPoints) {
    std::vector<TestRecord> records = {Header("T", static_cast<std::int16_t>(GetParam().questions.size()))};
    records.insert(records.end(), GetParam().questions.begin(), GetParam().questions.end());
    records.push_back(Band(0, 100, "r"));
    const std::string bank = GiftBankText(records);
    const auto read = ReadBank(bank, BankFormat::Gift);
    // An ASSERT leaves the test at once, so `read` is dereferenced below only when it holds a
    // bank.
    ASSERT_TRUE(read.has_value()) << SourceErrorsText("bank", read.error());
    ASSERT_TRUE(read->skipped.empty()) << SourceErrorsText("bank", read->skipped) << "\n" << bank;
    // Nothing but the marks that keep a text from being read as a mark.
    EXPECT_EQ(read->dropped, (BankDropped{0, 0, read->dropped.formats, 0}));
    SourceErrors skipped;
    // Questions that cannot be taken over are reported in `skipped`. It must stay empty, and the
    // counts must agree, before question k of the source can be compared with question k of the
    // case.
    const TestSource source = BankTestSource("T", read->questions, std::nullopt, skipped);
    ASSERT_TRUE(skipped.empty()) << SourceErrorsText("bank", skipped);
    ASSERT_EQ(source.questions.size(), GetParam().questions.size()) << bank;
    for (std::size_t k = 0; k < source.questions.size(); ++k) {
        const TestRecord& given = GetParam().questions[k];
        const SourceQuestion& back = source.questions[k];
        EXPECT_EQ(back.text, given.MainText) << bank;
        const int shown = ShownAnswerCount(given.Count);
        const std::vector<std::string> weights = Weights(given);
        ASSERT_EQ(back.answers.size(), static_cast<std::size_t>(shown)) << bank;
        for (int i = 0; i < shown; ++i) {
            // AnswerAt and PointsAt count positions from 1, the vectors from 0.
            EXPECT_EQ(back.answers[i].text, AnswerAt(given, i + 1)) << bank;
            for (int j = 0; j < shown; ++j) {
                // Points apart stay apart unless the grades took them to the same weight.
                const int order = weights[i] == weights[j] ? 0 : Sign(PointsAt(given, i + 1) - PointsAt(given, j + 1));
                // Compares signs because the points may come back on another scale: {3, 1, 2, -3}
                // is written as 100, 33.33333, 66.66667 and -100 %, which keeps the order but not
                // the numbers.
                EXPECT_EQ(Sign(back.answers[i].points - back.answers[j].points), order)
                    << "answers " << i + 1 << " and " << j + 1 << " of question " << k + 1 << "\n"
                    << bank;
            }
        }
    }
}

// Texts must come back byte for byte, so LineBreaks uses \r\n, the form the reader returns. In
// Grades, 1 point beside 32767 must still come back above 0 points, which holds because the
// smallest share is written as 5 % and not rounded to nothing. HiddenAnswersLeftOut shows one
// answer of four, so only "a" may return.
INSTANTIATE_TEST_SUITE_P(
    Tests, GiftRoundTripTest,
    ::testing::Values(
        RoundTripCase{"RightAndWrong",
                      {Question("Столица?", {"Москва", "Киев"}, {1, 0}, 2),
                       Question("Планета?", {"Луна", "Марс", "Солнце", "Веста"}, {0, 1, 0, 0})}},
        RoundTripCase{"ScaledPoints",
                      {Question("Q1", {"a", "b", "c", "d"}, {3, 1, 2, -3}),
                       Question("Q2", {"a", "b", "c"}, {-2, 5, 0}, 3), Question("Q3", {"a", "b"}, {7, 7}, 2)}},
        RoundTripCase{"NothingAboveZero", {Question("Q", {"a", "b", "c"}, {-1, -3, -2}, 3)}},
        RoundTripCase{"GiftCharacters",
                      {Question("Что даёт 1 + 1 = {?}: ~ # \\ ?", {"{2}", "a=b", "#1", "c:d~e"}, {1, 0, 0, 0})}},
        RoundTripCase{"LineBreaks", {Question("Первая строка\r\nвторая", {"да\r\nнет", "нет"}, {1, 0}, 2)}},
        RoundTripCase{"TextsThatLookLikeMarks",
                      {Question("// не комментарий", {"[html]<b>", "$CATEGORY: нет"}, {1, 0}, 2),
                       Question("[html]<i>текст</i>", {"::a::", "б"}, {0, 1}, 2),
                       Question("$CATEGORY: вопрос", {"а", "б"}, {0, 1}, 2)}},
        RoundTripCase{"Grades",
                      {Question("Q1", {"a", "b", "c", "d"}, {1000, 135, 13, 124}),
                       Question("Q2", {"a", "b", "c", "d"}, {10, -9, -1, -3}),
                       Question("Q3", {"a", "b", "c", "d"}, {32767, 1, -32768, 0}),
                       Question("Q4", {"a", "b", "c", "d"}, {6, 5, 1, -6})}},
        // 99 and 98 of 100 points both become 90 %, and come back alike.
        RoundTripCase{"MergedByTheGrades", {Question("Q", {"a", "b", "c", "d"}, {100, 99, 98, 0})}},
        RoundTripCase{"HiddenAnswersLeftOut", {Question("Q", {"a", "b", "c", "d"}, {0, 1, 5, 5}, 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
