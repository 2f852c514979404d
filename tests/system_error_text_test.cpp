// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/system_error_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quorvel {
namespace {

// Pins the Russian wording that SystemErrorText gives for errno values. A table pairs each number
// with its exact text, and two numbers may share one, as EACCES and EPERM do. A quota test joins
// in where the platform has that error, and a sweep over low numbers looks for Latin letters that
// would betray the system's own message.
struct ErrorCase {
    const char* name;
    int number;
    const char* text;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class SystemErrorTextTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SystemErrorTextTest, SaysWhatTheErrorMeansInRussian) {
    EXPECT_EQ(SystemErrorText(GetParam().number), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, SystemErrorTextTest,
    ::testing::Values(
        // A file that is not there is not a missing folder.
        ErrorCase{"NoEntry", ENOENT, "нет такого файла или папки"}, ErrorCase{"NoAccess", EACCES, "нет доступа"},
        ErrorCase{"NotPermitted", EPERM, "нет доступа"},
        ErrorCase{"ReadOnly", EROFS, "файловая система доступна только для чтения"},
        ErrorCase{"NoSpace", ENOSPC, "на диске не хватает места"},
        ErrorCase{"NameTooLong", ENAMETOOLONG, "слишком длинное имя файла или путь"},
        ErrorCase{"LinkLoop", ELOOP, "ссылки на файл образуют петлю"},
        ErrorCase{"TooManyOpen", EMFILE, "открыто слишком много файлов"},
        ErrorCase{"TooManyOpenInTheSystem", ENFILE, "открыто слишком много файлов"},
        ErrorCase{"InputOutput", EIO, "ошибка ввода-вывода"}, ErrorCase{"FileTooLarge", EFBIG, "файл слишком велик"},
        ErrorCase{"NotAFolder", ENOTDIR, "часть пути не является папкой"},
        ErrorCase{"AFolder", EISDIR, "это папка, а не файл"}, ErrorCase{"Busy", EBUSY, "файл занят"},
        ErrorCase{"OtherDisk", EXDEV, "файл находится на другом диске"},
        ErrorCase{"Unknown", 9999, "системная ошибка номер 9999"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef EDQUOT
// EDQUOT is a macro that some platforms lack. The check stands outside the table because an #ifdef
// inside the arguments of a macro is not portable.
TEST(SystemErrorText, SaysTheQuotaIsFull) { EXPECT_EQ(SystemErrorText(EDQUOT), "превышена дисковая квота"); }
#endif

// No text falls back to the system's own, which is English.
TEST(SystemErrorText, NoErrorNumberIsExplainedInEnglish) {
    for (int number = 1; number < 200; ++number) {
        const std::string text = SystemErrorText(number);
        // Digits are allowed, since an unknown number such as 9999 is spelt out in its text. In
        // UTF-8 the bytes of Cyrillic letters are above 0x7F, so they cannot match a Latin letter
        // here.
        EXPECT_EQ(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << number << ": " << text;
    }
}

}  // namespace
}  // namespace quorvel
