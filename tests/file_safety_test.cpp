// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Files that are not what they seem: FIFOs and devices in place of a file, links,
// private files, long names, a writer killed or stopped by the file size limit.

#include "authoring/source_file.h"
#include "engine/record_file.h"
#include "program/settings_file.h"
#include "shared/atomic_file.h"
#include "shared/failure.h"
#include "shared/quoted.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"
#include "tests/fixtures.h"
#include "tests/tool_runner.h"
#include "tools/tool_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using testing::Band;
using testing::Header;
using testing::Question;
using testing::ReadAll;
using testing::TempDir;
using testing::Tool;
using testing::ToolOutput;
namespace fs = std::filesystem;

// Runs the file readers and writers and the tool's commands against real files in a temporary
// folder, then checks the bytes, exit statuses, messages and what the folder holds afterwards. A
// test that needs files makes its own folder, so tests do not see one another's files. Calls that
// may block, be killed or lower the process's limits run in a forked child, which reports back by
// its exit status, while the files it changed stay visible to the parent. Tests that need FIFOs,
// symbolic links, permissions or signals are compiled only outside Windows.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(Utf8FromPath(entry.path().filename()));
    return names;
}

// The build tests write this as their source and compare the file with it afterwards, so a refused
// build that still touched the file would show.
constexpr const char* kSource = "Тест: T\nВопрос: Q\n(1) a\n(2) b\nРезультат 0..2: r\n";

// dump prints the bytes that nlohmann's dump(2) makes of the whole array.
class DumpBytesTest : public ::testing::TestWithParam<std::vector<TestRecord>> {};

// The expected text is rebuilt from the output itself: parse, push each record into a new array,
// dump again. This json type keeps object keys sorted, so keys printed in another order fail here
// as surely as wrong spacing or escapes do.
TEST_P(DumpBytesTest, AreThoseOfTheWholeArray) {
    TempDir dir;
    const std::string path = dir.WriteTest("t.tst", GetParam());
    const ToolOutput r = Tool({"dump", path});
    ASSERT_EQ(r.status, 0) << r.err;
    // Starting from an explicit array matters for the file without records: a default json value
    // is null and would dump as "null", while the expected output there is "[]" and a newline.
    nlohmann::json whole = nlohmann::json::array();
    for (const auto& record : nlohmann::json::parse(r.out)) whole.push_back(record);
    EXPECT_EQ(r.out, whole.dump(2) + "\n");
    // The comparison above cannot notice a record missing from the output, since both sides come
    // from that output; the count can.
    EXPECT_EQ(whole.size(), GetParam().size());
}

// The cases are no records, one record, and three records whose texts hold quotes, a backslash, a
// tab and line breaks, which JSON must escape, along with a negative point value.
INSTANTIATE_TEST_SUITE_P(Files, DumpBytesTest,
                         ::testing::Values(std::vector<TestRecord>{}, std::vector<TestRecord>{Header("Один", 0)},
                                           std::vector<TestRecord>{Header("Тест «\"кавычки\"»\r\n\\", 1),
                                                                   Question("Q\tтаб", {"a", "b"}, {1, -2}, 2),
                                                                   Band(0, 5, "Итог\nстрока")}));

TEST(Dump, ADamagedRecordLaterInTheFilePrintsNothing) {
    TempDir dir;
    // Two whole records are followed by a tail of four bytes, so the third is the damaged one. The
    // literal is split because "\x00ab" would be read as one long hex escape, and the length 4 is
    // given because the text holds a zero byte that would otherwise end it.
    const std::string path =
        dir.Write("bad.tst", testing::RecordBytes(Header("T", 1)) + testing::RecordBytes(Question("Q", {"a"}, {1})) +
                                 std::string("\x10\x00"
                                             "ab",
                                             4));
    const ToolOutput r = Tool({"dump", path});
    EXPECT_EQ(r.status, 2);
    // Two good records come before the damaged one, so output printed record by record would leave
    // the start of an array here.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("записи 3"), std::string::npos) << r.err;
}

TEST(Build, OverItsOwnSourceIsRefused) {
    TempDir dir;
    const std::string source = dir.Write("same.txt", kSource);
    const ToolOutput r = Tool({"build", source, source});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("это тот же файл, что и исходный текст"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(source), kSource);
}

