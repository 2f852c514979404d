// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/question_bank.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The bytes of UTF-16 text with its byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    // The mark is U+FEFF in the same byte order as the units after it: FE FF with the high byte
    // first, FF FE with the low byte first. The tests for a missing mark cut these two bytes off
    // again, so they must stay exactly two and come first.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        // A character beyond U+FFFF arrives here as two units and each is split by itself. The
        // emoji U+1F600 is D83D DE00, so it becomes the bytes 3D D8 00 DE with the low byte first.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // Both lines choose by the same flag, so that a unit gives its two bytes once each: the
        // letter U+0416 is 04 16 when bigEndian is set and 16 04 when it is not.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A bank that must be read whole: the questions expected are listed with the line they start at,
// their text and their answers as weight and text. Nothing may be skipped, so a text with a faulty
// question belongs in RefusalCase instead.
struct BankCase {
    const char* name;
    BankFormat format;
    std::string text;
    std::vector<BankQuestion> questions;
    // GoogleTest finds this by argument lookup when it prints the parameter of a failed case.
    // Without it the report would try to show the fields or the raw bytes of the structure instead
    // of the short name.
    friend void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
};

class ReadBankTest : public ::testing::TestWithParam<BankCase> {};

// The questions are compared as one list, so a wrong line, a changed order of answers or a wrong
// weight fails the case just as a wrong text does. The check on skipped is separate because a
// question left out with a reason still gives a successful read.
TEST_P(ReadBankTest, GivesTheMultipleChoiceQuestions) {
    const auto read = ReadBank(GetParam().text, GetParam().format);
    // The lines below reach into the value through read->, which is there only after a successful
    // read. ASSERT leaves the test at this point and prints the errors instead.
    ASSERT_TRUE(read.has_value()) << SourceErrorsText("bank", read.error());
    EXPECT_EQ(read->questions, GetParam().questions);
    EXPECT_TRUE(read->skipped.empty()) << SourceErrorsText("bank", read->skipped);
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
        // What Moodle's own banks hold.
        BankCase{"GiftGeneralFeedbackEndsTheAnswers",
                 BankFormat::Gift,
                 "Сколько будет 2 + 2? {=4 ~3 ~5 ####Потому что 2 + 2 = 4.}\n",
                 {{1, "Сколько будет 2 + 2?", {{100, "4"}, {0, "3"}, {0, "5"}}}}},
        BankCase{"GiftBlankWhereTheBracesWere",
                 BankFormat::Gift,
                 "Столица Древней Руси — {=Киев ~Новгород}.\n\n{~Ноль =Один} - первое число.\n",
                 {{1, "Столица Древней Руси — _____.", {{100, "Киев"}, {0, "Новгород"}}},
                  {3, "_____ - первое число.", {{0, "Ноль"}, {100, "Один"}}}}},
        BankCase{"GiftFormatBeforeAnswers",
                 BankFormat::Gift,
                 "[plain]Q {=[moodle]a ~%50%[markdown]b ~[plain] c}\n",
                 {{1, "Q", {{100, "a"}, {50, "b"}, {0, "c"}}}}},
        BankCase{"GiftHtmlBecomesPlainText",
                 BankFormat::Gift,
                 "[html]<p>Что&nbsp;больше: 3 &lt; 5 &amp;&amp; <b>5</b>&#160;&gt; 3?</p><p>Вторая&#x20;строка</p> {\n"
                 "=<i>Верно</i> ~[plain]<i>нет</i>\n}\n",
                 {{1, "Что\u00A0больше: 3 < 5 && 5\u00A0> 3?\r\nВторая строка", {{100, "Верно"}, {0, "<i>нет</i>"}}}}},
        BankCase{"AikenLettersWithoutBlanks",
                 BankFormat::Aiken,
                 "Q\nA)Один\nB.Два\nC) Три\nANSWER: C\n",
                 {{1, "Q", {{0, "Один"}, {0, "Два"}, {100, "Три"}}}}},
        BankCase{"AikenCyrillicLetters",
                 BankFormat::Aiken,
                 "Q\nА. а\nВ) б\nС.в\nД. г\nANSWER: Д\n\nQ2\nA. a\nB. b\nANSWER: В\n",
                 {{1, "Q", {{0, "а"}, {0, "б"}, {0, "в"}, {100, "г"}}}, {8, "Q2", {{0, "a"}, {100, "b"}}}}},
        BankCase{"AikenTextLikeAnOptionOutOfTurn",
                 BankFormat::Aiken,
                 "Кто написал?\nВ.И. Даль или нет\nA. Да\nB. Нет\nANSWER: A\n",
                 {{1, "Кто написал? В.И. Даль или нет", {{100, "Да"}, {0, "Нет"}}}}},
        BankCase{
            "Utf16LittleEndian", BankFormat::Gift, Utf16(u"Q {=Ж ~😀}\r\n", false), {{1, "Q", {{100, "Ж"}, {0, "😀"}}}}},
        BankCase{"Utf16BigEndian",
                 BankFormat::Aiken,
                 Utf16(u"Q\nA. a\nB. b\nANSWER: B", true),
                 {{1, "Q", {{0, "a"}, {100, "b"}}}}},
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

// A bank in which at least one question is skipped although the read as a whole succeeds. It pins
// where each skipped question is reported, a piece of the first reason, and how many good
// questions survive beside it.
struct RefusalCase {
    const char* name;
    BankFormat format;
    std::string text;
    std::vector<int> lines;
    std::string says;      // a piece of the first message
    std::size_t imported;  // the questions read all the same
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class BankRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A question that cannot be imported does not refuse the bank: ReadBank still returns a value,
// with the fault in skipped and the other questions in questions. Refusing the whole bank is kept
// for text that cannot be decoded or holds NUL bytes, which the ReadBank tests further down cover.
TEST_P(BankRefusalTest, SkipsEachQuestionThatCannotBeImportedAtItsLine) {
    const auto read = ReadBank(GetParam().text, GetParam().format);
    ASSERT_TRUE(read.has_value()) << SourceErrorsText("bank", read.error());
    std::vector<int> lines;
    // Only the line numbers are collected, so that the whole list can be compared at once and a
    // failure shows all the messages beside it.
    for (const auto& error : read->skipped) lines.push_back(error.line);
    EXPECT_EQ(lines, GetParam().lines) << SourceErrorsText("bank", read->skipped);
    // front() on an empty list is undefined, so the test has to stop here if nothing was skipped.
    ASSERT_FALSE(read->skipped.empty());
    // A piece of the message is enough here, which leaves its wording free to change around that
    // piece. Only the first error is looked at: in AikenOptionsOutOfOrder the second question
    // fails for another reason, its single answer.
    EXPECT_NE(read->skipped.front().message.find(GetParam().says), std::string::npos) << read->skipped.front().message;
    EXPECT_EQ(read->questions.size(), GetParam().imported);
}

const std::string kGood = "Хороший {=a ~b}\n\n";

INSTANTIATE_TEST_SUITE_P(
    Banks, BankRefusalTest,
    ::testing::Values(
        RefusalCase{"TrueFalse", BankFormat::Gift, kGood + "Вода мокрая. {TRUE}\n", {3}, "верно или неверно", 1},
        RefusalCase{"ShortTrueFalse", BankFormat::Gift, kGood + "Вода сухая. {F #нет}\n", {3}, "верно или неверно", 1},
        RefusalCase{"ShortAnswer", BankFormat::Gift, kGood + "Кто? {=Пушкин =Александр Пушкин}\n", {3}, "кратким", 1},
        RefusalCase{"Matching", BankFormat::Gift, kGood + "Пары {=a -> 1 =b -> 2 =c -> 3}\n", {3}, "соответствие", 1},
        RefusalCase{"Numeric", BankFormat::Gift, kGood + "2+2? {#4}\n", {3}, "числовой", 1},
        RefusalCase{"Essay", BankFormat::Gift, kGood + "Напишите эссе. {}\n", {3}, "эссе", 1},
        RefusalCase{
            "FiveAnswers", BankFormat::Gift, "Q {=a ~b ~c ~d ~e}\n\n" + kGood + "Q {=a}\n", {1, 5}, "5 ответов", 1},
        RefusalCase{"OneAnswer", BankFormat::Gift, "// c\nQ {\n~a\n}\n", {2}, "1 ответов", 0},
        RefusalCase{"NoAnswers", BankFormat::Gift, "Просто текст\n\n" + kGood, {1}, "фигурных", 1},
        RefusalCase{"Unclosed", BankFormat::Gift, kGood + "Q {=a ~b\n", {3}, "«}»", 1},
        RefusalCase{"BadWeight", BankFormat::Gift, "Q {=a ~%сто%b}\n", {1}, "%сто%", 0},
        RefusalCase{"WeightAbove100", BankFormat::Gift, "Q {=a ~%150%b}\n", {1}, "от -100 до 100", 0},
        RefusalCase{"AikenWithoutAnswerLine",
                    BankFormat::Aiken,
                    "Q1\nA. a\nB. b\n\nQ2\nA. a\nB. b\nANSWER: A\n",
                    {1},
                    "ANSWER",
                    1},
        RefusalCase{"AikenLetterNotAnOption", BankFormat::Aiken, "Q1\nA. a\nB. b\nANSWER: C\n", {1}, "«C»", 0},
        RefusalCase{
            "AikenFiveOptions", BankFormat::Aiken, "Q\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n", {1}, "5 ответов", 0},
        RefusalCase{"AikenOptionsOutOfOrder",
                    BankFormat::Aiken,
                    "Q\nA. a\nC. c\nANSWER: A\n\nQ2\nA. a\nANSWER: A\n",
                    {1, 6},
                    "не по порядку",
                    0},
        RefusalCase{"TrueFalseOnTheNextLine",
                    BankFormat::Gift,
                    kGood + "Вода мокрая. {\n  FALSE\n}\n",
                    {3},
                    "«Вода мокрая.» - «верно или неверно»",
                    1},
        RefusalCase{"EssayOnTwoLines", BankFormat::Gift, kGood + "Эссе {\n}\n", {3}, "эссе", 1},
        RefusalCase{
            "ShortAnswerBeforeGeneralFeedback", BankFormat::Gift, "Кто? {=Пушкин ####~не Пушкин}\n", {1}, "кратким", 0},
        RefusalCase{"AikenAnswerWithoutQuestion", BankFormat::Aiken, "ANSWER: A\n", {1}, "без вопроса", 0}),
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

// The weight is set between the percent signs of the second answer, so "50" gives the bank "Q {=a
// ~%50%b}". Whether value is set decides what is expected: the question with that weight, or no
// question at all and one message.
TEST_P(GiftWeightTest, ReadsDecimalPercentOnly) {
    const auto read = ReadBank("Q {=a ~%" + GetParam().weight + "%b}\n", BankFormat::Gift);
    ASSERT_TRUE(read.has_value()) << SourceErrorsText("bank", read.error());
    if (GetParam().value) {
        ASSERT_EQ(read->questions.size(), 1u) << SourceErrorsText("bank", read->skipped);
        // The weight under test belongs to the second answer, at index 1; the first is the "="
        // answer. The count is asserted before the index is used.
        ASSERT_EQ(read->questions.front().answers.size(), 2u);
        EXPECT_EQ(read->questions.front().answers[1], (BankAnswer{*GetParam().value, "b"}));
        return;
    }
    // One bad weight costs the whole question, not just the answer that carries it, so the list
    // must be empty.
    EXPECT_TRUE(read->questions.empty());
    // The full text is compared, and with it the promise that the weight is quoted as written:
    // blanks stay as they are, and an empty weight shows up as "%%".
    EXPECT_EQ(SourceErrorsText("bank.gift", read->skipped),
              "bank.gift:1: вес ответа «%" + GetParam().weight + "%» - не число процентов от -100 до 100.");
}

// The hexadecimal, exponent, infinity and NaN forms are ones that strtod accepts, so a reader
// built on it alone would let them through. Both ends of the range count as inside: -100 and +100
// are read, while 100.5 is a proper number and is refused for its size.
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
    // Shared by both formats below, since the check gives the same message whichever of them the
    // bank is in.
    const std::string says = "в строке нулевой байт, которого не бывает в тексте: сохраните файл как текст в UTF-8.";
    const auto gift = ReadBank("Q1 {=a ~b}\n\nQ2 {=a\0 ~b}\r\n~c\0\n}\n"s, BankFormat::Gift);
    ASSERT_FALSE(gift.has_value());
    EXPECT_EQ(SourceErrorsText("bank.gift", gift.error()), "bank.gift:3: " + says + "\nbank.gift:4: " + says);
    const auto aiken = ReadBank("Q1\rA. a\0\rB. b\rANSWER: A\r"s, BankFormat::Aiken);
    ASSERT_FALSE(aiken.has_value());
    EXPECT_EQ(SourceErrorsText("bank.txt", aiken.error()), "bank.txt:2: " + says);
}

// A bank saved in Windows-1251, or not text at all: refused whole at each such
// line, with what it is, before any question is read.
TEST(ReadBank, RefusesWhatIsNotUtf8) {
    // Naming Windows-1251 as the likely encoding tells the user what to change when saving the
    // file; the bytes alone cannot prove it, hence the cautious wording.
    const std::string says =
        "строка не в кодировке UTF-8 (может быть, в Windows-1251); сохраните файл как текст в UTF-8.";
    // "Столица? {=Москва ~Киев}" in Windows-1251, after a line in UTF-8.
    const auto cp1251 =
        ReadBank("Q {=а ~б}\n\n\xD1\xF2\xEE\xEB\xE8\xF6\xE0? {=\xCC\xEE\xF1\xEA\xE2\xE0 ~\xCA\xE8\xE5\xE2}\n",
                 BankFormat::Gift);
    ASSERT_FALSE(cp1251.has_value());
    EXPECT_EQ(SourceErrorsText("bank.gift", cp1251.error()), "bank.gift:3: " + says);

    // The mark FF FE promises units of two bytes. With an odd number of bytes after it the last
    // unit is half missing, so the file is refused with the message about the mark, not the one
    // about Windows-1251.
    const auto cut = ReadBank("\xFF\xFEQ\0{", BankFormat::Gift);  // an odd number of bytes
    ASSERT_FALSE(cut.has_value());
    EXPECT_EQ(SourceErrorsText("bank.gift", cut.error()),
              "bank.gift:1: файл начинается меткой UTF-16, но дальше не текст в UTF-16; сохраните файл как текст в "
              "UTF-8.");
    // The bytes 00 DC are the unit DC00, the second half of a pair with no first half before it.
    // The length 2 is given because the piece starts with a zero byte and would otherwise be taken
    // as empty.
    const auto lone =
        ReadBank(Utf16(u"Q {=a ~b}", false) + std::string("\x00\xDC", 2), BankFormat::Gift);  // a lone low surrogate
    EXPECT_FALSE(lone.has_value());

    // UTF-16 without its mark: one line that says so, not a NUL byte on every line.
    for (const bool bigEndian : {false, true}) {
        // substr(2) takes off the mark that Utf16 puts first. What is left to tell the encoding by
        // are the zero bytes of the ASCII characters: a blank is 20 00 or 00 20, whereas a
        // Cyrillic letter such as U+0412 is 12 04 and has none. Both orders must lead to the same
        // message.
        const auto unmarked =
            ReadBank(Utf16(u"Вопрос? {=да ~нет}\n\nQ {=a ~b}\n", bigEndian).substr(2), BankFormat::Gift);
        ASSERT_FALSE(unmarked.has_value());
        EXPECT_EQ(SourceErrorsText("bank.gift", unmarked.error()),
                  "bank.gift:1: файл, похоже, в UTF-16 без метки порядка байтов; сохраните файл как текст в UTF-8.");
    }
}

// What a test has no place for is counted, not kept; a question with several
// right answers and no "=" becomes a choice of one, and is noted at its line.
TEST(ReadBank, CountsWhatItDropsAndNotesWhatItChanges) {
    const auto read = ReadBank(
        "$CATEGORY: $course$/Планеты\n\n"
        "::Q1::[html]<b>Какая</b> планета? {=Меркурий#Верно! ~Венера#  ~[plain]Марс ####Меркурий ближе всех.}\n\n"
        "::Q2:: Отметьте планеты {~%50%Марс ~%50%Венера ~%-100%Луна}\n\n"
        "$CATEGORY: $course$/Звёзды\n\n"
        "Солнце - {=звезда ~планета}.\n\n"
        "::Q4:: Эссе {}\n",
        BankFormat::Gift);
    ASSERT_TRUE(read.has_value()) << SourceErrorsText("bank", read.error());
    ASSERT_EQ(read->questions.size(), 3u);
    EXPECT_EQ(read->questions[0].text, "Какая планета?");
    // The weights stay as they were in the bank. The change to a choice of one is told through
    // changed and notes, and no answer is raised to 100 to stand in for the missing "=".
    EXPECT_EQ(read->questions[1],
              (BankQuestion{5, "Отметьте планеты", {{50, "Марс"}, {50, "Венера"}, {-100, "Луна"}}}));
    // The feedback "#  " is empty; the question skipped drops nothing of its own.
    EXPECT_EQ(read->dropped, (BankDropped{2, 2, 2, 2}));
    EXPECT_EQ(read->changed, 1u);
    // Notes are kept apart from skipped: this question was imported, and the user is only told
    // that it now behaves differently.
    EXPECT_EQ(SourceErrorsText("bank.gift", read->notes),
              "bank.gift:5: у вопроса «Отметьте планеты» нет ответа «=», а верных ответов несколько (в Moodle можно "
              "отметить несколько): он импортирован как вопрос с выбором одного ответа, веса ответов стали баллами.");
    EXPECT_EQ(ErrorCount(read->skipped), 1u);
    // The second argument is the number of questions that went into the test, which the caller
    // knows and ImportSummary does not take from the reading. Skipped, changed and dropped do come
    // from the reading.
    EXPECT_EQ(ImportSummary(*read, 3),
              "Импортировано вопросов: 3, пропущено: 1, с несколькими верными ответами импортированы как вопросы с "
              "выбором одного: 1; отброшено то, чему в тесте нет места: 2 отзыва, 2 категории, 2 пометки формата "
              "текста, 2 названия вопросов.");
}

struct SummaryCase {
    const char* name;
    // The four counts are, in order, feedback, categories, format marks and question titles, and
    // the summary names them in the same order.
    BankDropped dropped;
    std::string says;  // after "Импортировано вопросов: 5, пропущено: 0"
    friend void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }
};

class ImportSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

// The reading holds no questions, yet the summary must say 5: that number comes from the argument
// alone. With changed at zero the sentence about several right answers is left out as well.
TEST_P(ImportSummaryTest, CountsInRussian) {
    BankReading reading;
    reading.dropped = GetParam().dropped;
    EXPECT_EQ(ImportSummary(reading, 5), "Импортировано вопросов: 5, пропущено: 0" + GetParam().says);
}

// Russian picks the noun form by the last digits: 1 and 21 take the singular, 3 the form for two
// to four, 5 the plural. 11 and 112 end in 1 and 2 but take the plural too, which is why they are
// here. A count of zero is left out of the list, and with four zeros the whole clause goes.
INSTANTIATE_TEST_SUITE_P(
    Counts, ImportSummaryTest,
    ::testing::Values(SummaryCase{"NothingDropped", {}, "."},
                      SummaryCase{"One",
                                  {1, 1, 1, 1},
                                  "; отброшено то, чему в тесте нет места: 1 отзыв, 1 категория, 1 пометка формата "
                                  "текста, 1 название вопроса."},
                      SummaryCase{"Many",
                                  {5, 11, 21, 112},
                                  "; отброшено то, чему в тесте нет места: 5 отзывов, 11 категорий, 21 пометка формата "
                                  "текста, 112 названий вопросов."},
                      SummaryCase{"FeedbackAlone", {3, 0, 0, 0}, "; отброшено то, чему в тесте нет места: 3 отзыва."}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    std::vector<double> weights;
    // The points that a weight of 100 becomes; a weight w is then worth w * step / 100 points.
    int step;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class PointStepTest : public ::testing::TestWithParam<StepCase> {};

// PointStep looks for the smallest step that turns all the weights into whole points. The answers'
// texts play no part in it, so they are all the same here.
TEST_P(PointStepTest, MakesEveryWeightWholePoints) {
    BankQuestion question{1, "Q", {}};
    for (const double weight : GetParam().weights) question.answers.push_back(BankAnswer{weight, "a"});
    EXPECT_EQ(PointStep({question}), GetParam().step);
}

// The weights of thirds and sevenths are rounded decimals, so whole means nearly whole: 33.33333 *
// 3 / 100 is 0.9999999 and counts as 1. ThirdsAndQuarters needs 12, giving 4 and 3 points. In
// NoneUpTo100 the weights are a third, a seventh, an eighth and a ninth, whose common step would
// be 504; the answer is 100 instead.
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
    // The weight 50 needs a step of 2 and that step holds for the whole test: 100 becomes 2 points
    // in Q2 as well, although Q2 alone would do with a step of 1.
    const std::vector<BankQuestion> questions = {{1, "Q1", {{100, "a"}, {50, "b"}, {-50, "c"}}},
                                                 {5, "Q2", {{0, "a"}, {100, "b"}}}};
    SourceErrors skipped;
    // std::nullopt in place of the results asks BankTestSource to make the bands itself. Errors
    // are added to skipped, which the caller owns.
    const auto source = std::optional(BankTestSource("Банк", questions, std::nullopt, skipped));
    EXPECT_TRUE(skipped.empty()) << SourceErrorsText("bank", skipped);
    EXPECT_EQ(source->title, "Банк");
    EXPECT_EQ(source->questions, (std::vector<SourceQuestion>{{1, "Q1", {{2, "a"}, {1, "b"}, {-1, "c"}}},
                                                              {5, "Q2", {{0, "a"}, {2, "b"}}}}));
    std::vector<std::string> texts;
    for (const auto& result : source->results) {
        // With six possible scores each gets a band of its own, so low and high are the same
        // number. The test with 30 questions below shows the wider bands.
        EXPECT_EQ(result.low, result.high);
        texts.push_back(std::to_string(result.low) + " " + result.text);
    }
    // -1 + 0 .. 2 + 2; each question may also be left without a choice.
    EXPECT_EQ(texts, (std::vector<std::string>{"-1 Набрано баллов: -1 из 4.", "0 Набрано баллов: 0 из 4.",
                                               "1 Набрано баллов: 1 из 4.", "2 Набрано баллов: 2 из 4.",
                                               "3 Набрано баллов: 3 из 4.", "4 Набрано баллов: 4 из 4."}));
}

// The question window never clears a choice: once one is made, every later
// question adds the points of one of its answers. A band for a score no run
// ends with would never show.
TEST(BankTestSource, GivesBandsOnlyForTheScoresARunCanEndWith) {
    // The step is 2, so the points are 2 and 0, then 1, 1 and -2, then 2 and 0. Starting at Q3 a
    // run ends with 0 or 2; starting at Q2 with 1, 3, -2 or 0; starting at Q1 it can also reach 5.
    // With no choice at all it ends with 0. Neither -1 nor 4 can come out, and these two are
    // missing from the list.
    const std::vector<BankQuestion> questions = {{1, "Q1", {{100, "a"}, {0, "b"}}},
                                                 {2, "Q2", {{50, "a"}, {50, "b"}, {-100, "c"}}},
                                                 {3, "Q3", {{100, "a"}, {0, "b"}}}};
    SourceErrors skipped;
    const TestSource source = BankTestSource("T", questions, std::nullopt, skipped);
    std::vector<int> scores;
    for (const auto& result : source.results) scores.push_back(result.low);
    // 4 would be 2 + nothing + 2, but after the first choice Q2 adds 1 or -2.
    EXPECT_EQ(scores, (std::vector<int>{-2, 0, 1, 2, 3, 5}));
}

// Thirty questions worth 1 or 0 points can end with 31 scores, from 0 to 30. The bands are 4 wide,
// so seven full ones reach 27 and the eighth holds what is left, 28 to 30: its high end stops at
// the best score. As the answers weigh only 100 or 0, the text counts right answers and not
// points.
TEST(BankTestSource, CountsRightAnswersAndGroupsManyScores) {
    std::vector<BankQuestion> questions;
    for (int k = 1; k <= 30; ++k) questions.push_back({k, "Q", {{100, "a"}, {0, "b"}}});
    SourceErrors skipped;
    const auto source = std::optional(BankTestSource("T", questions, std::nullopt, skipped));
    ASSERT_EQ(source->results.size(), 8u);  // 31 scores in bands of 4
    EXPECT_EQ(source->results.front().text, "Правильных ответов: от 0 до 3 из 30.");
    EXPECT_EQ(source->results.back().low, 28);
    EXPECT_EQ(source->results.back().high, 30);
    EXPECT_EQ(source->results.back().text, "Правильных ответов: от 28 до 30 из 30.");
}

// Two separate promises: results handed in are used unchanged, with no bands made beside them, and
// a question that cannot be written as a record is left out while the others stay.
TEST(BankTestSource, TakesTheResultsGivenAndSkipsWhatARecordCannotHold) {
    const std::vector<SourceResult> results = {{1, 0, 1, "Мало"}};
    SourceErrors none;
    const auto source = BankTestSource("T", {{1, "Q", {{100, "a"}, {0, "b"}}}}, results, none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(source.results, results);

    SourceErrors skipped;
    // An error from an earlier step is already in the list, at a line between the two that
    // BankTestSource will add. The checks below expect 3, 5, 7, so the list must come out by line
    // and not in the order of adding.
    skipped.Add(SourceError{5, "пропущен при чтении"});
    const auto kept = BankTestSource("T",
                                     {{3, "Q \u200B", {{100, "a"}, {0, "b"}}},
                                      {4, "Хороший", {{100, "a"}, {0, "b"}}},
                                      {7, std::string(800, 'x'), {{100, "a"}, {0, "b"}}}},
                                     std::nullopt, skipped);
    ASSERT_EQ(kept.questions.size(), 1u);
    EXPECT_EQ(kept.questions[0].text, "Хороший");
    // The best score is 1, not 3: questions that were skipped must not count towards the bands.
    EXPECT_EQ(kept.results.back().text, "Правильных ответов: 1 из 1.");
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].line, 3);
    EXPECT_EQ(skipped[0].message,
              "невидимый символ U+200B в столбце 3 нельзя записать в кодировке Windows-1251; удалите его.");
    EXPECT_EQ(skipped[1].line, 5);
    EXPECT_EQ(skipped[2].line, 7);
    EXPECT_NE(skipped[2].message.find("не помещается"), std::string::npos);
}

// A question whose points could take the sum out of 16 bits is skipped; the
// questions after it that fit are kept.
TEST(BankTestSource, SkipsAQuestionThatTakesTheSumOutOf16Bits) {
    std::vector<BankQuestion> questions;
    // A step of 100: 1% a point, so 100% is 100 points.
    for (int k = 1; k <= 330; ++k) questions.push_back({k, "Q", {{100, "a"}, {1, "b"}}});
    // This one adds 0 or -1, so the highest sum stays at 32700 and it is kept. That makes 327 + 1
    // = 328 questions and shows that skipping does not end at the first question that is too much.
    questions.push_back({331, "Q", {{0, "a"}, {-1, "b"}}});
    SourceErrors skipped;
    // An empty list of results is not the same as std::nullopt: it means no results, so no bands
    // are made.
    const TestSource source = BankTestSource("T", questions, std::vector<SourceResult>{}, skipped);
    EXPECT_EQ(source.questions.size(), 328u);
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].line, 328);
    EXPECT_EQ(skipped[0].message, "сумма баллов с этим вопросом может выйти за пределы от -32768 до 32766.");
}

