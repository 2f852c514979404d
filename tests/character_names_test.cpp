// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/character_names.h"

#include "authoring/source_format.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Checks the Russian messages for text that Windows-1251 cannot hold. The parameterized test
// encodes a string, takes the error with its byte offset, turns the offset into a column with
// ColumnOf and compares the whole sentence; the last test sends a complete source through the
// parser and compares the joined error text with its file name and line numbers. Columns count
// characters from 1, not bytes.
struct MissCase {
    const char* name;
    std::string text;
    std::string says;
    friend void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }
};

class UnwritableCharacterTest : public ::testing::TestWithParam<MissCase> {};

// What shows nothing is named by its code point, and a letter typed in two
// parts as the letter it makes.
TEST_P(UnwritableCharacterTest, NamesTheCharacterSoThatItCanBeFound) {
    const auto encoded = EncodeCp1251(GetParam().text);
    // Has to stop the test: error() may only be read when there is no value.
    ASSERT_FALSE(encoded.has_value());
    EXPECT_EQ(UnwritableCharacterText(GetParam().text, encoded.error(),
                                      ColumnOf(GetParam().text, encoded.error().offset)),
              GetParam().says);
}

// In "Visible" the emoji is at byte offset 9, after four two-byte letters and a space, yet in
// column 6. A combining mark has several outcomes: with «и» it makes «й», which the encoding has;
// with «e» it makes «é», which it lacks; with «ж» it makes no single letter; and at the start it
// has no letter to stand over.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnwritableCharacterTest,
    ::testing::Values(
        MissCase{"Visible", "Тест 😀", "символ «😀» (U+1F600) в столбце 6 нельзя записать в кодировке Windows-1251."},
        MissCase{"ZeroWidthSpace", "Да\u200Bнет",
                 "невидимый символ U+200B в столбце 3 нельзя записать в кодировке Windows-1251; удалите его."},
        MissCase{"ByteOrderMarkInside", "a\uFEFF",
                 "невидимый символ U+FEFF в столбце 2 нельзя записать в кодировке Windows-1251; удалите его."},
        MissCase{"ThinSpace", "5\u2009кг",
                 "особый пробел U+2009 в столбце 2 нельзя записать в кодировке Windows-1251; замените его обычным "
                 "пробелом."},
        MissCase{"DecomposedShortI", "Мои\u0306",
                 "знак U+0306 в столбце 4 вместе с «и» перед ним составляет букву «й»: так, из двух частей, её нельзя "
                 "записать в кодировке Windows-1251; наберите «й» одной буквой."},
        MissCase{"DecomposedYo", "Е\u0308лка",
                 "знак U+0308 в столбце 2 вместе с «Е» перед ним составляет букву «Ё»: так, из двух частей, её нельзя "
                 "записать в кодировке Windows-1251; наберите «Ё» одной буквой."},
        MissCase{"DecomposedLatin", "cafe\u0301",
                 "знак U+0301 в столбце 5 вместе с «e» перед ним составляет букву «é», а такой буквы в кодировке "
                 "Windows-1251 нет."},
        MissCase{"MarkOverAnotherLetter", "ж\u0301",
                 "надстрочный знак U+0301 в столбце 2 над «ж» нельзя записать в кодировке Windows-1251."},
        MissCase{"MarkAtTheStart", "\u0306и",
                 "надстрочный знак U+0306 в столбце 1 не стоит ни над какой буквой; его нельзя записать в кодировке "
                 "Windows-1251."},
        MissCase{"NotUtf8", "ab\xFF", "байты в столбце 3 не в кодировке UTF-8; сохраните файл в UTF-8."}),
    [](const auto& info) { return std::string(info.param.name); });

// The source names the column in its line, past the keyword.
TEST(UnwritableCharacter, TheSourceNamesTheColumnOfItsLine) {
    const auto parsed = ParseTestSource("Тест: T\nВопрос: Q\n(1) Да\u200B\n(0) Нет\nРезультат 0..1 = \"x\u0306\"\n");
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(SourceErrorsText("t.txt", parsed.error()),
              "t.txt:3: невидимый символ U+200B в столбце 7 нельзя записать в кодировке Windows-1251; удалите его.\n"
              "t.txt:5: надстрочный знак U+0306 в столбце 20 над «x» нельзя записать в кодировке Windows-1251.");
}

}  // namespace
}  // namespace quorvel