TEST(Build, ASourceOverTheLimitIsRefused) {
    TempDir dir;
    const std::string source = dir.Write("big.txt", kSource);
    // Growing the file by resize fills the added part with zero bytes, so no large text has to be
    // built in memory. The size is one byte past the limit, the smallest that must be refused.
    fs::resize_file(PathFromUtf8(source), kMaxSourceBytes + 1);
    const std::string out = Utf8FromPath(dir.path() / "big.tst");
    const ToolOutput r = Tool({"build", source, out});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("больше 100 МБ (104 857 600 байт)"), std::string::npos) << r.err;
    // The refusal has to come before the output file is created.
    EXPECT_FALSE(fs::exists(PathFromUtf8(out)));
}

// No test file has more records than 16-bit numbers count: a larger file is
// refused before its records are read, however large it is.
class OversizedTestFileTest : public ::testing::TestWithParam<long long> {};

TEST_P(OversizedTestFileTest, HasNoSource) {
    TempDir dir;
    const std::string path = dir.Write("big.tst", testing::RecordBytes(Header("T", 1)));
    std::error_code cannot;
    // The overload with an error code does not throw, so a file system that cannot hold a file of
    // this size leads to a skipped test rather than a failed one.
    fs::resize_file(PathFromUtf8(path), static_cast<std::uintmax_t>(GetParam()), cannot);
    if (cannot) GTEST_SKIP() << "this file system holds no such file: " << cannot.message();
    const ToolOutput r = Tool({"source", path});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    // Adding 799 before dividing rounds up, so a partial record at the end is counted. For
    // 26213601 bytes this gives 26214400 / 800 = 32768, one record more than the 32767 allowed.
    EXPECT_EQ(r.err, "Файл теста " + Quoted(path) + " нельзя записать исходным текстом: в нём " +
                         std::to_string((GetParam() + 799) / 800) +
                         " записей по 800 байт, а в файле теста их не больше 32767 (26213600 байт): номера "
                         "записей 16-битные.\n");
}

// The first size is one byte over the limit. The other two, 4 GiB and 1 TiB, have 32 zero low
// bits, so a size cut to 32 bits anywhere on the way would look like an empty file.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizedTestFileTest, ::testing::Values(32767LL * 800 + 1, 4LL << 30, 1LL << 40),
                         [](const auto& info) { return std::to_string(info.param); });

// A valid name is written whatever room the temporary's name would take.
class LongNameTest : public ::testing::TestWithParam<std::string> {};

// Writing twice covers both ways in: the first call creates the file, the second replaces one that
// is there. The single entry at the end shows that neither call left a temporary behind.
TEST_P(LongNameTest, IsWritten) {
    TempDir dir;
    const fs::path target = dir.path() / PathFromUtf8(GetParam());
    ASSERT_TRUE(ReplaceFileContents(target, "old"));
    const Expected<void> replaced = ReplaceFileContents(target, "new");
    ASSERT_TRUE(replaced) << replaced.error();
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(testing::EntryCount(dir.path()), 1);
}

std::string Repeated(int count, const std::string& piece) {
    std::string text;
    for (int k = 0; k < count; ++k) text += piece;
    return text;
}

// The names take 249 bytes (245 + 4) and 244 bytes in UTF-8 (120 two-byte letters + 4). Where a
// name may have 255 bytes both are valid, but a temporary named after the target with a longer
// suffix would not fit.
INSTANTIATE_TEST_SUITE_P(Names, LongNameTest,
                         ::testing::Values(Repeated(245, "x") + ".tst", Repeated(120, "ж") + ".tst"));

// The temporary of a writer that is gone goes at the next write; a live writer's stays.
// A file read past the system's cache gives the bytes a plain read gives,
// whatever the read: reads that are no whole blocks fall back to plain ones.
struct PastCacheRead {
    const char* name;
    long long offset;
    std::size_t count;
    // When false, the destination is moved one byte off the block boundary, which leaves offset
    // and count as they were.
    bool alignedMemory;
    // GoogleTest finds this function by argument-dependent lookup and prints the case's name
    // instead of the raw bytes of the struct.
    friend void PrintTo(const PastCacheRead& read, std::ostream* os) { *os << read.name; }
};

class PastCacheReadTest : public ::testing::TestWithParam<PastCacheRead> {};

