// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/number_text.h"

#include "shared/failure.h"
#include "shared/int16.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

struct ParseCase {
    const char* text;
    double expected;
    friend void PrintTo(const ParseCase& c, std::ostream* os) {
        *os << '"';
        // Tabs and line ends are printed as escapes so that a case stays on one line in the test
        // listing. The std::string in the last branch gives the whole conditional one type.
        for (const char* p = c.text; *p; ++p) {
            *os << (*p == '\t' ? "\\t" : *p == '\n' ? "\\n" : *p == '\r' ? "\\r" : std::string(1, *p));
        }
        *os << '"';
    }
};

class ParseLeadingNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLeadingNumberTest, ReadsTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Spaces, tabs and line feeds are skipped even between digits, so " 1 2" is 12, but a carriage
// return ends the number: "12\r34" is 12 and "\r12" is 0. A comma or a second point ends it too,
// as in "1.2.3", which gives 1.2. Without any digit the result is 0, not a failure.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLeadingNumberTest,
                         ::testing::Values(ParseCase{"12", 12}, ParseCase{" 12", 12}, ParseCase{"12abc", 12},
                                           ParseCase{" 1 2", 12}, ParseCase{"\t1\n2", 12}, ParseCase{"-3", -3},
                                           ParseCase{"+7", 7}, ParseCase{"- 3", -3}, ParseCase{"12.5", 12.5},
                                           ParseCase{"1 . 5", 1.5}, ParseCase{".5", 0.5}, ParseCase{"-.5", -0.5},
                                           ParseCase{"7.", 7}, ParseCase{"12,5", 12}, ParseCase{"1.2.3", 1.2},
                                           ParseCase{"", 0}, ParseCase{"abc", 0}, ParseCase{"-", 0}, ParseCase{".", 0},
                                           ParseCase{"\r12", 0}, ParseCase{"12\r34", 12}, ParseCase{"0012", 12},
                                           ParseCase{"99999", 99999}));

// 500 nines lie far above the largest double, about 1.8e308, and must give infinity rather than
// throw.
TEST(ParseLeadingNumber, AnEndlessRunOfDigitsIsInfinite) {
    EXPECT_TRUE(std::isinf(ParseLeadingNumber(std::string(500, '9'))));
    EXPECT_LT(ParseLeadingNumber("-" + std::string(500, '9')), 0);
}

struct TinyCase {
    const char* name;
    std::string text;
    // Compared exactly, with no tolerance; -0.0 here asks for a negative zero.
    double expected;
    friend void PrintTo(const TinyCase& c, std::ostream* os) { *os << c.name; }
};

class TinyFractionTest : public ::testing::TestWithParam<TinyCase> {};

// A fraction below the smallest double is zero, not an overflow.
TEST_P(TinyFractionTest, ReadsAsTheNearestDouble) {
    const double value = ParseLeadingNumber(GetParam().text);
    EXPECT_EQ(value, GetParam().expected);
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().expected));
    // Called without a label and expected to return 0, so a vanishing fraction is no overflow for
    // the 16-bit step either.
    EXPECT_EQ(RoundToInt16(value), 0);
}

// After 400 zeros the first digit stands for 10^-401, below the smallest double of about 4.9e-324.
// With 323 zeros a 5 is 5e-324, which still rounds to that smallest double.
const std::string kZeros(400, '0');

INSTANTIATE_TEST_SUITE_P(Cases, TinyFractionTest,
                         ::testing::Values(TinyCase{"BelowTheSmallestDouble", "0." + kZeros + "1", 0.0},
                                           TinyCase{"NegativeKeepsItsSign", "-." + kZeros + "1", -0.0},
                                           TinyCase{"WithBlanks", " 0 . " + kZeros + "9x", 0.0},
                                           TinyCase{"LeadingZerosToo", kZeros + "." + kZeros + "5", 0.0},
                                           TinyCase{"SmallestDouble", "0." + std::string(323, '0') + "5",
                                                    4.9406564584124654e-324}),
                         [](const auto& info) { return std::string(info.param.name); });

class WholeNumberTest : public ::testing::TestWithParam<TinyCase> {};

