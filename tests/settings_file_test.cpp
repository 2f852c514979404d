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
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using testing::ReadAll;
using testing::TempDir;
namespace fs = std::filesystem;

// Checks how a font size gets out of and into a small text file, and how the module's load and
// save calls use that file in the working directory. Most tests are tables: a struct row feeds a
// parameterised test, whose name ends in the row's own name or index, and works in a fresh
// temporary folder. The write tests read the raw bytes back, so blank, sign and line end all
// count. Outside Windows a forked child does the save for the folder-rights table and reports
// through a pipe, which keeps the test process's own user id unchanged. The last test changes
// process-wide state, the current folder and the quit callback, and puts both back.
struct ReadCase {
    const char* name;
    std::string content;
    int expected;
    // GoogleTest finds this friend by argument-dependent lookup and prints the short name; without
    // it a failure would dump the row's raw bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

// Empty because the rows carry all the data. The name has to differ from the ReadFontSizeSetting
// suite below, since GoogleTest does not let TEST and TEST_P share one suite name.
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
    // Reading must not create the file as a side effect of opening it.
    EXPECT_FALSE(fs::exists(dir.path() / "quorvel.ini"));
}

TEST(ReadFontSizeSetting, AFileThatCannotBeReadFails) {
    TempDir dir;
    // A folder under the file's name exists but cannot be read as text, so it must raise Failure
    // and not pass for a missing file, which would give 12.
    fs::create_directory(dir.path() / "quorvel.ini");
    EXPECT_THROW(ReadFontSizeSetting(Utf8FromPath(dir.path() / "quorvel.ini")), Failure);
}

struct WriteCase {
    std::int16_t fontSize;
    // The whole file expected after the save: a blank holds the place of the sign for zero and
    // above, a minus takes it below zero.
    const char* bytes;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.fontSize; }
};

class WriteFontSizeSettingTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFontSizeSettingTest, WritesTheNumberTextAndCrLf) {
    TempDir dir;
    // Longer than any text the rows write, so an old tail left behind after the new line would
    // show up in the byte comparison.
    const std::string path = dir.Write("quorvel.ini", "old content that is longer\r\n");
    WriteFontSizeSetting(path, GetParam().fontSize);
    EXPECT_EQ(ReadAll(path), GetParam().bytes);
    // Closes the circle: what was written must also read back as the same number, down to -32768,
    // the lowest 16-bit value.
    EXPECT_EQ(ReadFontSizeSetting(path), GetParam().fontSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFontSizeSettingTest,
                         ::testing::Values(WriteCase{12, " 12\r\n"}, WriteCase{7, " 7\r\n"}, WriteCase{-3, "-3\r\n"},
                                           WriteCase{0, " 0\r\n"}, WriteCase{-32768, "-32768\r\n"}));

TEST(WriteFontSizeSetting, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", " 20\r\n");
    // The third argument makes the save fail part-way; the old " 20" must then still be there
    // whole, neither emptied nor mixed with the new 9.
    EXPECT_THROW(WriteFontSizeSetting(path, 9, testing::FailAfter(1)), Failure);
    EXPECT_EQ(ReadAll(path), " 20\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // no leftovers
}

TEST(WriteFontSizeSetting, AFailedWriteSaysWhy) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", " 20\r\n");
    // The message has to quote the path exactly as the caller passed it, since that is how the
    // user finds the file.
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
    // The save creates a missing file but not a missing parent folder, so "gone" stays absent and
    // the call throws.
    EXPECT_THROW(WriteFontSizeSetting(Utf8FromPath(dir.path() / "gone" / "quorvel.ini"), 12), Failure);
}

// A file made read-only (mode 444, the read-only attribute of Windows) keeps
// the setting its owner fixed in it, and the save says so.
struct ReadOnlyCase {
    const char* name;
    // Bytes in the file before the save; they must be the same afterwards whether the save fails
    // or not.
    const char* held;
    bool fails;
    friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
};

class ReadOnlySettingsTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlySettingsTest, IsKept) {
    TempDir dir;
    const std::string path = dir.Write("quorvel.ini", GetParam().held);
    constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Replaces the permission bits altogether, so no write bit survives. It has to come after the
    // file is written, or the setup itself could be refused.
    fs::permissions(PathFromUtf8(path), kReadOnly);
    // The save runs once per row: here when a failure is expected, with its message caught, or on
    // the next line, where an unexpected exception fails the test.
    const std::string failure = GetParam().fails ? testing::FailureOf([&] { WriteFontSizeSetting(path, 9); }) : "";
    if (!GetParam().fails) WriteFontSizeSetting(path, 9);
    if (GetParam().fails) {
        EXPECT_EQ(failure, "Файл настроек «" + path +
                               "» только для чтения: он оставлен как есть, а размер шрифта 9 не сохранён.");
    }
    EXPECT_EQ(ReadAll(path), GetParam().held);
    // The owner's execute bit is masked out before the comparison; the other bits must still be
    // exactly 444, so a save may not loosen the mode on its way.
    EXPECT_EQ(fs::status(PathFromUtf8(path)).permissions() & fs::perms::all & ~fs::perms::owner_exec, kReadOnly);
    EXPECT_EQ(testing::EntryCount(dir.path()), 1);
}