// Opens the file, switches it to reading past the cache, then reads the case's range and after it
// the whole file through the same object, so a fallback must leave the object usable.
TEST_P(PastCacheReadTest, GivesTheFilesBytes) {
    std::string bytes(10000, '\0');
    // The term i * 7 alone repeats every 256 bytes and would make all blocks alike. Adding the
    // block number tells them apart: byte 0 is 0, byte 4096 is 1 and byte 8192 is 2, so a read
    // from the wrong block is noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    const TempDir dir;
    const std::string path = dir.Write("t.tst", bytes);
    Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
    ASSERT_TRUE(file);
    file->ReadPastCache();
    constexpr std::size_t kAlignment = 4096;
    std::vector<char> memory(bytes.size() + 2 * kAlignment);
    // Moves up to the next multiple of 4096. An address 16 past a boundary moves by 4080, and one
    // already on a boundary moves by a full 4096. The two spare blocks in the vector cover that
    // shift and the extra byte below.
    char* into = memory.data() + (kAlignment - reinterpret_cast<std::uintptr_t>(memory.data()) % kAlignment);
    if (!GetParam().alignedMemory) ++into;
    // The buffer has room for the file's size after the shift, so a new case with a larger count
    // must stop here before it writes past the end.
    ASSERT_LE(GetParam().count, bytes.size());
    const Expected<std::size_t, FileError> got = file->ReadAt(GetParam().offset, into, GetParam().count);
    ASSERT_TRUE(got);
    // substr stops at the end of the data, so this also fixes the count of a short read: 4096
    // bytes asked for at offset 8192 of a 10000-byte file must give 1808.
    EXPECT_EQ(std::string(into, *got), bytes.substr(static_cast<std::size_t>(GetParam().offset), GetParam().count));
    // And so does every read after it.
    const Expected<std::size_t, FileError> rest = file->ReadAt(0, into, bytes.size());
    // 10000 bytes are no whole number of 4096-byte blocks, so this read takes the uneven path in
    // each of the cases.
    ASSERT_TRUE(rest);
    EXPECT_EQ(std::string(into, *rest), bytes);
}

// WholeBlocks has its offset, count and memory all on block boundaries, and IntoMemoryOffABlock is
// the same read with only the memory moved. The others vary the offset or count, or run past the
// end of the file.
INSTANTIATE_TEST_SUITE_P(
    Reads, PastCacheReadTest,
    ::testing::Values(PastCacheRead{"WholeBlocks", 0, 8192, true}, PastCacheRead{"PastTheEnd", 8192, 4096, true},
                      PastCacheRead{"InsideABlock", 100, 1000, true}, PastCacheRead{"APieceOfABlock", 4096, 100, true},
                      PastCacheRead{"IntoMemoryOffABlock", 0, 8192, false}),
    [](const ::testing::TestParamInfo<PastCacheRead>& info) { return std::string(info.param.name); });

// Three files wait in the folder: a temporary named for a process that does not exist, one named
// for this process, and a foreign .tmp file. A write to yet another name must clear away the first
// alone.
TEST(ReplaceFileContents, RemovesTheTemporaryOfAWriterThatIsGone) {
    TempDir dir;
    constexpr long long kNoProcess = 0x7FFFFFFC;  // beyond the process numbers of every system
    const std::string gone = dir.Write(TemporaryFileName(kNoProcess), "left by a killed writer");
#ifdef _WIN32
    const long long self = _getpid();
#else
    const long long self = getpid();
#endif
    // This process is running, so its number stands for a live writer whose temporary has to be
    // left alone.
    const std::string live = dir.Write(TemporaryFileName(self), "being written");
    const std::string other = dir.Write(".other.tmp", "not ours");
    ASSERT_TRUE(ReplaceFileContents(dir.path() / "quorvel.ini", " 12\r\n"));
    EXPECT_FALSE(fs::exists(PathFromUtf8(gone)));
    EXPECT_TRUE(fs::exists(PathFromUtf8(live)));
    EXPECT_TRUE(fs::exists(PathFromUtf8(other)));
}

// The function is given a process number and no target, and a name under 50 characters fits beside
// a target of whatever length. Two calls with one number must differ, or two writes in the same
// process would meet in one temporary.
TEST(TemporaryFileName, DoesNotGrowWithTheTarget) {
    EXPECT_LT(TemporaryFileName(4194304).size(), 50u);
    EXPECT_NE(TemporaryFileName(1), TemporaryFileName(1));
}

#ifndef _WIN32