// The header, a record a question and one a result: 32767 records at most;
// the questions beyond them are skipped.
TEST(BankTestSource, HoldsAtMost32767RecordsWithTheHeader) {
    std::vector<BankQuestion> questions;
    // One point a question gives a highest sum of 32766, which is just within the limit on points.
    // The test therefore meets the limit on records alone.
    for (int k = 1; k <= 32766; ++k) questions.push_back({k, "Q", {{100, "a"}, {0, "b"}}});
    SourceErrors none;
    // 32766 questions and the header make 32767 records exactly, with no result among them.
    const auto fits = BankTestSource("T", questions, std::vector<SourceResult>{}, none);
    EXPECT_TRUE(none.empty()) << SourceErrorsText("bank", none);
    EXPECT_EQ(TestSourceRecords(fits).size(), 32767u);

    SourceErrors skipped;
    // The one result takes a record, and it is the last question that gives way: 1 header, 32765
    // questions and 1 result make 32767 again.
    const auto cut = BankTestSource("T", questions, std::vector<SourceResult>{{1, 0, 1, "r"}}, skipped);
    EXPECT_EQ(TestSourceRecords(cut).size(), 32767u);
    ASSERT_EQ(skipped.size(), 1u) << SourceErrorsText("bank", skipped);
    EXPECT_EQ(skipped[0].line, 32766);
    EXPECT_EQ(skipped[0].message, "слишком много вопросов: в файле теста может быть не больше 32767 записей "
                                  "вместе с заголовком и результатами.");
}

// std::nullopt means that the title can be written. The column counts characters from 1, not
// bytes: four letters and a blank put the emoji in column 6, though it starts at byte 9 in UTF-8.
// The length is checked against the 780 bytes that a record has for all its texts.
TEST(TitleProblem, NamesTheCharacterOrTheLength) {
    EXPECT_EQ(TitleProblem("Природа"), std::nullopt);
    EXPECT_EQ(TitleProblem("Тест 😀"), "символ «😀» (U+1F600) в столбце 6 нельзя записать в кодировке Windows-1251.");
    EXPECT_EQ(TitleProblem(std::string(781, 'x')),
              "название теста не помещается в запись файла теста: в ней 780 байт для текстов, а нужно 781; сократите "
              "текст.");
}

struct FormatCase {
    const char* name;
    std::string text;
    // Given with its dot. Letter case does not matter, as ".GIFT" must be recognised.
    std::string extension;
    std::optional<BankFormat> format;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class BankFormatTest : public ::testing::TestWithParam<FormatCase> {};

// The extension goes first: the case GiftExtension holds Aiken text and still gives Gift. With
// ".txt" the content decides, and std::nullopt says that neither format was recognised. An escaped
// brace is plain text and so is no sign of Gift.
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