// Bytes decide, not the number: "9\r\n" already means 9 but differs from the " 9\r\n" a save would
// write, so it fails. Only the identical bytes let the save succeed with nothing to change.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlySettingsTest,
                         ::testing::Values(ReadOnlyCase{"AnotherSize", " 20\r\n", true},
                                           ReadOnlyCase{"TheSameSizeWrittenOtherwise", "9\r\n", true},
                                           ReadOnlyCase{"TheSameBytes", " 9\r\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Where quorvel.ini lies decides how it is written. The writer is this user,
// or, for root, whom nothing stops, an ordinary user in a process of its own.
struct PlaceCase {
    const char* name;
    mode_t folderMode;           // of the folder that holds quorvel.ini
    // Link rows leave this empty although the victim file exists; the test looks at `link` first.
    std::optional<mode_t> file;  // quorvel.ini holding " 20", with this mode; none: not there
    int link;                    // 0: a file; 1: a link to ../home/victim.ini made by the writer; 2: by another user
    const char* after;           // what quorvel.ini, or the victim behind the link, then holds
    // Checked only when true, by comparing inode numbers; false makes no claim about how the file
    // was written.
    bool inPlace;                // the same file written over, not replaced
    const char* failure;         // the end of the failure's message; empty for none
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

constexpr uid_t kWriter = 65534;  // nobody, when the tests run as root
// Owns the link in the rows with link 2, so it has to differ from kWriter, which does the saving.
constexpr uid_t kAnother = 4321;

// Runs the save as the writer: the message of its failure, or "" when it saves.
std::string SaveAsTheWriter(const std::string& path) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    // A process of its own is needed because root cannot take its user id back after setuid, and
    // the test still has to inspect and remove the folder as root.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group goes first: once the user id is dropped, the process has no right to change
        // its group any more.
        if (::geteuid() == 0 && (::setgid(kWriter) != 0 || ::setuid(kWriter) != 0)) ::_exit(3);
        std::string said;
        try {
            WriteFontSizeSetting(path, 9);
        } catch (const Failure& failure) {
            said = failure.what();
        }
        // The message goes back through the pipe, and a short write turns into exit code 4.
        // Leaving by _exit keeps the child from running the test program's exit handlers and
        // flushing its copied buffers.
        const bool told = ::write(pipe[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(told ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string said;
    char piece[512];
    // The read returns 0 only when no write end is open, which is why the parent closes its own
    // copy first. Draining before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipe[0], piece, sizeof piece)) > 0;) said.append(piece, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit codes 3 and 4 or a signal give this text, which matches neither the empty string of a
    // success nor the openings of the real messages.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the writer died";
}

// Follows links, so for a link it gives the target's number; 0 stands for a file that cannot be
// looked up.
ino_t InodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_P(SettingsPlaceTest, SavesOrSaysWhy) {
    const PlaceCase& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.link == 2 && !root) GTEST_SKIP() << "only root may make a link that another user owns";
    TempDir dir;
    const uid_t writer = root ? kWriter : ::geteuid();
    const fs::path place = dir.path() / "place";
    fs::create_directory(place);
    // The file a link leads to lies in a folder of the writer's own.
    const fs::path home = dir.path() / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), writer, static_cast<gid_t>(-1)), 0);
    const fs::path victim = home / "victim.ini";
    const fs::path settings = place / "quorvel.ini";
    // The file whose bytes and inode are checked: for link rows the target, as a save through a
    // link must reach the file behind it.
    const fs::path written = c.link != 0 ? victim : settings;
    if (c.link != 0) {
        dir.Write("home/victim.ini", " 20\r\n");
        fs::create_symlink("../home/victim.ini", settings);
        // lchown changes the owner of the link itself; chown would follow it and change the victim
        // instead. A group of -1 leaves the group as it is.
        ASSERT_EQ(::lchown(settings.c_str(), c.link == 2 ? kAnother : writer, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(victim.c_str(), writer, static_cast<gid_t>(-1)), 0);
    } else if (c.file) {
        dir.Write("place/quorvel.ini", " 20\r\n");
        ASSERT_EQ(::chown(settings.c_str(), writer, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chmod(settings.c_str(), *c.file), 0);
    }
    ASSERT_EQ(::chown(place.c_str(), writer, static_cast<gid_t>(-1)), 0);
    // Comes last in the setup, because a mode such as 0555 would stop an ordinary user from
    // creating the files above. The mode is opened again right after the save so that the folder
    // can be listed and removed.
    ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
    const ino_t before = InodeOf(written);

    const std::string said = SaveAsTheWriter(Utf8FromPath(settings));
    ::chmod(place.c_str(), 0755);
    if (*c.failure == '\0') {
        EXPECT_EQ(said, "");
    } else {
        // Two openings are possible, a failed write or a settings file left alone on purpose; the
        // reason at the end is compared separately.
        EXPECT_TRUE(said.starts_with("Не удаётся записать файл настроек «" + Utf8FromPath(settings) + "»") ||
                    said.starts_with("Файл настроек «" + Utf8FromPath(settings) + "»"))
            << said;
        EXPECT_TRUE(said.ends_with(c.failure)) << said;
    }
    if (c.file || c.link != 0) {
        EXPECT_EQ(ReadAll(written), c.after);
        if (c.inPlace) {
            EXPECT_EQ(InodeOf(written), before);
        }
    } else {
        // With no file beforehand, an empty `after` means the failed save must not have left one
        // behind.
        EXPECT_EQ(fs::exists(settings), *c.after != '\0');
    }
    if (c.link != 0) {
        // The link itself must survive: a save that renamed a new file over it would turn it into
        // a plain file.
        EXPECT_TRUE(fs::is_symlink(settings));
    }
    EXPECT_EQ(testing::EntryCount(place), c.file || c.link != 0 || *c.after != '\0' ? 1 : 0);  // no leftovers
}

// Mode 0555 or 0111 leaves no way to put a new file beside the old one, so a writable file is
// written over and keeps its inode. Another user's link is refused in a folder open to others
// (01777) or to the group (0775), with the victim still at " 20", but followed in a 0755 folder
// that belongs to the writer.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlaceTest,
    ::testing::Values(
        PlaceCase{"AFileInAWritableFolder", 0755, 0644, 0, " 9\r\n", false, ""},
        PlaceCase{"NoFileInAWritableFolder", 0755, std::nullopt, 0, " 9\r\n", false, ""},
        PlaceCase{"AWritableFileInAFolderThatTakesNoNewFile", 0555, 0644, 0, " 9\r\n", true, ""},
        PlaceCase{"AWritableFileInAFolderThatTakesNothing", 0111, 0644, 0, " 9\r\n", true, ""},
        PlaceCase{"AReadOnlyFileInAFolderThatTakesNoNewFile", 0555, 0444, 0, " 20\r\n", true,
                  "только для чтения: он оставлен как есть, а размер шрифта 9 не сохранён."},
        PlaceCase{"NoFileInAFolderThatTakesNoNewFile", 0555, std::nullopt, 0, "", false, "нет доступа."},
        PlaceCase{"AFileInASharedFolder", 01777, 0640, 0, " 9\r\n", false, ""},
        PlaceCase{"NoFileInASharedFolder", 01777, std::nullopt, 0, " 9\r\n", false, ""},
        PlaceCase{"OwnLinkInASharedFolder", 01777, std::nullopt, 1, " 9\r\n", false, ""},
        PlaceCase{"AnotherUsersLinkInASharedFolder", 01777, std::nullopt, 2, " 20\r\n", true,
                  "это ссылка, которую сделал другой пользователь в общей папке; файл, на который она указывает, "
                  "не изменён."},
        PlaceCase{"AnotherUsersLinkInAGroupsFolder", 0775, std::nullopt, 2, " 20\r\n", true,
                  "это ссылка, которую сделал другой пользователь в общей папке; файл, на который она указывает, "
                  "не изменён."},
        PlaceCase{"AnotherUsersLinkInTheWritersFolder", 0755, std::nullopt, 2, " 9\r\n", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

// The shared module works on the settings file of the working directory.
TEST(Module1, LoadsAndSavesInTheWorkingDirectory) {
    TempDir dir;
    const fs::path before = fs::current_path();
    // The load and save calls take no path, so the current folder is what leads them to this file.
    // It is a setting of the whole process.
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

    // The callback refers to the local `quits`, so it must be cleared before the test returns. The
    // folder is left before TempDir goes, since Windows does not remove a current directory.
    Модуль1::QuitProgram = nullptr;
    fs::current_path(before);
}

}  // namespace
}  // namespace quorvel