// Runs `body` in a child process that must end by itself within ten seconds,
// with `body` returning true: a call that blocks is ended by the alarm.
::testing::AssertionResult EndsByItself(const std::function<bool()>& body) {
    // Output still buffered at the fork would exist in both processes and could be printed twice,
    // so the streams are emptied first.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The alarm is set in the child because a pending alarm is not inherited through fork.
        // SIGALRM ends the process by default, which the parent sees as a signal.
        alarm(10);
        bool done = false;
        // An exception must not leave this block: it would unwind the child's copy of the test,
        // and the TempDir destructor there would delete the folder the parent is still using.
        try {
            done = body();
        } catch (...) {
        }
        // _exit runs no destructors and no exit handlers, for the same reason. Only this status
        // reaches the parent; variables that the body changed, and checks that failed inside it,
        // do not.
        _exit(done ? 0 : 1);
    }
    int status = 0;
    // The test for a failed fork comes first, since waitpid with -1 would wait for some other
    // child of this process.
    if (child < 0 || waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "no child";
    // The exit status has a meaning only for a child that was not ended by a signal, so signals
    // are sorted out before it is read.
    if (WIFSIGNALED(status)) {
        return ::testing::AssertionFailure()
               << "ended by signal " << WTERMSIG(status) << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    }
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "ended, but not as it should";
    return ::testing::AssertionSuccess();
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether `call` fails with a Failure naming `path` and saying it is no regular file.
bool RefusedAsNoFile(const std::function<void()>& call, const std::string& path) {
    // Another type of exception passes through to the caller. Inside EndsByItself it is caught
    // there and counts as a failed body.
    try {
        call();
    } catch (const Failure& failure) {
        return Holds(failure.what(), "«" + path + "»") && Holds(failure.what(), "это не обычный файл");
    }
    return false;
}

struct ReaderCase {
    const char* name;
    // Returns true when the reader refused the path in the right way. It runs in the child, and
    // dir is there for cases that need a second file.
    std::function<bool(const std::string& path, const TempDir& dir)> refuses;
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

// Each way a file is read, against a FIFO and a device in the file's place:
// refused at once, never waited on, never read without end.
class NotARegularFileTest : public ::testing::TestWithParam<std::tuple<ReaderCase, std::string>> {};

// A FIFO without a writer blocks a plain open for reading, /dev/zero never reaches an end, and
// /dev/null looks like an empty file, so a reader that skips the check would hang, run on, or
// report something else.
TEST_P(NotARegularFileTest, IsRefusedAtOnce) {
    TempDir dir;
    const std::string path = Utf8FromPath(dir.path() / "file");
    if (std::get<1>(GetParam()) == "fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else {
        // The device is reached through a symbolic link, so the check has to look at what the link
        // leads to and not at the link.
        fs::create_symlink(std::get<1>(GetParam()), path);
    }
    EXPECT_TRUE(EndsByItself([&] { return std::get<0>(GetParam()).refuses(path, dir); }));
    // Nothing may have put an ordinary file in the place of the FIFO or the link.
    EXPECT_FALSE(fs::is_regular_file(path));
}

// Combine pairs each of the eight readers with the three kinds of node, which makes 24 tests.
INSTANTIATE_TEST_SUITE_P(Readers, NotARegularFileTest,
                         ::testing::Combine(::testing::Values(ReaderCase{"TestFile",
                                                                         [](const std::string& path, const TempDir&) {
                                                                             return RefusedAsNoFile(
                                                                                 [&] { TestFile file(path); }, path);
                                                                         }},
                                                              ReaderCase{"ChosenTestFile",
                                                                         [](const std::string& path, const TempDir&) {
                                                                             return RefusedAsNoFile(
                                                                                 [&] {
                                                                                     TestFile file(path,
                                                                                                   MissingFile::Fails);
                                                                                 },
                                                                                 path);
                                                                         }},
                                                              ReaderCase{"SettingsFile",
                                                                         [](const std::string& path, const TempDir&) {
                                                                             return RefusedAsNoFile(
                                                                                 [&] { ReadFontSizeSetting(path); },
                                                                                 path);
                                                                         }},
                                                              ReaderCase{"Source",
                                                                         [](const std::string& path, const TempDir&) {
                                                                             const auto source =
                                                                                 ReadTestSourceFile(path);
                                                                             // This reader returns its error as a value instead
                                                                             // of throwing, so the message is looked up in the
                                                                             // result.
                                                                             return !source &&
                                                                                    Holds(source.error(),
                                                                                          "это не обычный файл");
                                                                         }},
                                                              ReaderCase{
                                                                  "Build",
                                                                  [](const std::string& path, const TempDir& dir) {
                                                                      // Build is the one case with an output path, and it
                                                                      // must not create that file when its source is
                                                                      // refused.
                                                                      const std::string out =
                                                                          Utf8FromPath(dir.path() / "out.tst");
                                                                      const ToolOutput r = Tool({"build", path, out});
                                                                      return r.status == 2 &&
                                                                             Holds(r.err, "это не обычный файл") &&
                                                                             !fs::exists(out);
                                                                  }},
                                                              ReaderCase{"Dump",
                                                                         [](const std::string& path, const TempDir&) {
                                                                             const ToolOutput r = Tool({"dump", path});
                                                                             return r.status == 2 && r.out.empty() &&
                                                                                    Holds(r.err, "это не обычный файл");
                                                                         }},
                                                              ReaderCase{"Check",
                                                                         [](const std::string& path, const TempDir&) {
                                                                             const ToolOutput r = Tool({"check", path});
                                                                             return r.status == 2 && r.out.empty() &&
                                                                                    Holds(r.err, "это не обычный файл");
                                                                         }},
                                                              ReaderCase{
                                                                  "SourceOfATest",
                                                                  [](const std::string& path, const TempDir&) {
                                                                      const ToolOutput r = Tool({"source", path});
                                                                      return r.status == 2 && r.out.empty() &&
                                                                             Holds(r.err, "это не обычный файл");
                                                                  }}),
                                            ::testing::Values("fifo", "/dev/zero", "/dev/null")),
                         [](const auto& info) {
                             std::string kind = std::get<1>(info.param);
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the slashes go: Dump with /dev/zero becomes Dump_devzero.
                             std::erase(kind, '/');
                             return std::string(std::get<0>(info.param).name) + "_" + kind;
                         });

// Something that is there in a target's place and is no file: refused, and left as it is.
struct NodeCase {
    const char* name;
    std::function<int(const char* path)> make;  // 0 when made
    // The file type bits that lstat must still report after the refused write.
    mode_t type;
    bool needsRoot;
    friend void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }
};

class NotAFileTargetTest : public ::testing::TestWithParam<NodeCase> {};

// Each kind of node is put in the way of both writers: ReplaceFileContents reports its refusal as
// a value, WriteFontSizeSetting by throwing a Failure.
TEST_P(NotAFileTargetTest, IsRefusedAndKept) {
    if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "only root may make a device node";
    TempDir dir;
    for (const char* name : {"node", "quorvel.ini"}) {
        const std::string path = Utf8FromPath(dir.path() / name);
        ASSERT_EQ(GetParam().make(path.c_str()), 0);
        if (std::string(name) == "node") {
            const Expected<void> replaced = ReplaceFileContents(path, "bytes");
            ASSERT_FALSE(replaced);
            EXPECT_EQ(replaced.error(), "это не обычный файл");
        } else {
            // Opening a FIFO can block, so this call runs in the child, where the alarm ends it. A
            // write that returns without a Failure counts as wrong and gives false.
            EXPECT_TRUE(EndsByItself([&] {
                try {
                    WriteFontSizeSetting(path, 14);
                } catch (const Failure& failure) {
                    return Holds(failure.what(), "это не обычный файл");
                }
                return false;
            }));
        }
        struct stat st {};
        // lstat looks at the entry itself, so a link put in the node's place would show. The mask
        // drops the permission bits, which depend on the umask.
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, GetParam().type);
    }
    // Just the two nodes remain, so the refused writes left no temporary files.
    EXPECT_EQ(testing::EntryCount(dir.path()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NotAFileTargetTest,
    ::testing::Values(NodeCase{"Fifo", [](const char* path) { return mkfifo(path, 0644); }, S_IFIFO, false},
                      NodeCase{"CharacterDevice",
                               [](const char* path) { return mknod(path, S_IFCHR | 0666, makedev(1, 3)); }, S_IFCHR,
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Build, OverItsOwnSourceThroughALinkIsRefused) {
    TempDir dir;
    const std::string source = dir.Write("same.txt", kSource);
    for (const char* name : {"symlink.tst", "hardlink.tst"}) {
        const fs::path out = dir.path() / name;
        if (std::string(name) == "symlink.tst") {
            fs::create_symlink(source, out);
        } else {
            // A hard link is a second name for the same file with nothing to resolve, so comparing
            // paths, even after following links, cannot find it. The files themselves have to be
            // compared.
            fs::create_hard_link(source, out);
        }
        const ToolOutput r = Tool({"build", source, out.string()});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find("это тот же файл, что и исходный текст"), std::string::npos) << r.err;
        EXPECT_EQ(ReadAll(source), kSource) << name;
    }
}

// The new file keeps the permissions of the one it replaces, whatever the umask.
class KeptModeTest : public ::testing::TestWithParam<mode_t> {};

TEST_P(KeptModeTest, StaysAsItWas) {
    TempDir dir;
    const std::string path = dir.Write("private.tst", "old");
    ASSERT_EQ(chmod(path.c_str(), GetParam()), 0);
    // A fixed umask makes the result independent of the environment. With 022 a file newly created
    // as 0666 would end up as 0644, so that case fails if the old mode is not set explicitly.
    const mode_t mask = umask(022);
    const Expected<void> replaced = ReplaceFileContents(path, "new");
    // The old mask is put back before the first assertion, which could otherwise leave the test
    // early with the whole process changed.
    umask(mask);
    ASSERT_TRUE(replaced) << replaced.error();
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, GetParam());
    EXPECT_EQ(ReadAll(path), "new");
}

// 0444 is among the modes because a file without write permission must be replaced as well, and
// come out read-only again.
INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, ::testing::Values(0600, 0640, 0444, 0755, 0666));

TEST(ReplaceFileContents, KeepsTheOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string path = dir.Write("theirs.tst", "old");
    // Owner and group get different numbers, so swapping them would be noticed. A file newly made
    // by root would belong to root, so the old owner has to be carried over.
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(ReplaceFileContents(path, "new"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

// A link is written through: its target gets the new content in its own
// folder, and the link stays a link.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it points to, made in order
    std::string written;                                     // the path given to the writer
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class LinkedTargetTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedTargetTest, WritesTheFileAtTheEnd) {
    TempDir dir;
    fs::create_directory(dir.path() / "a");
    fs::create_directory(dir.path() / "b");
    dir.Write("b/real.tst", "old");
    // A symbolic link may be made before its target exists, which the chain needs: a/first points
    // to second before a/second is there.
    for (const auto& [link, to] : GetParam().links) fs::create_symlink(to, dir.path() / link);
    // Taken after the links are made, so a temporary or a real file left beside the link shows up
    // as a difference.
    const auto before = Listing(dir.path() / "a");

    ASSERT_TRUE(ReplaceFileContents(dir.path() / GetParam().written, "new"));
    EXPECT_EQ(ReadAll(dir.path() / "b/real.tst"), "new");
    for (const auto& [link, to] : GetParam().links) EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
    EXPECT_EQ(Listing(dir.path() / "a"), before);
    EXPECT_EQ(Listing(dir.path() / "b"), (std::set<std::string>{"real.tst"}));
}

// A relative target counts from the folder of the link, not from the working directory:
// ../b/real.tst in a/link.tst means b/real.tst. The chain passes through a/second before it gets
// there.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkedTargetTest,
    ::testing::Values(LinkCase{"Relative", {{"a/link.tst", "../b/real.tst"}}, "a/link.tst"},
                      LinkCase{"Chain", {{"a/first", "second"}, {"a/second", "../b/real.tst"}}, "a/first"}),
    [](const auto& info) { return std::string(info.param.name); });

// The links point at each other, so following them has to end with a reason instead of going on.
TEST(ReplaceFileContents, ALoopOfLinksSaysSo) {
    TempDir dir;
    fs::create_symlink("two", dir.path() / "one");
    fs::create_symlink("one", dir.path() / "two");
    const Expected<void> replaced = ReplaceFileContents(dir.path() / "one", "new");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), "ссылки на файл образуют петлю");
}