// Whole numbers, short or long, give the nearest double and keep their sign.
TEST_P(WholeNumberTest, ReadsAsTheNearestDouble) {
    const double value = ParseLeadingNumber(GetParam().text);
    EXPECT_EQ(value, GetParam().expected);
    EXPECT_EQ(std::signbit(value), std::signbit(GetParam().expected));
}

// Above 2^53 = 9007199254740992 doubles are 2 apart, so 9007199254740993 and 9999999999999999 both
// lie halfway between two of them. The tie goes to the even one: 9007199254740992 and 1e16.
INSTANTIATE_TEST_SUITE_P(Cases, WholeNumberTest,
                         ::testing::Values(TinyCase{"FifteenDigits", "999999999999999", 999999999999999.0},
                                           TinyCase{"FifteenDigitsNegative", "-123456789012345", -123456789012345.0},
                                           TinyCase{"SixteenDigits", "9999999999999999", 1e16},
                                           TinyCase{"PastTheExactDoubles", "9007199254740993", 9007199254740992.0},
                                           TinyCase{"LeadingZeros", std::string(20, '0') + "7", 7.0},
                                           TinyCase{"NegativeZero", "-0", -0.0}, TinyCase{"Zero", "0", 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundCase {
    double x;
    int expected;
    // Named by value: the default name would show the struct's padding bytes,
    // which differ from build to build.
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.x << " to " << c.expected; }
};

class RoundToInt16Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt16Test, RoundsHalvesToEven) {
    EXPECT_EQ(RoundToInt16(GetParam().x), GetParam().expected) << GetParam().x;
}

// Ties go to the even neighbour: 12.5 to 12, 13.5 to 14, -2.5 to -2. The range applies to the
// rounded value, so -32768.5 is accepted as -32768.
INSTANTIATE_TEST_SUITE_P(Cases, RoundToInt16Test,
                         ::testing::Values(RoundCase{12.5, 12}, RoundCase{13.5, 14}, RoundCase{7.5, 8},
                                           RoundCase{8.5, 8}, RoundCase{26.5, 26}, RoundCase{26.6, 27},
                                           RoundCase{-2.5, -2}, RoundCase{-3.5, -4}, RoundCase{-2.6, -3},
                                           RoundCase{0.49, 0}, RoundCase{32767.4, 32767}, RoundCase{-32768.5, -32768},
                                           RoundCase{-0.0, 0}));

class RoundToInt16OverflowTest : public ::testing::TestWithParam<double> {};

TEST_P(RoundToInt16OverflowTest, FailsOutside16Bits) {
    // FailureOf throws std::logic_error when the call returns normally, so a value wrongly
    // accepted fails the test here.
    const std::string message = testing::FailureOf([&] { RoundToInt16(GetParam(), "размер шрифта"); });
    EXPECT_NE(message.find("переполнение: размер шрифта"), std::string::npos) << message;
}

// 32767.5 is the first value past the top, as its tie rounds to 32768. NAN needs its own case:
// every ordered comparison with it is false, so a check for "too small or too large" alone would
// let it through.
INSTANTIATE_TEST_SUITE_P(Cases, RoundToInt16OverflowTest,
                         ::testing::Values(32767.5, 32768.0, -32768.6, -32769.0, 1e300, INFINITY, -INFINITY, NAN));

// The blank stands where a minus sign would, and zero counts as non-negative.
TEST(FormatNumberText, PutsABlankBeforeNonNegativeNumbers) {
    EXPECT_EQ(FormatNumberText(12), " 12");
    EXPECT_EQ(FormatNumberText(0), " 0");
    EXPECT_EQ(FormatNumberText(-3), "-3");
    EXPECT_EQ(FormatNumberText(-32768), "-32768");
    EXPECT_EQ(FormatNumberText(32767), " 32767");
}

// Both limits can be reached, and one step past either throws instead of wrapping round.
TEST(CheckedAdd, StaysWithin16Bits) {
    EXPECT_EQ(CheckedAdd(32766, 1, "сумма"), 32767);
    EXPECT_EQ(CheckedAdd(-32767, -1, "сумма"), -32768);
    EXPECT_THROW(CheckedAdd(32767, 1, "сумма"), Failure);
    EXPECT_THROW(CheckedAdd(-32768, -1, "сумма"), Failure);
}

}  // namespace
}  // namespace quorvel
