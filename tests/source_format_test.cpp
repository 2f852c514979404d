// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/source_format.h"

#include "authoring/source_file.h"
#include "engine/run.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using testing::BandOfPieces;
using testing::Record;

// Checks the way from the Russian text source of a test to the records and bytes of its file, and
// the messages for sources that are refused. ParseTestSource turns text into a TestSource or a
// list of errors with line numbers; TestSourceRecords lays the former out as a header, questions
// and results, and TestFileBytes makes the bytes. Tests of good input go through this helper,
// which reports the errors and hands back an empty source, so a bad text fails the test without
// stopping it. The error tables build on a shared one-line title and two-line question, so their
// expected line numbers count from there. Later tests cover the bounded error list, reading from a
// file, and drafts that keep limit faults apart.
TestSource Parsed(std::string_view text) {
    auto parsed = ParseTestSource(text);
    if (!parsed) {
        // Not an ASSERT, because those need a function that returns void.
        ADD_FAILURE() << SourceErrorsText("source", parsed.error());
        return {};
    }
    return std::move(parsed).value();
}

TEST(ParseTestSource, ReadsTitleQuestionsAnswersAndResults) {
    // Mixes what the reader must put up with: a byte order mark, comments, blank lines, both line
    // ends in one text, blanks round keywords and numbers, and a last line without an end.
    const TestSource source = Parsed("\xEF\xBB\xBF# Комментарий\r\n"
                                     "Тест: Проверка (для себя)\r\n"
                                     "\r\n"
                                     "  Вопрос : Первый вопрос?  \r\n"
                                     "\t(1) Да, конечно\r\n"
                                     "  ( -2 )Нет (совсем)\r\n"
                                     "Вопрос:\n"
                                     "(+3)\n"
                                     "    # комментарий между ответами\n"
                                     "(0) Тест: не название, а ответ\n"
                                     "(-32768) меньше некуда\n"
                                     "(32767) больше некуда\n"
                                     "Результат -5..-1: Мало\n"
                                     "Результат 0 .. 32766 :Много: очень\n"
                                     "Результат 3..3:");
    EXPECT_EQ(
        source,
        (TestSource{
            "Проверка (для себя)",
            {SourceQuestion{4, "Первый вопрос?", {{1, "Да, конечно"}, {-2, "Нет (совсем)"}}},
             SourceQuestion{
                 7,
                 "",
                 {{3, ""}, {0, "Тест: не название, а ответ"}, {-32768, "меньше некуда"}, {32767, "больше некуда"}}}},
            {SourceResult{13, -5, -1, "Мало"}, SourceResult{14, 0, 32766, "Много: очень"}, SourceResult{15, 3, 3, ""}},
        }));
}

TEST(ParseTestSource, KeepsResultsAfterQuestionsWhereverTheyStand) {
    const TestSource source = Parsed("Результат 0..1: раньше вопросов\n"
                                     "Тест: T\n"
                                     "Вопрос: Q\n"
                                     "(1) a\n");
    // An ASSERT, since the next line indexes the first result.
    ASSERT_EQ(source.results.size(), 1u);
    EXPECT_EQ(source.results[0].line, 1);
    EXPECT_EQ(source.questions.size(), 1u);
}

struct SplitCase {
    const char* name;
    const char* text;
    // Pieces the text does not reach are empty strings, so there are four whatever its length.
    std::array<std::string, 4> pieces;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitResultTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitResultTextTest, CutsAtTheFirstThreeBlanks) {
    EXPECT_EQ(SplitResultText(GetParam().text), GetParam().pieces);
}