TEST(ReplaceFileContents, AWriterKilledWhileWritingLeavesNothing) {
    TempDir dir;
    const std::string path = dir.Write("quiz.tst", "old");
    // ReplaceFileContents passes its sink through this filter, and the process dies at that point.
    // SIGKILL cannot be caught, so no cleanup code runs; the return only satisfies the declared
    // type.
    const auto killed = [](std::unique_ptr<ByteSink>) -> std::unique_ptr<ByteSink> {
        std::raise(SIGKILL);
        return nullptr;
    };
    EXPECT_FALSE(EndsByItself([&] { return static_cast<bool>(ReplaceFileContents(path, "new", killed)); }));
    EXPECT_EQ(ReadAll(path), "old");
#ifdef __linux__
    // On Linux the folder must be clean right after the kill. Elsewhere a temporary may stay until
    // the next write, which is checked below.
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.tst"}));
#endif
    ASSERT_TRUE(ReplaceFileContents(path, "new"));  // and the next write leaves nothing either
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.tst"}));
}

TEST(ReplaceFileContents, TheFileSizeLimitFailsTheWriteWithItsReason) {
    TempDir dir;
    const std::string path = dir.Write("quiz.tst", "old");
    EXPECT_TRUE(EndsByItself([&] {
        // Must come before the write: going over the limit raises SIGXFSZ, which by default ends
        // the process, and then there would be no error to report.
        IgnoreFileSizeSignal();
        // The soft and the hard limit are both 16 bytes, so 4096 bytes cannot be written. The
        // child takes the limit with it when it ends, and the parent keeps its own.
        const rlimit limit{16, 16};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        const Expected<void> replaced = ReplaceFileContents(path, std::string(4096, 'x'));
        return !replaced && replaced.error() == "файл слишком велик";
    }));
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"quiz.tst"}));
}

