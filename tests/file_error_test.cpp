// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Why a file cannot be opened: the kind of error each case gives, and the
// Russian words each kind is shown in.

#include "engine/byte_source.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorvel {

// Table-driven GoogleTest checks of how opening a path fails and how that failure is worded. Each
// table row becomes one test: the first suite builds a path in a fresh temporary folder and
// compares the error, the second also chooses what a missing file should do, and the third feeds
// hand-made errors to the text function without touching the disk. This printer shows kind and
// number when a comparison fails. It stands outside the unnamed namespace because GoogleTest finds
// it by argument-dependent lookup in the namespace of FileError.
void PrintTo(const FileError& error, std::ostream* os) {
    *os << "kind " << static_cast<int>(error.kind) << ", number " << error.number;
}

namespace {

using testing::TempDir;
namespace fs = std::filesystem;

struct OpenErrorCase {
    // Used both as the test name suffix and as the printed parameter, so it must be unique within
    // its instantiation and made of letters, digits or underscores.
    const char* name;
    // A function rather than a ready path, because the parameters are built before the test body
    // creates its folder.
    std::function<fs::path(const TempDir& dir)> make;  // the path to open
    FileError error;
    friend void PrintTo(const OpenErrorCase& c, std::ostream* os) { *os << c.name; }
};

// Needs no state of its own; two instantiations share it, one for every platform and one for POSIX
// only.
class OpenErrorTest : public ::testing::TestWithParam<OpenErrorCase> {};

TEST_P(OpenErrorTest, GivesTheKind) {
    TempDir dir;
    const Expected<RegularFile, FileError> opened = RegularFile::Open(GetParam().make(dir));
    // Stops here on an unexpected success, since there would be no error to compare below.
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), GetParam().error);
}

// The first two rows differ only in the parent: for gone.tst the folder exists and the file does
// not, while for no/a.tst the folder itself is absent.
INSTANTIATE_TEST_SUITE_P(
    Paths, OpenErrorTest,
    ::testing::Values(OpenErrorCase{"MissingFile", [](const TempDir& dir) { return dir.path() / "gone.tst"; },
                                    FileError{FileErrorKind::MissingFile}},
                      OpenErrorCase{"MissingFolder", [](const TempDir& dir) { return dir.path() / "no" / "a.tst"; },
                                    FileError{FileErrorKind::MissingFolder}},
                      OpenErrorCase{"Folder",
                                    [](const TempDir& dir) {
                                        // The folder carries the .tst ending, so the refusal has
                                        // to come from what is at the path, not from its name.
                                        fs::create_directory(dir.path() / "folder.tst");
                                        return dir.path() / "folder.tst";
                                    },
                                    FileError{FileErrorKind::Folder}}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(PosixPaths, OpenErrorTest,
                         ::testing::Values(OpenErrorCase{"Fifo",
                                                         [](const TempDir& dir) {
                                                             const fs::path path = dir.path() / "fifo.tst";
                                                             // Nothing ever opens this pipe for writing, so an
                                                             // ordinary blocking open for reading would hang the
                                                             // test instead of failing it.
                                                             mkfifo(path.c_str(), 0644);
                                                             return path;
                                                         },
                                                         FileError{FileErrorKind::NotRegularFile}},
                                           OpenErrorCase{"Device", [](const TempDir&) { return fs::path("/dev/null"); },
                                                         FileError{FileErrorKind::NotRegularFile}},
                                           OpenErrorCase{"LinkLoop",
                                                         [](const TempDir& dir) {
                                                             // Link targets are resolved from the link's own
                                                             // folder, so a.tst leads to b.tst and back again.
                                                             // The first link may be made while its target does
                                                             // not exist yet.
                                                             fs::create_symlink("b.tst", dir.path() / "a.tst");
                                                             fs::create_symlink("a.tst", dir.path() / "b.tst");
                                                             return dir.path() / "a.tst";
                                                         },
                                                         FileError{FileErrorKind::System, ELOOP}},
                                           // A file where a folder of the path should be is not a missing folder.
                                           OpenErrorCase{"FileInThePath",
                                                         [](const TempDir& dir) {
                                                             // With plain being a file, the lookup of a.tst
                                                             // beneath it ends in ENOTDIR, and the expected error
                                                             // keeps that number beside the kind System.
                                                             dir.Write("plain", "");
                                                             return dir.path() / "plain" / "a.tst";
                                                         },
                                                         FileError{FileErrorKind::System, ENOTDIR}}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// A file gone since it was chosen may read as empty; nothing else that is not there does.
struct MissingCase {
    const char* name;
    // UTF-8, and must stay relative: joining an absolute path would replace the temporary folder.
    const char* relative;
    MissingFile missing;
    bool opens;             // as an empty file
    // Compared only when opens is false, so the row that opens leaves it as {}.
    FileErrorKind refusal;  // when it does not
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class FileSourceMissingTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(FileSourceMissingTest, OpensEmptyOrFails) {
    TempDir dir;
    const fs::path path = dir.path() / PathFromUtf8(GetParam().relative);
    const Expected<FileSource, FileError> opened = FileSource::Open(path, GetParam().missing);
    if (GetParam().opens) {
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->size(), 0);
    } else {
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), FileError{GetParam().refusal});
    }
    // Checked after either outcome: opening must not create the file, even when a missing one
    // reads as empty.
    EXPECT_FALSE(fs::exists(path));
}

// The first two rows use the same path and differ only in the MissingFile choice. The third asks
// for ReadsEmpty and is still refused, because its folder is missing too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSourceMissingTest,
    ::testing::Values(MissingCase{"GoneFileReadsEmpty", "gone.tst", MissingFile::ReadsEmpty, true, {}},
                      MissingCase{"GoneFileFails", "gone.tst", MissingFile::Fails, false, FileErrorKind::MissingFile},
                      MissingCase{"GoneFolderFails", "no/a.tst", MissingFile::ReadsEmpty, false,
                                  FileErrorKind::MissingFolder}),
    [](const auto& info) { return std::string(info.param.name); });

// The words of each kind: the end of every message about a file that cannot be opened or read.
struct TextCase {
    const char* name;
    FileError error;
    const char* text;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class FileErrorTextTest : public ::testing::TestWithParam<TextCase> {};

// Errors are made by hand, so a case such as EACCES does not depend on the rights of the user
// running the tests.
TEST_P(FileErrorTextTest, SaysWhatIsWrongInRussian) { EXPECT_EQ(FileErrorText(GetParam().error), GetParam().text); }

// For the kind System the number picks the words: EACCES gives "нет доступа", while 9999, which
// has no words of its own, is shown as the number itself.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileErrorTextTest,
    ::testing::Values(TextCase{"MissingFile", {FileErrorKind::MissingFile}, "нет такого файла"},
                      TextCase{"MissingFolder", {FileErrorKind::MissingFolder}, "нет такой папки"},
                      TextCase{"Folder", {FileErrorKind::Folder}, "это папка, а не файл"},
                      TextCase{"NotRegularFile", {FileErrorKind::NotRegularFile}, "это не обычный файл"},
                      TextCase{"SystemNoAccess", {FileErrorKind::System, EACCES}, "нет доступа"},
                      // ENOENT alone tells no file from no folder: the system's words
                      TextCase{"SystemNotThere", {FileErrorKind::System, ENOENT}, "нет такого файла или папки"},
                      TextCase{"SystemUnknown", {FileErrorKind::System, 9999}, "системная ошибка номер 9999"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
