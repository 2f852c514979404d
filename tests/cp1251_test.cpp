// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/cp1251.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Checks the Windows-1251 decoder and encoder against fixed spellings and against each other.
// Bytes with a known UTF-8 form are run in both directions, and then all 256 bytes make the round
// trip. The long texts are compared with their bytes decoded one by one, so that test leans on the
// single-byte ones. Refusals are tested twice: first that encoding fails, then which offset and
// character the error reports.
struct Cp1251Case {
    unsigned char byte;
    const char* utf8;
    friend void PrintTo(const Cp1251Case& c, std::ostream* os) { *os << "byte " << static_cast<int>(c.byte); }
};

class Cp1251Test : public ::testing::TestWithParam<Cp1251Case> {};

TEST_P(Cp1251Test, DecodesAndEncodesTheByte) {
    const std::string byte(1, static_cast<char>(GetParam().byte));
    EXPECT_EQ(DecodeCp1251(byte), GetParam().utf8);
    EXPECT_EQ(EncodeCp1251(GetParam().utf8), byte);
}

// The bytes where code page tables disagree, and one of each kind of letter.
INSTANTIATE_TEST_SUITE_P(Bytes, Cp1251Test,
                         ::testing::Values(Cp1251Case{0x41, "A"}, Cp1251Case{0x80, "Ђ"}, Cp1251Case{0x88, "€"},
                                           Cp1251Case{0x98, "\xC2\x98"}, Cp1251Case{0xA0, "\xC2\xA0"},
                                           Cp1251Case{0xA8, "Ё"}, Cp1251Case{0xB8, "ё"}, Cp1251Case{0xB9, "№"},
                                           Cp1251Case{0xC0, "А"}, Cp1251Case{0xDF, "Я"}, Cp1251Case{0xE0, "а"},
                                           Cp1251Case{0xFF, "я"}, Cp1251Case{0x96, "–"}, Cp1251Case{0xAB, "«"}));

// The counter is an int because an unsigned char could not reach 256 to end the loop. Byte 0 takes
// part too, as the string is built with a length and not from a C string.
TEST(Cp1251, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(EncodeCp1251(DecodeCp1251(byte)), byte) << b;
    }
}

TEST(Cp1251, DecodesAWholeText) { EXPECT_EQ(DecodeCp1251("\xD2\xE5\xF1\xF2 1"), "Тест 1"); }

// Every byte in turn, over and over, in texts of many lengths: each text the characters of its bytes.
TEST(Cp1251, DecodesTextsOfAnyLength) {
    // Empty, one byte, both sides of 1024, and longer texts; 10000 bytes run through the 256
    // values 39 times and start a 40th round.
    for (const std::size_t length : {0, 1, 255, 1023, 1024, 1025, 3000, 10000}) {
        std::string bytes;
        std::string expected;
        for (std::size_t i = 0; i < length; ++i) {
            bytes += static_cast<char>(i % 256);
            // Decoding each byte alone gives an expected text that cannot depend on the length
            // under test.
            expected += DecodeCp1251(std::string(1, static_cast<char>(i % 256)));
        }
        EXPECT_EQ(DecodeCp1251(bytes), expected) << length;
    }
}

TEST(Cp1251, RefusesTextsItCannotHold) {
    EXPECT_FALSE(EncodeCp1251("日本"));      // no such letters in the code page
    EXPECT_FALSE(EncodeCp1251("😀"));         // outside the basic plane
    EXPECT_FALSE(EncodeCp1251("\xD0"));      // cut short
    EXPECT_FALSE(EncodeCp1251("\xC0\x80"));  // overlong
    EXPECT_FALSE(EncodeCp1251("\xFF"));      // not UTF-8 at all
}

struct MissCase {
    const char* name;
    const char* text;
    // Counted in bytes of the UTF-8 text, not in characters: in "Ёж 😀" the two letters take 2
    // bytes each and the blank 1, so the emoji is at 5.
    std::size_t offset;
    const char* character;  // empty: not valid UTF-8
    friend void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }
};

class Cp1251MissTest : public ::testing::TestWithParam<MissCase> {};

TEST_P(Cp1251MissTest, NamesTheFirstCharacterItCannotHold) {
    const auto encoded = EncodeCp1251(GetParam().text);
    // Stops the test here on success, because error() below may be read only from a failed result.
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.error().offset, GetParam().offset);
    EXPECT_EQ(encoded.error().character, GetParam().character);
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp1251MissTest,
                         ::testing::Values(MissCase{"NoSuchLetter", "日本", 0, "日"},
                                           MissCase{"FirstOfTwoAfterCyrillic", "Ёж 😀 и 日", 5, "😀"},
                                           MissCase{"CutShort", "ab\xD0", 2, ""},
                                           MissCase{"Overlong", "Да\xC0\x80", 4, ""},
                                           MissCase{"NotUtf8BeforeALetter", "\xFF日", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp1251, FindsNothingAmissInATextItHolds) {
    EXPECT_TRUE(EncodeCp1251(""));
    EXPECT_TRUE(EncodeCp1251("Тест № 1 — «ёлка» €"));
}

}  // namespace
}  // namespace quorvel