// What the tool says about a file it cannot open is what is wrong with it.
struct UnopenableCase {
    const char* name;
    std::function<std::string(const TempDir& dir)> make;  // the path
    // The whole expected message, with a $ where the path belongs.
    const char* says;
    bool failsAsRoot;  // root may enter every folder
    friend void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.name; }
};

class ToolOpenReasonTest : public ::testing::TestWithParam<UnopenableCase> {};

TEST_P(ToolOpenReasonTest, SaysWhatIsWrong) {
    if (!GetParam().failsAsRoot && geteuid() == 0) GTEST_SKIP() << "root may enter a folder of mode 000";
    TempDir dir;
    const std::string path = GetParam().make(dir);
    for (const char* command : {"run", "dump", "check"}) {
        const ToolOutput r = Tool({command, path});
        EXPECT_EQ(r.status, 2) << command;
        // The first $ is replaced by the path, and the full text is compared, so the three
        // commands must use the same words. A message without a $ would make replace throw.
        EXPECT_EQ(r.err, std::string(GetParam().says).replace(std::string(GetParam().says).find('$'), 1, path))
            << command;
    }
    // Access has to be given back before TempDir removes the tree, because its destructor restores
    // permissions only on the top folder. Cases without a closed folder get an error here, which
    // is ignored.
    std::error_code ignored;
    fs::permissions(dir.path() / "closed", fs::perms::owner_all, ignored);
}