// Each of the first three blanks cuts, even when two stand together: "a  b c" gives "a", an empty
// piece, "b" and "c". After the third cut the rest stays as it is, so "a b c d e  f" ends in "d e
// f" with both its double blanks. A tab does not cut.
INSTANTIATE_TEST_SUITE_P(Texts, SplitResultTextTest,
                         ::testing::Values(SplitCase{"Empty", "", {"", "", "", ""}},
                                           SplitCase{"OneWord", "Отлично", {"Отлично", "", "", ""}},
                                           SplitCase{"TwoWords", "Очень хорошо", {"Очень", "хорошо", "", ""}},
                                           SplitCase{"FourWords", "a b c d", {"a", "b", "c", "d"}},
                                           SplitCase{"RestInTheLastPiece", "a b c d e  f", {"a", "b", "c", "d e  f"}},
                                           SplitCase{"DoubleBlanks", "a  b c", {"a", "", "b", "c"}},
                                           SplitCase{"TabsAreNotBlanks", "a\tb c", {"a\tb", "c", "", ""}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Puts the pieces into a band record and lets ResultText join them, with one blank between
// neighbours even where a piece is empty. The two zeros are the band's limits.
std::string Joined(const std::array<std::string, 4>& pieces) { return ResultText(BandOfPieces(0, 0, pieces)); }

TEST(SplitResultText, JoinedAsTheResultsWindowJoinsThemGivesTheTextBack) {
    // Texts with three or more blanks come back exactly. "  a b " is cut into two empty pieces,
    // "a" and "b ", and the three joining blanks restore the rest.
    for (const char* text : {"a b c d", "Вы — настоящая сова. Лучшие мысли приходят ночью.", "  a b ", "a   "}) {
        EXPECT_EQ(Joined(SplitResultText(text)), text);
    }
    // With fewer than three blanks the joining blanks of the empty pieces trail.
    EXPECT_EQ(Joined(SplitResultText("a b c")), "a b c ");
    // One word fills one piece, so the three joining blanks all end up behind it.
    EXPECT_EQ(Joined(SplitResultText("Отлично")), "Отлично   ");
}

TEST(TestSourceRecords, LaysOutHeaderQuestionsAndResults) {
    const auto records = TestSourceRecords(Parsed("Тест: Название\n"
                                                  "Вопрос: Q1\n(5) a\n"
                                                  "Вопрос: Q2\n(1) a\n(2) b\n(3) c\n(-4) d\n"
                                                  "Результат -4..9: Итог один два три\n"));
    ASSERT_EQ(records.size(), 4u);
    // A record holds a main text, a count, four texts and four numbers. In the header the count is
    // the number of questions, here 2; in a question it is the number of answers, and unused
    // places stay empty or 0.
    EXPECT_EQ(records[0], (TestRecord{"Название", 2, "", "", "", "", 0, 0, 0, 0}));
    EXPECT_EQ(records[1], (TestRecord{"Q1", 1, "a", "", "", "", 5, 0, 0, 0}));
    EXPECT_EQ(records[2], (TestRecord{"Q2", 4, "a", "b", "c", "d", 1, 2, 3, -4}));
    // The file keeps the upper limit of a band excluded.
    EXPECT_EQ(records[3], (TestRecord{"", 0, "Итог", "один", "два", "три", -4, 10, 0, 0}));
}

TEST(TestFileBytes, GivesOne800ByteRecordEach) {
    // One header, one question and one result make three records; the short texts do not shorten
    // them.
    EXPECT_EQ(TestFileBytes(Parsed("Тест: T\nВопрос: Q\n(1) a\nРезультат 0..1: x\n")).size(), 3u * kRecordSize);
}

// A question line whose text and answers take `bytes` bytes together (one Cyrillic letter is one byte).
std::string QuestionOfBytes(std::size_t bytes) {
    std::string answers;
    // Four answers of 100 bytes each take 400 bytes, so `bytes` must be at least 400, or the
    // unsigned subtraction below would wrap round.
    for (int k = 0; k < 4; ++k) answers += "(1) " + std::string(100, 'a') + "\n";
    std::string text;
    // Each letter is two bytes in UTF-8 but one in the record. For 780 that makes 380 letters, and
    // a limit counted on the UTF-8 text would refuse the row that has to fit.
    for (std::size_t k = 0; k < bytes - 400; ++k) text += "ж";
    return "Вопрос: " + text + "\n" + answers;
}

struct SizeCase {
    const char* name;
    std::string source;
    bool fits;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class RecordSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The size is checked while parsing, so a text that is too long is refused before any bytes are
// made; whatever parses must then be laid out without an exception.
TEST_P(RecordSizeTest, TheFiveTextsOfARecordTakeAtMost780Bytes) {
    const auto parsed = ParseTestSource(GetParam().source);
    EXPECT_EQ(parsed.has_value(), GetParam().fits);
    if (GetParam().fits) {
        EXPECT_NO_THROW(TestFileBytes(*parsed));
    }
}

const std::string kTitle = "Тест: T\n";
const std::string kQuestion = "Вопрос: Q\n(1) a\n";

// In the row of 783, "a b c " has 6 bytes and the run of "d" 777; without the three cut blanks 780
// are left, which fits. One more "d" makes 781. With a single blank, "a" and 780 times "d" are 781
// bytes as well, so 782 is already too long.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordSizeTest,
    ::testing::Values(SizeCase{"Question780", kTitle + QuestionOfBytes(780), true},
                      SizeCase{"Question781", kTitle + QuestionOfBytes(781), false},
                      SizeCase{"Title780", "Тест: " + std::string(780, 'x') + "\n" + kQuestion, true},
                      SizeCase{"Title781", "Тест: " + std::string(781, 'x') + "\n" + kQuestion, false},
                      // The three blanks where a result text is cut do not take room in the record.
                      SizeCase{"Result783WithThreeBlanks",
                               kTitle + kQuestion + "Результат 0..1: a b c " + std::string(777, 'd') + "\n", true},
                      SizeCase{"Result784WithThreeBlanks",
                               kTitle + kQuestion + "Результат 0..1: a b c " + std::string(778, 'd') + "\n", false},
                      SizeCase{"Result782WithOneBlank",
                               kTitle + kQuestion + "Результат 0..1: a " + std::string(780, 'd') + "\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::string source;
    // Line of the first error; further errors in the same source are not looked at.
    int line;
    std::string says;  // a piece of the message
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class SourceErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SourceErrorTest, NamesTheLine) {
    const auto parsed = ParseTestSource(GetParam().source);
    ASSERT_FALSE(parsed.has_value());
    // The list is in line order, so the first entry is the earliest fault even when a row causes
    // several.
    const auto& error = parsed.error().front();
    EXPECT_EQ(error.line, GetParam().line) << error.message;
    EXPECT_NE(error.message.find(GetParam().says), std::string::npos) << error.message;
}

// A fault is reported where the author can mend it. A question without answers is named at its own
// line, though that shows only at the next question, a result or the end, and a text too long for
// its record at the question's line. A fifth answer is named at itself: title 1, question 2,
// answers 3 to 7. A band may end at 32766 at most, because the file stores the limit one higher
// and 32768 does not fit in 16 bits. An unknown line is quoted up to 40 characters.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceErrorTest,
    ::testing::Values(
        ErrorCase{"NotInCp1251", kTitle + "Вопрос: Q\n(1) a\n(0) 日本\n", 4, "«日»"},
        ErrorCase{"EmojiInResult", kTitle + kQuestion + "\nРезультат 0..1: Ура 😀\n", 5, "«😀»"},
        ErrorCase{"NotUtf8", kTitle + "Вопрос: \xCF\xF0\xE8\xE2\xE5\xF2\n", 2, "UTF-8"},
        ErrorCase{"QuestionTooLong", kTitle + "# длинный\n" + QuestionOfBytes(781), 3, "нужно 781"},
        ErrorCase{"ResultTooLong", kTitle + kQuestion + "Результат 0..1: " + std::string(781, 'x') + "\n", 4,
                  "нужно 781"},
        ErrorCase{"PointsAbove16Bits", kTitle + "Вопрос: Q\n(32768) a\n", 3, "32768"},
        ErrorCase{"PointsBelow16Bits", kTitle + "Вопрос: Q\n(-32769) a\n", 3, "-32769"},
        ErrorCase{"PointsFarAbove16Bits", kTitle + "Вопрос: Q\n(99999999999999999999999) a\n", 3, "вне пределов"},
        ErrorCase{"PointsNotANumber", kTitle + "Вопрос: Q\n(два) a\n", 3, "не целое число"},
        ErrorCase{"PointsEmpty", kTitle + "Вопрос: Q\n() a\n", 3, "не целое число"},
        ErrorCase{"PointsFraction", kTitle + "Вопрос: Q\n(1.5) a\n", 3, "не целое число"},
        ErrorCase{"NoClosingBracket", kTitle + "Вопрос: Q\n(1 a\n", 3, "скобки"},
        ErrorCase{"BandLowOutside16Bits", kTitle + kQuestion + "Результат -40000..1: x\n", 4, "-40000"},
        ErrorCase{"BandHighThatTheFileCannotKeep", kTitle + kQuestion + "Результат 0..32767: x\n", 4, "32766"},
        ErrorCase{"BandUpsideDown", kTitle + kQuestion + "Результат 5..4: x\n", 4, "больше верхней"},
        ErrorCase{"BandWithoutRange", kTitle + kQuestion + "Результат: x\n", 4, "Результат 0..4"},
        ErrorCase{"BandWithoutColon", kTitle + kQuestion + "Результат 0..4 x\n", 4, "Результат 0..4"},
        ErrorCase{"QuestionWithoutAnswers", kTitle + "Вопрос: Q1\n\nВопрос: Q2\n(1) a\n", 2, "нет ни одного ответа"},
        ErrorCase{"LastQuestionWithoutAnswers", kTitle + kQuestion + "Вопрос: Q2\n# конец\n", 4,
                  "нет ни одного ответа"},
        ErrorCase{"QuestionBeforeAResultWithoutAnswers", kTitle + "Вопрос: Q1\nРезультат 0..1: x\n", 2,
                  "нет ни одного ответа"},
        ErrorCase{"FiveAnswers", kTitle + "Вопрос: Q\n(1) a\n(1) b\n(1) c\n(1) d\n(1) e\n", 7, "пятый ответ"},
        ErrorCase{"AnswerBeforeAnyQuestion", kTitle + "(1) a\n" + kQuestion, 2, "не относится ни к одному вопросу"},
        ErrorCase{"AnswerAfterAResult", kTitle + kQuestion + "Результат 0..1: x\n(1) b\n", 5,
                  "не относится ни к одному вопросу"},
        ErrorCase{"UnknownLine", kTitle + kQuestion + "Ответ: да\n", 4, "непонятная строка «Ответ: да»"},
        ErrorCase{"KeywordInLowerCase", kTitle + "вопрос: Q\n", 2, "непонятная строка"},
        ErrorCase{"KeywordWithoutColon", kTitle + "Вопрос Q\n", 2, "непонятная строка"},
        ErrorCase{"LongUnknownLineIsCut", kTitle + std::string(100, 'z'), 2, std::string(40, 'z') + "…»"},
        ErrorCase{"SecondTitle", kTitle + kQuestion + "Тест: ещё\n", 4, "строке 1"},
        ErrorCase{"NoTitle", "# нет\n" + kQuestion, 1, "нет названия"},
        ErrorCase{"NoQuestions", "\n" + kTitle + "Результат 0..1: x\n", 2, "нет ни одного вопроса"},
        ErrorCase{"EmptySource", "", 1, "нет названия"},
        ErrorCase{"ExactTextWithoutQuotes", kTitle + "Вопрос = Q\n(1) a\n", 2, "в двойных кавычках"},
        ErrorCase{"ExactTextUnclosed", kTitle + "Вопрос = \"Q\n(1) a\n", 2, "закрывающей кавычки"},
        ErrorCase{"ExactTextTwice", kTitle + "Вопрос = \"Q\" \"R\"\n(1) a\n", 2, "один текст"},
        ErrorCase{"UnknownEscape", kTitle + "Вопрос = \"\\ж\"\n(1) a\n", 2, "«\\ж»"},
        ErrorCase{"ShortHexEscape", kTitle + "Вопрос = \"\\x4\"\n(1) a\n", 2, "две шестнадцатеричные"},
        ErrorCase{"EscapeOutsideCp1251", kTitle + "Вопрос = \"😀\"\n(1) a\n", 2, "«😀»"},
        ErrorCase{"LongAnswerWithoutDelimiter", kTitle + "Вопрос: Q\nОтвет (1) a\n", 3, "Ответ (1): текст"},
        ErrorCase{"ResultOfThreePieces", kTitle + kQuestion + "Результат 0..1 = \"a\" \"b\" \"c\"\n", 4, "четыре"},
        ErrorCase{"RawBandOutside16Bits", kTitle + kQuestion + "Результат [0, 32768): x\n", 4, "32768"},
        ErrorCase{"ShownAnswersOutsideAQuestion", kTitle + "Ответов показать: 3\n" + kQuestion, 2, "под вопросом"},
        ErrorCase{"ShownAnswersTwice", kTitle + kQuestion + "Ответов показать: 3\nОтветов показать: 3\n", 5,
                  "уже задано"},
        ErrorCase{"QuestionCountTwice", kTitle + "Число вопросов: 1\nЧисло вопросов: 1\n" + kQuestion, 3, "второе"},
        ErrorCase{"QuestionCountBelowTheQuestions", kTitle + "Число вопросов: 1\n" + kQuestion + kQuestion, 2,
                  "вопросов в тексте 2"},
        ErrorCase{"QuestionCountAboveTheQuestionsBeforeResults",
                  kTitle + "Число вопросов: 3\n" + kQuestion + "Результат 0..1: r\n", 2, "идут результаты"},
        ErrorCase{"FieldOfAQuestion", kTitle + kQuestion + "Поле Points3: 1\n", 4, "все поля"},
        ErrorCase{"FieldThatTheHeaderUses", kTitle + "Поле Count: 1\n" + kQuestion, 2, "Answer1"},
        ErrorCase{"FieldGivenTwice", kTitle + kQuestion + "Результат 0..1: r\nПоле Count: 1\nПоле Count: 2\n", 6,
                  "уже задано"},
        ErrorCase{"NumberFieldInQuotes", kTitle + kQuestion + "Результат 0..1: r\nПоле Count = \"1\"\n", 5,
                  "после двоеточия"}),
    [](const auto& info) { return std::string(info.param.name); });

// Record numbers are 16-bit: with the header a test holds 32767 records, and
// the first question or result past them is refused at its line, once.
struct RecordLimitCase {
    const char* name;
    int questions;  // of one answer each, two lines each after the title
    int results;    // a line each after the questions
    int line;       // of the one error; 0 when the source builds
    friend void PrintTo(const RecordLimitCase& c, std::ostream* os) { *os << c.name; }
};

class RecordLimitTest : public ::testing::TestWithParam<RecordLimitCase> {};

TEST_P(RecordLimitTest, HoldsAtMost32767RecordsWithTheHeader) {
    std::string source = "Тест: T\n";
    for (int k = 0; k < GetParam().questions; ++k) source += "Вопрос: Q\n(1) a\n";
    for (int k = 0; k < GetParam().results; ++k) source += "Результат 0..1: r\n";
    const auto parsed = ParseTestSource(source);
    if (GetParam().line == 0) {
        ASSERT_TRUE(parsed.has_value()) << SourceErrorsText("source", parsed.error());
        // Shows that the accepted source sits exactly on the limit, with the header counted.
        EXPECT_EQ(TestSourceRecords(*parsed).size(), 32767u);
        return;
    }
    ASSERT_FALSE(parsed.has_value());
    // One error even when several records lie past the limit, or a large source would bury its
    // other faults.
    ASSERT_EQ(parsed.error().size(), 1u) << SourceErrorsText("source", parsed.error());
    EXPECT_EQ(parsed.error()[0].line, GetParam().line);
    EXPECT_EQ(parsed.error()[0].message, "слишком много вопросов и результатов: в файле теста может быть не больше "
                                         "32767 записей вместе с заголовком.");
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordLimitTest,
                         ::testing::Values(RecordLimitCase{"AllFit", 32765, 1, 0},
                                           RecordLimitCase{"OneResultPast", 32765, 2, 1 + 2 * 32765 + 2},
                                           RecordLimitCase{"OneQuestionPast", 32767, 0, 2 * 32767},
                                           RecordLimitCase{"ToldOnce", 32767, 3, 2 * 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExactFormCase {
    const char* name;
    std::string source;               // after the title
    // Written out in full, so a row also fixes the places that the source does not mention.
    std::vector<TestRecord> records;  // those after the header
    friend void PrintTo(const ExactFormCase& c, std::ostream* os) { *os << c.name; }
};

class ExactFormTest : public ::testing::TestWithParam<ExactFormCase> {};

TEST_P(ExactFormTest, GivesTheRecordsAsWritten) {
    const auto parsed = ParseTestSource("Тест: T\n" + GetParam().source);
    ASSERT_TRUE(parsed.has_value()) << SourceErrorsText("s", parsed.error());
    auto records = TestSourceRecords(*parsed);
    // The header comes from the title added above and is the same for the rows, so it is dropped
    // before comparing.
    records.erase(records.begin());
    EXPECT_EQ(records, GetParam().records);
}

// A hex escape names a byte of the code page, not a Unicode number: \xC0 becomes the Cyrillic "А".
// The range 0..4 is stored as 0 and 5, while [5, -32768) is stored as written, without adding one
// or checking the order. One quoted result text is still cut at its blanks, four quoted pieces are
// not, so "a b" stays whole. A shown-answers line overrides the count, giving 4 for a single
// answer. In a result, Points3 and Points4 fill the two numbers that the band leaves free.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExactFormTest,
    ::testing::Values(ExactFormCase{"QuotedTexts",
                                    "Вопрос = \" Q\\r\\n\\\"\\\\\"\nОтвет (2) = \"\\ta\\x01\\x98\\xC0\"\n(1)\n",
                                    {Record(" Q\r\n\"\\", 2, {"\ta\x01\xC2\x98А", "", "", ""}, {2, 1, 0, 0})}},
                      ExactFormCase{"LongAnswerAsItStands",
                                    "Вопрос: Q\nОтвет (-1): a = b\n",
                                    {Record("Q", 1, {"a = b", "", "", ""}, {-1, 0, 0, 0})}},
                      ExactFormCase{"ShortAnswerKeepsAnEqualsSign",
                                    "Вопрос: Q\n(1) = \"a\"\n",
                                    {Record("Q", 1, {"= \"a\"", "", "", ""}, {1, 0, 0, 0})}},
                      ExactFormCase{"ShownAnswers",
                                    "Вопрос: Q\n(1) a\nОтветов показать: 4\n",
                                    {Record("Q", 4, {"a", "", "", ""}, {1, 0, 0, 0})}},
                      ExactFormCase{"RawBand",
                                    "Вопрос: Q\n(1) a\nРезультат [5, -32768): r\nРезультат [ -1 , 32767 ) :\n",
                                    {Record("Q", 1, {"a", "", "", ""}, {1, 0, 0, 0}),
                                     Record("", 0, {"r", "", "", ""}, {5, -32768, 0, 0}),
                                     Record("", 0, {"", "", "", ""}, {-1, 32767, 0, 0})}},
                      ExactFormCase{"FourPieces",
                                    "Вопрос: Q\n(1) a\nРезультат 0..4 = \"a b\" \"\"  \" \" \"c\"\n",
                                    {Record("Q", 1, {"a", "", "", ""}, {1, 0, 0, 0}),
                                     Record("", 0, {"a b", "", " ", "c"}, {0, 5, 0, 0})}},
                      ExactFormCase{"OneQuotedResultTextIsCut",
                                    "Вопрос: Q\n(1) a\nРезультат 0..4 = \" a b c d\"\n",
                                    {Record("Q", 1, {"a", "", "", ""}, {1, 0, 0, 0}),
                                     Record("", 0, {"", "a", "b", "c d"}, {0, 5, 0, 0})}},
                      ExactFormCase{"ResultFields",
                                    "Вопрос: Q\n(1) a\nРезультат 0..4: r\nПоле MainText = \" m\"\nПоле Count: 3\n"
                                    "Поле Points3: -2\nПоле Points4: 9\n",
                                    {Record("Q", 1, {"a", "", "", ""}, {1, 0, 0, 0}),
                                     Record(" m", 3, {"r", "", "", ""}, {0, 5, -2, 9})}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseTestSource, TheHeaderTakesItsCountAndItsUnusedFields) {
    // Without questions a source is normally refused; stating a count of 0 makes it acceptable.
    // The unnamed header fields keep their empty text or 0.
    const auto parsed = ParseTestSource("Тест: T\nПоле Answer2: x\nПоле Points4: -4\nЧисло вопросов: 0\n");
    ASSERT_TRUE(parsed.has_value()) << SourceErrorsText("s", parsed.error());
    // Answer2 lands in the second of the four texts and Points4 in the last of the four numbers,
    // with the count taken from the source.
    EXPECT_EQ(TestSourceRecords(*parsed), (std::vector<TestRecord>{Record("T", 0, {"", "x", "", ""}, {0, 0, 0, -4})}));
}

TEST(ParseResultsSource, ReadsResultsAndRefusesEverythingElse) {
    const auto results = ParseResultsSource("# итоги\nРезультат 0..1: мало\nРезультат 2..9: много\n");
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(*results, (std::vector<SourceResult>{{2, 0, 1, "мало"}, {3, 2, 9, "много"}}));
    const auto refused = ParseResultsSource("Результат 0..1: мало\nВопрос: Q\n(1) a\n");
    ASSERT_FALSE(refused.has_value());
    // The question line and its answer line are refused separately, as neither is a result, while
    // the good result before them does not save the source.
    EXPECT_EQ(refused.error().size(), 2u);
    EXPECT_EQ(refused.error().front().line, 2);
}

struct LineEndCase {
    const char* name;
    const char* end;
    friend void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }
};

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, EndsEveryLine) {
    std::string source;
    for (const char* line : {"Тест: T", "Вопрос: Q", "(1) a", "(2) b", "", "Результат 0..2: r s"}) {
        source += std::string(line) + GetParam().end;
    }
    const auto parsed = ParseTestSource(source);
    ASSERT_TRUE(parsed.has_value()) << SourceErrorsText("s", parsed.error());
    EXPECT_EQ(*parsed,
              (TestSource{"T", {SourceQuestion{2, "Q", {{1, "a"}, {2, "b"}}}}, {SourceResult{6, 0, 2, "r s"}}}));
}

// CR LF has to count as one line end, or the numbers would double, and a lone CR must end a line
// too, or the whole source would read as a single one.
INSTANTIATE_TEST_SUITE_P(Ends, LineEndTest,
                         ::testing::Values(LineEndCase{"Lf", "\n"}, LineEndCase{"CrLf", "\r\n"},
                                           LineEndCase{"Cr", "\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseTestSource, ReportsEveryMistakeInTheOrderOfTheLines) {
    const auto parsed = ParseTestSource("Тест: T\n"
                                        "Вопрос: Q1\n"
                                        "(x) a\n"         // 3
                                        "Вопрос: Q2\n"    // 4: no answers
                                        "Вопрос: Q3 😀\n"  // 5
                                        "(1) a\n"
                                        "(1 b\n"                 // 7
                                        "(1) c\n(1) d\n(1) e\n"  // 10: a fifth answer, as the faulty one counts
                                        "Результат 3..1: r\n");  // 11
    ASSERT_FALSE(parsed.has_value());
    std::vector<int> lines;
    for (const auto& error : parsed.error()) lines.push_back(error.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 7, 10, 11})) << SourceErrorsText("s", parsed.error());
}

TEST(SourceErrorsText, ShowsTwentyErrorsAndSaysHowManyMore) {
    SourceErrors errors;
    // 23 errors are three more than the text shows.
    for (int line = 1; line <= 23; ++line) errors.Add(SourceError{line, "ошибка."});
    const std::string text = SourceErrorsText("a.txt", errors);
    // 32 counts bytes: 9 for "a.txt:1: ", 12 for the six Cyrillic letters, 2 for the full stop and
    // the line end, and 9 for the next prefix.
    EXPECT_EQ(text.substr(0, 32), "a.txt:1: ошибка.\na.txt:2: ");
    // The count of the rest follows the twentieth error directly and carries the file name but no
    // line number.
    EXPECT_NE(text.find("a.txt:20: ошибка.\na.txt: ещё ошибок, не показанных здесь: 3."), std::string::npos) << text;
    EXPECT_EQ(text.find("a.txt:21"), std::string::npos);
    SourceErrors one;
    one.Add(SourceError{2, "x."});
    // With nothing held back there is no closing count and no line end after the last error.
    EXPECT_EQ(SourceErrorsText("a.txt", one), "a.txt:2: x.");
}

// Reduces a list to its line numbers, so that order and choice can be compared without the
// messages.
std::vector<int> LinesOf(const SourceErrors& errors) {
    std::vector<int> lines;
    for (const auto& error : errors) lines.push_back(error.line);
    return lines;
}

// Gives `count` lines in a row: LinesFrom(10, 18) is 10 to 27.
std::vector<int> LinesFrom(int first, int count) {
    std::vector<int> lines;
    for (int line = first; line < first + count; ++line) lines.push_back(line);
    return lines;
}

// Errors past those shown are counted, not kept; one that comes before the
// last kept takes its place and the last one joins the count.
TEST(SourceErrors, KeepsTheFirstErrorsAndCountsTheRest) {
    SourceErrors byLine;
    for (int line = 10; line < 40; ++line) byLine.AddByLine(SourceError{line, "ошибка."});
    byLine.AddByLine(SourceError{5, "раньше."});
    byLine.AddByLine(SourceError{12, "на той же строке."});
    std::vector<int> expected = LinesFrom(10, 18);
    expected.insert(expected.begin(), 5);
    // After the 5 went in front, the older 12 is at index 3, so the new one belongs at index 4.
    // Both numbers are equal, hence the look at the messages below.
    expected.insert(expected.begin() + 4, 12);
    EXPECT_EQ(LinesOf(byLine), expected);
    EXPECT_EQ(byLine[3].message, "ошибка.");
    EXPECT_EQ(byLine[4].message, "на той же строке.");
    EXPECT_EQ(byLine.unshown(), 12u);

    SourceErrors first;
    for (int line = 2; line < 2 + static_cast<int>(kShownSourceErrors); ++line) first.Add(SourceError{line, "e."});
    first.AddFirst(SourceError{1, "первая."});
    first.Add(SourceError{1, "последняя."});
    EXPECT_EQ(first.size(), kShownSourceErrors);
    EXPECT_EQ(first.front().message, "первая.");
    EXPECT_EQ(LinesOf(first), LinesFrom(1, static_cast<int>(kShownSourceErrors)));
    EXPECT_EQ(first.unshown(), 2u);
}

// A source of many bad lines: the first twenty in the order of their lines,
// with the question whose lack of answers is found only at the next one, and the count of the rest.
TEST(ParseTestSource, ShowsTheFirstTwentyErrorsOfManyAndCountsTheRest) {
    std::string text = "Тест: t\nВопрос: без ответов\n";
    for (int k = 0; k < 5000; ++k) text += "не строка теста\n";
    text += "Вопрос: q\n(1) a\n";
    const auto parsed = ParseTestSource(text);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().size(), kShownSourceErrors);
    EXPECT_EQ(parsed.error().unshown(), 5001 - kShownSourceErrors);
    // The question's error is found after all the bad lines, when the list is long full, and still
    // has to take the first place.
    EXPECT_EQ(LinesOf(parsed.error()), LinesFrom(2, 20));
    const std::string shown = SourceErrorsText("s.txt", parsed.error());
    EXPECT_EQ(shown.find("s.txt:2: у вопроса нет ни одного ответа"), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("\ns.txt:21: " + parsed.error()[19].message +
                                "\ns.txt: ещё ошибок, не показанных здесь: 4981."))
        << shown;
}

struct MistypedCase {
    const char* name;
    std::string line;
    std::string suggestion;  // empty: none
    friend void PrintTo(const MistypedCase& c, std::ostream* os) { *os << c.name; }
};

class MistypedKeywordTest : public ::testing::TestWithParam<MistypedCase> {};

// The suggestion repeats the author's own spacing and band and corrects only the letters' case, so
// it can be copied over the start of the line.
TEST_P(MistypedKeywordTest, SuggestsTheKeywordAsItIsWritten) {
    const auto parsed = ParseTestSource(kTitle + kQuestion + GetParam().line + "\n");
    ASSERT_FALSE(parsed.has_value());
    const std::string& message = parsed.error().front().message;
    EXPECT_EQ(parsed.error().front().line, 4);
    const std::size_t at = message.find("может быть, ");
    if (GetParam().suggestion.empty()) {
        // A message without a suggestion must not contain the hint's opening words at all.
        EXPECT_EQ(at, std::string::npos) << message;
    } else {
        EXPECT_TRUE(message.ends_with("; может быть, «" + GetParam().suggestion + "»?")) << message;
    }
}

// Only a difference in case leads to a suggestion: "Вопросы:" has one letter too many and gets
// none. "Ответ:" gets none in either case, as that keyword needs its points in brackets. "вОпРоС
// :" keeps its blank before the colon in the suggestion.
INSTANTIATE_TEST_SUITE_P(Lines, MistypedKeywordTest,
                         ::testing::Values(MistypedCase{"LowerQuestion", "вопрос: Q2", "Вопрос:"},
                                           MistypedCase{"UpperTitle", "ТЕСТ: T2", "Тест:"},
                                           MistypedCase{"LowerResultWithBand", "результат 0..4: r", "Результат 0..4:"},
                                           MistypedCase{"MixedCaseWithBlank", "вОпРоС : Q2", "Вопрос :"},
                                           MistypedCase{"LowerQuestionCount", "число Вопросов: 2", "Число вопросов:"},
                                           MistypedCase{"LowerYo", "ёлка: x", ""},
                                           MistypedCase{"AnswerWithoutPoints", "Ответ: да", ""},
                                           MistypedCase{"LowerAnswerWithoutPoints", "ответ: да", ""},
                                           MistypedCase{"OtherWord", "Вопросы: Q2", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseTestSource, TakesAsManyRecordsAsTheir16BitNumbersReach) {
    std::string source = kTitle;
    // Together with the header and the result below, these questions bring the source to exactly
    // 32767 records.
    for (int k = 1; k <= 32765; ++k) source += "Вопрос: Q\n(1) a\n";
    source += "Результат 0..1: x\n";  // record 32767
    EXPECT_TRUE(ParseTestSource(source).has_value());

    source += "Результат 0..1: y\n";
    const auto parsed = ParseTestSource(source);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error().front().line, 1 + 2 * 32765 + 2);
}

TEST(SourceErrorText, NamesTheFileAndTheLine) {
    // The form is path, line and message parted by colons, and the Cyrillic path goes in
    // unchanged.
    EXPECT_EQ(SourceErrorText("тесты/викторина.txt", SourceError{12, "что-то не так."}),
              "тесты/викторина.txt:12: что-то не так.");
}

TEST(ReadTestSourceFile, ReadsWhatParseTestSourceReads) {
    testing::TempDir dir;
    const std::string text = "Тест: T\nВопрос: Q\n(1) a\n";
    // The file name is Cyrillic as well, so the path conversion is tested along with the content.
    // Here the error is a finished text, not a list.
    const auto source = ReadTestSourceFile(dir.Write("источник.txt", text));
    ASSERT_TRUE(source.has_value()) << source.error();
    EXPECT_EQ(*source, Parsed(text));
}

TEST(ReadTestSourceFile, NamesTheFileAndTheLineOfAnError) {
    testing::TempDir dir;
    const std::string path = dir.Write("источник.txt", "Тест: T\n(1) a\n");
    const auto source = ReadTestSourceFile(path);
    ASSERT_FALSE(source.has_value());
    // Position 0 means that the message opens with the path as it was passed in, followed by the
    // line.
    EXPECT_EQ(source.error().find(path + ":2: "), 0u) << source.error();
}

struct UnreadableCase {
    const char* name;
    const char* path;  // in a folder that holds only the folder "папка"
    const char* reason;
    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

class UnreadableSourceTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableSourceTest, SaysItCannotBeOpened) {
    testing::TempDir dir;
    // Gives the folder row something to hit; the other two rows rely on "нет" not existing.
    std::filesystem::create_directory(dir.path() / PathFromUtf8("папка"));
    const std::string path = Utf8FromPath(dir.path() / PathFromUtf8(GetParam().path));
    const auto source = ReadTestSourceFile(path);
    ASSERT_FALSE(source.has_value());
    EXPECT_EQ(source.error(), "Не удаётся открыть исходный текст теста «" + path + "»: " + GetParam().reason + ".");
}

// The three reasons are kept apart so that the user knows what to mend: a missing file, a folder
// in its place, or a path whose folder is already missing.
INSTANTIATE_TEST_SUITE_P(Paths, UnreadableSourceTest,
                         ::testing::Values(UnreadableCase{"Missing", "нет.txt", "нет такого файла"},
                                           UnreadableCase{"AFolder", "папка", "это папка, а не файл"},
                                           UnreadableCase{"InAMissingFolder", "нет/a.txt", "нет такой папки"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A draft reads on past what the file cannot hold, and keeps it apart; every other fault fails it still.
struct DraftCase {
    const char* name;
    std::string text;
    int limitLine;  // 0: the draft fails
    // A piece of the message, looked for in the draft's first error when limitLine is 0 and in its
    // one limit otherwise.
    const char* message;
    friend void PrintTo(const DraftCase& c, std::ostream* os) { *os << c.name; }
};

class SourceDraftTest : public ::testing::TestWithParam<DraftCase> {};

TEST_P(SourceDraftTest, KeepsTheLimitsApartAndFailsOnAnythingElse) {
    const DraftCase& c = GetParam();
    const auto strict = ParseTestSource(c.text);
    // Each row must fail the strict parser; otherwise it would show nothing about what a draft
    // lets through.
    ASSERT_FALSE(strict);
    const auto draft = ParseTestSourceDraft(c.text);
    if (c.limitLine == 0) {
        ASSERT_FALSE(draft);
        EXPECT_NE(draft.error().front().message.find(c.message), std::string::npos) << draft.error().front().message;
        return;
    }
    ASSERT_TRUE(draft);
    ASSERT_EQ(draft->limits.size(), 1u);
    EXPECT_EQ(draft->limits.front().line, c.limitLine);
    EXPECT_NE(draft->limits.front().message.find(c.message), std::string::npos) << draft->limits.front().message;
    // The draft must word the limit just as the strict parser words its first error, so both ways
    // tell the author the same thing.
    EXPECT_EQ(draft->limits.front().message, strict.error().front().message);
    ASSERT_EQ(draft->source.questions.size(), 1u);
    // The question and both its answers are kept although the record could not hold its text,
    // which is what lets work on the draft go on.
    EXPECT_EQ(draft->source.questions[0].answers.size(), 2u);
}

// A character missing from the code page and texts too long for a record are limits, and the draft
// survives them. The last row has such a character too, but the missing answers make the draft
// fail all the same.
INSTANTIATE_TEST_SUITE_P(
    Faults, SourceDraftTest,
    ::testing::Values(
        DraftCase{"ACharacterTheCodePageLacks", "Тест: Т\nВопрос: 2 ✓ 2\n(1) да\n(0) нет\n", 2, "символ «✓»"},
        DraftCase{"TextsTooLong", "Тест: Т\nВопрос: " + std::string(800, 'a') + "\n(1) да\n(0) нет\n", 2,
                  "не помещается в запись файла теста"},
        DraftCase{"AnUnknownLine", "Тест: Т\nВопрос: В\n(1) да\n(0) нет\nчто-то\n", 0, "непонятная строка"},
        DraftCase{"NoAnswers", "Тест: Т\nВопрос: ✓\n", 0, "нет ни одного ответа"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
