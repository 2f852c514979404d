// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/question_bank.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct BankCase {
    const char* name;
    BankFormat format;
    std::string text;
    std::vector<BankQuestion> questions;
    friend void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
};

class ReadBankTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(ReadBankTest, GivesTheMultipleChoiceQuestions) {
    const auto questions = ReadBank(GetParam().text, GetParam().format);
    ASSERT_TRUE(questions.has_value()) << SourceErrorsText("bank", questions.error());
    EXPECT_EQ(*questions, GetParam().questions);
}

INSTANTIATE_TEST_SUITE_P(
    Banks, ReadBankTest,
    ::testing::Values(
        BankCase{"GiftOnOneLine",
                 BankFormat::Gift,
                 "Столица Франции? {=Париж ~Лион ~Марсель}\n",
                 {{1, "Столица Франции?", {{100, "Париж"}, {0, "Лион"}, {0, "Марсель"}}}}},
        BankCase{
            "GiftWithEverything",
            BankFormat::Gift,
            "// комментарий\n"
            "$CATEGORY: $course$/Планеты\n"
            "\n"
            "::Q1:: [html]Какая планета\n ближе всех? {\n"
            "  =Меркурий #Верно!\n"
            "  ~%50%Венера\\: вторая\n"
            "  // комментарий среди ответов\n"
            "  ~%-33.33333%Марс \\{\\=\\~\\#\\}\n"
            "}\n"
            "\n\n"
            "Луна - {~звезда =спутник} Земли.\n",
            {{4, "Какая планета ближе всех?", {{100, "Меркурий"}, {50, "Венера: вторая"}, {-33.33333, "Марс {=~#}"}}},
             {13, "Луна - _____ Земли.", {{0, "звезда"}, {100, "спутник"}}}}},
        BankCase{"GiftLineBreakEscape",
                 BankFormat::Gift,
                 "Строка\\nдругая {~a =b}",
                 {{1, "Строка\r\nдругая", {{0, "a"}, {100, "b"}}}}},
        BankCase{"GiftCrLfAndNoRightAnswer",
                 BankFormat::Gift,
                 "Q1 {\r\n~%25%a\r\n~%75%b\r\n}\r\n\r\nQ2 {~a ~b ~c ~d}",
                 {{1, "Q1", {{25, "a"}, {75, "b"}}}, {6, "Q2", {{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}}}}},
        BankCase{
            "Aiken",
            BankFormat::Aiken,
            "Что светит днём?\nA. Солнце\nB) Луна\nANSWER: A\n\nСколько ног у паука?\nA. 6\nB. 8\nC. 10\nANSWER: B\n",
            {{1, "Что светит днём?", {{100, "Солнце"}, {0, "Луна"}}},
             {6, "Сколько ног у паука?", {{0, "6"}, {100, "8"}, {0, "10"}}}}},
        BankCase{"AikenWithoutBlankLines",
                 BankFormat::Aiken,
                 "\xEF\xBB\xBFQ1\r\nA. a\r\nB. b\r\nANSWER: B\r\nQ2\r\nA. c\r\n"
                 "B. d\r\nC. e\r\nD. f\r\nANSWER: D",
                 {{1, "Q1", {{0, "a"}, {100, "b"}}}, {5, "Q2", {{0, "c"}, {0, "d"}, {0, "e"}, {100, "f"}}}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    BankFormat format;
    std::string text;
    std::vector<int> lines;
    std::string says;  // a piece of the first message
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class BankRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BankRefusalTest, NamesTheLineOfEachQuestionThatCannotBeImported) {
    const auto questions = ReadBank(GetParam().text, GetParam().format);
    ASSERT_FALSE(questions.has_value());
    std::vector<int> lines;
    for (const auto& error : questions.error()) lines.push_back(error.line);
    EXPECT_EQ(lines, GetParam().lines) << SourceErrorsText("bank", questions.error());
    EXPECT_NE(questions.error().front().message.find(GetParam().says), std::string::npos)
        << questions.error().front().message;
}

const std::string kGood = "Хороший {=a ~b}\n\n";

INSTANTIATE_TEST_SUITE_P(
    Banks, BankRefusalTest,
    ::testing::Values(
        RefusalCase{"TrueFalse", BankFormat::Gift, kGood + "Вода мокрая. {TRUE}\n", {3}, "верно или неверно"},
        RefusalCase{"ShortTrueFalse", BankFormat::Gift, kGood + "Вода сухая. {F #нет}\n", {3}, "верно или неверно"},
        RefusalCase{"ShortAnswer", BankFormat::Gift, kGood + "Кто? {=Пушкин =Александр Пушкин}\n", {3}, "кратким"},
        RefusalCase{"Matching", BankFormat::Gift, kGood + "Пары {=a -> 1 =b -> 2 =c -> 3}\n", {3}, "соответствие"},
        RefusalCase{"Numeric", BankFormat::Gift, kGood + "2+2? {#4}\n", {3}, "числовой"},
        RefusalCase{"Essay", BankFormat::Gift, kGood + "Напишите эссе. {}\n", {3}, "эссе"},
        RefusalCase{
            "FiveAnswers", BankFormat::Gift, "Q {=a ~b ~c ~d ~e}\n\n" + kGood + "Q {=a}\n", {1, 5}, "5 ответов"},
        RefusalCase{"OneAnswer", BankFormat::Gift, "// c\nQ {\n~a\n}\n", {2}, "1 ответов"},
        RefusalCase{"NoAnswers", BankFormat::Gift, "Просто текст\n\n" + kGood, {1}, "фигурных"},
        RefusalCase{"Unclosed", BankFormat::Gift, kGood + "Q {=a ~b\n", {3}, "«}»"},
        RefusalCase{"BadWeight", BankFormat::Gift, "Q {=a ~%сто%b}\n", {1}, "%сто%"},
        RefusalCase{"WeightAbove100", BankFormat::Gift, "Q {=a ~%150%b}\n", {1}, "от -100 до 100"},
        RefusalCase{"AikenWithoutAnswerLine",
                    BankFormat::Aiken,
                    "Q1\nA. a\nB. b\n\nQ2\nA. a\nB. b\nANSWER: A\n",
                    {1},
                    "ANSWER"},
        RefusalCase{"AikenLetterNotAnOption", BankFormat::Aiken, "Q1\nA. a\nB. b\nANSWER: C\n", {1}, "«C»"},
        RefusalCase{
            "AikenFiveOptions", BankFormat::Aiken, "Q\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", {1}, "5 ответов"},
        RefusalCase{"AikenOptionsOutOfOrder",
                    BankFormat::Aiken,
                    "Q\nA. a\nC. c\nANSWER: A\n\nQ2\nA. a\nANSWER: A\n",
                    {1, 6},
                    "не по порядку"},
        RefusalCase{"AikenAnswerWithoutQuestion", BankFormat::Aiken, "ANSWER: A\n", {1}, "без вопроса"}),
    [](const auto& info) { return std::string(info.param.name); });

// A weight is a decimal number of percent with blanks allowed on both sides;
// nothing else that a C library would read as a number.
struct WeightCase {
    const char* name;
    std::string weight;           // between the two "%"
    std::optional<double> value;  // or refused
    friend void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }
};

class GiftWeightTest : public ::testing::TestWithParam<WeightCase> {};

TEST_P(GiftWeightTest, ReadsDecimalPercentOnly) {
    const auto questions = ReadBank("Q {=a ~%" + GetParam().weight + "%b}\n", BankFormat::Gift);
    if (GetParam().value) {
        ASSERT_TRUE(questions.has_value()) << SourceErrorsText("bank", questions.error());
        ASSERT_EQ(questions->front().answers.size(), 2u);
        EXPECT_EQ(questions->front().answers[1], (BankAnswer{*GetParam().value, "b"}));
        return;
    }
    ASSERT_FALSE(questions.has_value());
    ASSERT_EQ(questions.error().size(), 1u);
    EXPECT_EQ(SourceErrorsText("bank.gift", questions.error()),
              "bank.gift:1: вес ответа «%" + GetParam().weight + "%» - не число процентов от -100 до 100.");
}

INSTANTIATE_TEST_SUITE_P(
    Weights, GiftWeightTest,
    ::testing::Values(WeightCase{"Whole", "50", 50}, WeightCase{"BlankBefore", " 50", 50},
                      WeightCase{"BlankAfter", "50 ", 50}, WeightCase{"TabsAround", "\t-25\t", -25},
                      WeightCase{"Fraction", "33.33333", 33.33333}, WeightCase{"Plus", "+100", 100},
                      WeightCase{"Least", "-100", -100}, WeightCase{"Zero", "0", 0},
                      WeightCase{"Hex", "0x32", std::nullopt}, WeightCase{"Exponent", "5e1", std::nullopt},
                      WeightCase{"Infinity", "inf", std::nullopt}, WeightCase{"NotANumber", "nan", std::nullopt},
                      WeightCase{"Comma", "33,3", std::nullopt}, WeightCase{"BlankInside", "5 0", std::nullopt},
                      WeightCase{"SignAlone", "-", std::nullopt}, WeightCase{"TwoSigns", "+-5", std::nullopt},
                      WeightCase{"PointAlone", ".", std::nullopt}, WeightCase{"Empty", "", std::nullopt},
                      WeightCase{"Blanks", "  ", std::nullopt}, WeightCase{"Above100", "100.5", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A NUL byte has no place in a text: the bank is refused at each line that holds one.
TEST(ReadBank, RefusesNulBytesWithTheirLines) {
    using namespace std::string_literals;
    const std::string says = "в строке нулевой байт, которого не бывает в тексте: сохраните файл как текст в UTF-8.";
    const auto gift = ReadBank("Q1 {=a ~b}\n\nQ2 {=a\0 ~b}\r\n~c\0\n}\n"s, BankFormat::Gift);
    ASSERT_FALSE(gift.has_value());
    EXPECT_EQ(SourceErrorsText("bank.gift", gift.error()), "bank.gift:3: " + says + "\nbank.gift:4: " + says);
    const auto aiken = ReadBank("Q1\rA. a\0\rB. b\rANSWER: A\r"s, BankFormat::Aiken);
    ASSERT_FALSE(aiken.has_value());
    EXPECT_EQ(SourceErrorsText("bank.txt", aiken.error()), "bank.txt:2: " + says);
}

struct StepCase {
    const char* name;
    std::vector<double> weights;
    int step;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class PointStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PointStepTest, MakesEveryWeightWholePoints) {
    BankQuestion question{1, "Q", {}};
    for (const double weight : GetParam().weights) question.answers.push_back(BankAnswer{weight, "a"});
    EXPECT_EQ(PointStep({question}), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Weights, PointStepTest,
                         ::testing::Values(StepCase{"RightAndWrong", {100, 0}, 1}, StepCase{"Halves", {100, 50, 0}, 2},
                                           StepCase{"NegativeQuarter", {100, -25}, 4},
                                           StepCase{"Thirds", {33.33333, 66.66667}, 3},
                                           StepCase{"ThirdsAndQuarters", {33.33333, 25}, 12},
                                           StepCase{"Sevenths", {14.28571}, 7},
                                           StepCase{"NoneUpTo100", {33.33333, 14.28571, 12.5, 11.11111}, 100},
                                           StepCase{"OnePercent", {1}, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BankTestSource, GivesPointsByTheStepAndBandsThatTellTheScore) {
    const std::vector<BankQuestion> questions = {{1, "Q1", {{100, "a"}, {50, "b"}, {-50, "c"}}},
                                                 {5, "Q2", {{0, "a"}, {100, "b"}}}};
    const auto source = BankTestSource("Банк", questions, std::nullopt);
    ASSERT_TRUE(source.has_value()) << SourceErrorsText("bank", source.error());
    EXPECT_EQ(source->title, "Банк");
    EXPECT_EQ(source->questions, (std::vector<SourceQuestion>{{1, "Q1", {{2, "a"}, {1, "b"}, {-1, "c"}}},
                                                              {5, "Q2", {{0, "a"}, {2, "b"}}}}));
    std::vector<std::string> texts;
    for (const auto& result : source->results) {
        EXPECT_EQ(result.low, result.high);
        texts.push_back(std::to_string(result.low) + " " + result.text);
    }
    // -1 + 0 .. 2 + 2; each question may also be left without a choice.
    EXPECT_EQ(texts, (std::vector<std::string>{"-1 Набрано баллов: -1 из 4.", "0 Набрано баллов: 0 из 4.",
                                               "1 Набрано баллов: 1 из 4.", "2 Набрано баллов: 2 из 4.",
                                               "3 Набрано баллов: 3 из 4.", "4 Набрано баллов: 4 из 4."}));
}

TEST(BankTestSource, CountsRightAnswersAndGroupsManyScores) {
    std::vector<BankQuestion> questions;
    for (int k = 1; k <= 30; ++k) questions.push_back({k, "Q", {{100, "a"}, {0, "b"}}});
    const auto source = BankTestSource("T", questions, std::nullopt);
    ASSERT_TRUE(source.has_value());
    ASSERT_EQ(source->results.size(), 8u);  // 31 scores in bands of 4
    EXPECT_EQ(source->results.front().text, "Правильных ответов: от 0 до 3 из 30.");
    EXPECT_EQ(source->results.back().low, 28);
    EXPECT_EQ(source->results.back().high, 30);
    EXPECT_EQ(source->results.back().text, "Правильных ответов: от 28 до 30 из 30.");
}

TEST(BankTestSource, TakesTheResultsGivenAndRefusesWhatARecordCannotHold) {
    const std::vector<SourceResult> results = {{1, 0, 1, "Мало"}};
    const auto source = BankTestSource("T", {{1, "Q", {{100, "a"}, {0, "b"}}}}, results);
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->results, results);

    const auto refused =
        BankTestSource("T", {{3, "Q 😀", {{100, "a"}, {0, "b"}}}, {7, std::string(800, 'x'), {{100, "a"}, {0, "b"}}}},
                       std::nullopt);
    ASSERT_FALSE(refused.has_value());
    ASSERT_EQ(refused.error().size(), 2u);
    EXPECT_EQ(refused.error()[0].line, 3);
    EXPECT_NE(refused.error()[0].message.find("«😀»"), std::string::npos);
    EXPECT_EQ(refused.error()[1].line, 7);
}

// The header, a record a question and one a result: 32767 records at most,
// else refused at the line of the last question.
TEST(BankTestSource, HoldsAtMost32767RecordsWithTheHeader) {
    std::vector<BankQuestion> questions;
    for (int k = 1; k <= 32766; ++k) questions.push_back({k, "Q", {{100, "a"}, {0, "b"}}});
    const auto fits = BankTestSource("T", questions, std::vector<SourceResult>{});
    ASSERT_TRUE(fits.has_value()) << SourceErrorsText("bank", fits.error());
    EXPECT_EQ(TestSourceRecords(*fits).size(), 32767u);

    const auto refused = BankTestSource("T", questions, std::vector<SourceResult>{{1, 0, 1, "r"}});
    ASSERT_FALSE(refused.has_value());
    ASSERT_EQ(refused.error().size(), 1u) << SourceErrorsText("bank", refused.error());
    EXPECT_EQ(refused.error()[0].line, 32766);
    EXPECT_EQ(refused.error()[0].message, "слишком много вопросов: в файле теста может быть не больше 32767 записей "
                                          "вместе с заголовком и результатами.");
}

struct FormatCase {
    const char* name;
    std::string text;
    std::string extension;
    std::optional<BankFormat> format;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class BankFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BankFormatTest, TellsTheFormatByExtensionOrContent) {
    EXPECT_EQ(BankFormatOf(GetParam().text, GetParam().extension), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BankFormatTest,
    ::testing::Values(FormatCase{"GiftExtension", "Q\nA. a\nANSWER: A\n", ".GIFT", BankFormat::Gift},
                      FormatCase{"GiftByBraces", "Q {=a ~b}\n", ".txt", BankFormat::Gift},
                      FormatCase{"AikenByAnswerLine", "Q\nA. a\nB. b\nANSWER: A\n", ".txt", BankFormat::Aiken},
                      FormatCase{"EscapedBraceOnly", "Q \\{ a\n", ".txt", std::nullopt},
                      FormatCase{"Neither", "Просто текст\n", ".txt", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
