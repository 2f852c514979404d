// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/settings_file.h"

#include "program/module1.h"
#include "shared/failure.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TempDir;
namespace fs = std::filesystem;

struct ReadCase {
    const char* name;
    std::string content;
    int expected;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadFontSizeSettingTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFontSizeSettingTest, ReadsTheFirstLine) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", GetParam().content);
    EXPECT_EQ(ReadFontSizeSetting(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFontSizeSettingTest,
    ::testing::Values(
        ReadCase{"AsWritten", " 12\r\n", 12}, ReadCase{"Bare", "12", 12}, ReadCase{"HalfDown", "12.5", 12},
        ReadCase{"HalfUp", "13.5", 14}, ReadCase{"OutOfWindowRange", "40\r\n", 40}, ReadCase{"Negative", "-3\r\n", -3},
        ReadCase{"Junk", "abc\r\n", 0}, ReadCase{"EmptyLine", "\r\n20\r\n", 0},
        ReadCase{"OnlyFirstLineCounts", " 9\r\n 20\r\n", 9}, ReadCase{"LineFeedIsSkipped", "1\n4\r\n", 14},
        ReadCase{"EmptyFile", "", 12}, ReadCase{"TooLarge", "32768\r\n", 12}, ReadCase{"TooSmall", "-40000", 12},
        ReadCase{"EndlessDigits", std::string(400, '9'), 12},
        ReadCase{"TinyFraction", "0." + std::string(400, '0') + "1\r\n", 0},
        // Only the first 4 KiB are read: a number that ends inside them reads as it
        // would from the whole line, one that runs on to their end does not fit.
        ReadCase{"NumberInALongLine", std::string(3000, ' ') + "14" + std::string(9000, 'x') + "\r\n", 14},
        ReadCase{"NumberInALongLastLine", "9" + std::string(9000, 'x'), 9},
        // Blanks are skipped inside a number, so one whose blanks run on to the end of
        // the 4 KiB may still go on after them.
        ReadCase{"BlanksAfterTheNumberPastTheFirst4KiB", "9" + std::string(9000, ' ') + "x", 12},
        ReadCase{"NumberPastTheFirst4KiB", std::string(5000, ' ') + "14\r\n", 12},
        ReadCase{"DigitsPastTheFirst4KiB", "1" + std::string(5000, '0'), 12},
        ReadCase{"NumberEndsAtTheFirst4KiB", std::string(4093, ' ') + "14x", 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFontSizeSetting, AMissingFileGivesTheDefault) {
    TempDir dir;
    EXPECT_EQ(ReadFontSizeSetting(Utf8FromPath(dir.path() / "quorvel.ini")), 12);
    EXPECT_FALSE(fs::exists(dir.path() / "quorvel.ini"));
}

TEST(ReadFontSizeSetting, AFileThatCannotBeReadFails) {
    TempDir dir;
    fs::create_directory(dir.path() / "quorvel.ini");
    EXPECT_THROW(ReadFontSizeSetting(Utf8FromPath(dir.path() / "quorvel.ini")), Failure);
}

struct WriteCase {
    std::int16_t fontSize;
    const char* bytes;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.fontSize; }
};

class WriteFontSizeSettingTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFontSizeSettingTest, WritesTheNumberTextAndCrLf) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", "old content that is longer\r\n");
    WriteFontSizeSetting(path, GetParam().fontSize);
    EXPECT_EQ(ReadAll(path), GetParam().bytes);
    EXPECT_EQ(ReadFontSizeSetting(path), GetParam().fontSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFontSizeSettingTest,
                         ::testing::Values(WriteCase{12, " 12\r\n"}, WriteCase{7, " 7\r\n"}, WriteCase{-3, "-3\r\n"},
                                           WriteCase{0, " 0\r\n"}, WriteCase{-32768, "-32768\r\n"}));

TEST(WriteFontSizeSetting, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", " 20\r\n");
    EXPECT_THROW(WriteFontSizeSetting(path, 9, testing::FailAfter(1)), Failure);
    EXPECT_EQ(ReadAll(path), " 20\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // no leftovers
}

TEST(WriteFontSizeSetting, AFailedWriteSaysWhy) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", " 20\r\n");
    EXPECT_EQ(testing::FailureOf([&] { WriteFontSizeSetting(path, 9, testing::FailAfter(3)); }),
              "Не удаётся записать файл настроек «" + path + "»: не хватает места или нет доступа.");
}

TEST(WriteFontSizeSetting, CreatesAMissingFile) {
    TempDir dir;
    const auto path = Utf8FromPath(dir.path() / "quorvel.ini");
    WriteFontSizeSetting(path, 26);
    EXPECT_EQ(ReadAll(path), " 26\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFontSizeSetting, AMissingFolderFails) {
    TempDir dir;
    EXPECT_THROW(WriteFontSizeSetting(Utf8FromPath(dir.path() / "gone" / "quorvel.ini"), 12), Failure);
}

// The shared module works on the settings file of the working directory.
TEST(Module1, LoadsAndSavesInTheWorkingDirectory) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    dir.Write("quorvel.ini", "17\r\n");
    int quits = 0;
    Модуль1::QuitProgram = [&] { ++quits; };

    Модуль1::LoadSettings();
    EXPECT_EQ(Модуль1::FontSize, 17);
    Модуль1::FontSize = 22;
    Модуль1::SaveAndQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(ReadAll(dir.path() / "quorvel.ini"), " 22\r\n");

    Модуль1::QuitProgram = nullptr;
    fs::current_path(before);
}

}  // namespace
}  // namespace quorvel