// Missing and MissingFolder fail with the same system error, yet the messages differ, so the
// reader has to find out whether the folder exists.
INSTANTIATE_TEST_SUITE_P(
    Paths, ToolOpenReasonTest,
    ::testing::Values(UnopenableCase{"Missing",
                                     [](const TempDir& dir) { return Utf8FromPath(dir.path() / "gone.tst"); },
                                     "Нет файла теста «$».\n", true},
                      UnopenableCase{"MissingFolder",
                                     [](const TempDir& dir) { return Utf8FromPath(dir.path() / "no" / "a.tst"); },
                                     "Не удаётся открыть файл теста «$»: нет такой папки.\n", true},
                      UnopenableCase{"LinkLoop",
                                     [](const TempDir& dir) {
                                         fs::create_symlink("b.tst", dir.path() / "a.tst");
                                         fs::create_symlink("a.tst", dir.path() / "b.tst");
                                         return Utf8FromPath(dir.path() / "a.tst");
                                     },
                                     "Не удаётся открыть файл теста «$»: ссылки на файл образуют петлю.\n", true},
                      UnopenableCase{"FolderWithoutAccess",
                                     [](const TempDir& dir) {
                                         fs::create_directory(dir.path() / "closed");
                                         dir.Write("closed/t.tst", "");
                                         // The permissions go last, since the file could not be
                                         // created in a folder already closed.
                                         fs::permissions(dir.path() / "closed", fs::perms::none);
                                         return Utf8FromPath(dir.path() / "closed" / "t.tst");
                                     },
                                     "Не удаётся открыть файл теста «$»: нет доступа.\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace quorvel
