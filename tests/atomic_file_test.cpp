// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/atomic_file.h"

#include "shared/utf8_path.h"
#include "tests/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorvel {
namespace {

using testing::EntryCount;
using testing::FailAfter;
using testing::ReadAll;
using testing::TempDir;
namespace fs = std::filesystem;

// Tests the two ways of writing a file: ReplaceFileContents, which writes a new file and renames
// it over the target, and OverwriteFileContents, which writes the existing one in place. Tests
// that need to see or disturb a replacement pass a callback that takes the sink of the new file
// and returns another around it: one that fails, one that records the calls, or one that writes
// pieces of its own. Results are read back from a temporary folder, where counting the entries
// shows whether a temporary file was left behind.
const std::string kNewContent = "Новое содержимое\r\n";

// The path of `name` (UTF-8) in the folder: a narrow literal would be read in the ANSI code page on Windows.
fs::path In(const TempDir& dir, const std::string& name) { return dir.path() / PathFromUtf8(name); }

// One replacement that must fail. The room goes to FailAfter, and targetExists decides what has to
// be found afterwards: the old file untouched and alone, or an empty folder.
struct FailedWriteCase {
    const char* name;
    std::size_t room;  // bytes that reach the disk
    bool targetExists;
    friend void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }
};

class FailedReplaceTest : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedReplaceTest, LeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const fs::path target = In(dir, "файл.tst");
    if (GetParam().targetExists) dir.Write("файл.tst", "старое\r\n");

    const Expected<void> replaced = ReplaceFileContents(target, kNewContent, FailAfter(GetParam().room));
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), "не хватает места или нет доступа");
    if (GetParam().targetExists) {
        EXPECT_EQ(ReadAll(target), "старое\r\n");
        EXPECT_EQ(EntryCount(dir.path()), 1);
    } else {
        EXPECT_EQ(EntryCount(dir.path()), 0);
    }
}

// Room is counted in UTF-8 bytes. kNewContent has 33: fifteen Cyrillic letters of two bytes each,
// a space, CR and LF. Half of that is 16, which ends in the middle of a letter.
INSTANTIATE_TEST_SUITE_P(Cases, FailedReplaceTest,
                         ::testing::Values(FailedWriteCase{"NothingFits", 0, true},
                                           FailedWriteCase{"OneByteFits", 1, true},
                                           FailedWriteCase{"HalfFits", kNewContent.size() / 2, true},
                                           FailedWriteCase{"AllFitsButTheCommitFails", kNewContent.size(), true},
                                           FailedWriteCase{"NoOldFileOneByteFits", 1, false},
                                           FailedWriteCase{"NoOldFileCommitFails", kNewContent.size(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes everything on to the file, noting what the writer does.
class WatchingSink final : public ByteSink {
public:
    // Owns the sink it wraps but only refers to the list of calls, which has to outlive it: the
    // test reads the list after the replacement is done.
    WatchingSink(std::unique_ptr<ByteSink> file, std::vector<std::string>& calls)
        : file_(std::move(file)), calls_(calls) {}
    Expected<void> Write(std::string_view bytes) override {
        // Noted before it is passed on, so a call that fails is in the list too.
        calls_.push_back("write " + std::string(bytes));
        return file_->Write(bytes);
    }
    Expected<void> Commit() override {
        calls_.emplace_back("commit");
        return file_->Commit();
    }

private:
    std::unique_ptr<ByteSink> file_;
    std::vector<std::string>& calls_;
};

TEST(ReplaceFileContents, WritesANewFileBesideTheTargetAndRenamesIt) {
    TempDir dir;
    const fs::path target = In(dir, "файл.tst");
    dir.Write("файл.tst", "старое\r\n");
    std::vector<std::string> calls;
    std::vector<fs::path> besideTheTarget;
    const auto watch = [&](std::unique_ptr<ByteSink> file) -> std::unique_ptr<ByteSink> {
        // The callback runs before any content goes through the sink, so this listing shows the
        // folder during the replacement, with the old target still in it.
        for (const auto& entry : fs::directory_iterator(dir.path())) besideTheTarget.push_back(entry.path().filename());
        return std::make_unique<WatchingSink>(std::move(file), calls);
    };

    ASSERT_TRUE(ReplaceFileContents(target, kNewContent, watch));
    // Comparing the whole list also checks the order and the number of calls: the content in a
    // single write, then one commit.
    EXPECT_EQ(calls, (std::vector<std::string>{"write " + kNewContent, "commit"}));
    // While it is written the new file has no name (Linux), or one of its own
    // that does not grow with the target's.
    ASSERT_GE(besideTheTarget.size(), 1u);
    ASSERT_LE(besideTheTarget.size(), 2u);
    for (const auto& name : besideTheTarget) {
        if (name == PathFromUtf8("файл.tst")) continue;
        const std::string temporary = Utf8FromPath(name);
        EXPECT_TRUE(temporary.starts_with(".quorvel-") && temporary.ends_with(".tmp")) << temporary;
    }
#ifdef __linux__
    EXPECT_EQ(besideTheTarget.size(), 1u);
#endif
    EXPECT_EQ(ReadAll(target), kNewContent);
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

// Pieces of a buffer that lies at a whole block, written in turn, uncached or
// not: the file holds them in that order, whichever way each went.
struct Piece {
    // An offset into the buffer. The buffer starts at a block boundary, so whole multiples of
    // kUncachedBlock give aligned addresses and an offset of 1 does not.
    std::size_t from;
    std::size_t size;
    bool uncached;
};
struct UncachedCase {
    const char* name;
    std::vector<Piece> pieces;
};

class UncachedWriteTest : public ::testing::TestWithParam<UncachedCase> {};

// Puts the pieces into the file when ReplaceFileContents commits, just before passing the commit
// on. The test hands ReplaceFileContents empty content, so the pieces are all the file receives,
// and the test can choose for each one whether it is written uncached.
class PiecesSink final : public ByteSink {
public:
    PiecesSink(std::unique_ptr<ByteSink> file, std::string_view buffer, const std::vector<Piece>& pieces)
        : file_(std::move(file)), buffer_(buffer), pieces_(pieces) {}
    Expected<void> Write(std::string_view bytes) override { return file_->Write(bytes); }
    Expected<void> Commit() override {
        for (const Piece& piece : pieces_) {
            // A view, not a copy: the piece keeps its address in the buffer, and with it the
            // alignment the case is about.
            const std::string_view bytes = buffer_.substr(piece.from, piece.size);
            // The first failed piece ends the commit with its error, and the file's own Commit is
            // not reached.
            if (Expected<void> written = piece.uncached ? file_->WriteUncached(bytes) : file_->Write(bytes); !written)
                return written;
        }
        return file_->Commit();
    }

private:
    std::unique_ptr<ByteSink> file_;
    std::string_view buffer_;
    const std::vector<Piece>& pieces_;
};

TEST_P(UncachedWriteTest, WritesEveryPieceInItsPlace) {
    // The alignment belongs to the type, so make_unique allocates the buffer at a block boundary.
    struct alignas(kUncachedBlock) Blocks {
        char bytes[3 * kUncachedBlock];
    };
    const auto blocks = std::make_unique<Blocks>();
    // The pattern repeats every 251 bytes. An alignment has to be a power of two and 251 is an odd
    // prime, so each of the three blocks starts at a different point of the pattern, and a block
    // written in the wrong place shows in the comparison.
    for (std::size_t i = 0; i < sizeof blocks->bytes; ++i) blocks->bytes[i] = static_cast<char>(i * 7 % 251);
    const std::string_view buffer(blocks->bytes, sizeof blocks->bytes);
    std::string expected;
    for (const Piece& piece : GetParam().pieces) expected += buffer.substr(piece.from, piece.size);

    TempDir dir;
    const fs::path target = In(dir, "копия");
    ASSERT_TRUE(ReplaceFileContents(target, {}, [&](std::unique_ptr<ByteSink> file) {
        return std::make_unique<PiecesSink>(std::move(file), buffer, GetParam().pieces);
    }));
    EXPECT_EQ(ReadAll(target), expected);
}

constexpr std::size_t kBlock = kUncachedBlock;
// Each case breaks a different condition for whole-block writing: a size that is no multiple of a
// block, an address one byte past a boundary, or a file position within a block, such as 7 after
// the plain piece or kBlock + 5 after the uncached one. Pieces have to end within the buffer's
// three blocks: substr would shorten a longer one, and the expected content would shrink with it
// unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, UncachedWriteTest,
    ::testing::Values(UncachedCase{"WholeBlocksAndAPart", {{0, 2 * kBlock + 100, true}}},
                      UncachedCase{"LessThanABlock", {{0, 100, true}}},
                      UncachedCase{"AtAnAddressWithinABlock", {{1, kBlock, true}}},
                      UncachedCase{"AtAPlaceInTheFileWithinABlock", {{0, 7, false}, {kBlock, kBlock, true}}},
                      UncachedCase{"PlainBetweenUncached",
                                   {{0, kBlock, true}, {kBlock, kBlock, false}, {0, kBlock, true}}},
                      UncachedCase{"UncachedAfterAPart", {{0, kBlock + 5, true}, {0, 2 * kBlock, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFileContents, NamesWhyTheTargetCannotBeWritten) {
    TempDir dir;
    fs::create_directory(In(dir, "папка"));
    const Expected<void> intoMissingFolder = ReplaceFileContents(In(dir, "нет/файл.tst"), kNewContent);
    ASSERT_FALSE(intoMissingFolder);
    EXPECT_EQ(intoMissingFolder.error(), "нет такой папки");
    const Expected<void> overAFolder = ReplaceFileContents(In(dir, "папка"), kNewContent);
    ASSERT_FALSE(overAFolder);
    EXPECT_EQ(overAFolder.error(), "это папка");
    EXPECT_TRUE(fs::is_directory(In(dir, "папка")));
    // Only the folder made above: neither the missing folder nor a temporary file has appeared.
    EXPECT_EQ(EntryCount(dir.path()), 1);
}

// Written over where it lies: the same file, cut to the new length; what is
// not a file there is refused and left as it is.
struct OverwriteCase {
    const char* name;
    const char* old;    // the file's content before; null: no file (for "Folder", a folder in its place)
    const char* error;  // empty when written
    friend void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }
};

class OverwriteTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteTest, WritesInPlaceOrSaysWhy) {
    TempDir dir;
    const fs::path target = In(dir, "настройки.ini");
    const std::string kind = GetParam().name;
    // An empty string is not null, so the case "Empty" starts from an existing file of no bytes,
    // while "Missing" starts from none.
    if (GetParam().old) dir.Write("настройки.ini", GetParam().old);
    if (kind == "Folder") fs::create_directory(target);
    // Compared again after a refusal: a missing file must not have been created, and a folder must
    // still be a folder.
    const auto before = fs::exists(target) ? fs::status(target).type() : fs::file_type::not_found;
    const Expected<void> written = OverwriteFileContents(target, kNewContent);
    if (*GetParam().error == '\0') {
        ASSERT_TRUE(written) << written.error();
        EXPECT_EQ(ReadAll(target), kNewContent);
    } else {
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), GetParam().error);
        EXPECT_EQ(fs::exists(target) ? fs::status(target).type() : fs::file_type::not_found, before);
    }
    EXPECT_EQ(EntryCount(dir.path()), fs::exists(target) ? 1 : 0);
}

// The old content of "Longer" has 44 bytes against 33 in the new one, so without the cut its last
// 11 would remain and the comparison would fail.
INSTANTIATE_TEST_SUITE_P(Cases, OverwriteTest,
                         ::testing::Values(OverwriteCase{"Longer", "an old content far longer than the new one\r\n",
                                                         ""},
                                           OverwriteCase{"Shorter", "old", ""}, OverwriteCase{"Empty", "", ""},
                                           OverwriteCase{"Missing", nullptr, "нет такого файла"},
                                           OverwriteCase{"Folder", nullptr, "это папка"}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
TEST(OverwriteFileContents, AFifoInTheFilesPlaceIsNotWaitedOn) {
    TempDir dir;
    const fs::path target = In(dir, "настройки.ini");
    // Opening a FIFO for writing normally blocks until a reader opens it. Nothing reads this one,
    // so a call that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    const Expected<void> written = OverwriteFileContents(target, kNewContent);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "это не обычный файл");
    EXPECT_EQ(fs::status(target).type(), fs::file_type::fifo);
}

// A link at the name: written through, or with Links::NotFollowed never a way
// to the file it leads to.
struct LinkCase {
    const char* name;
    bool replace;  // ReplaceFileContents, else OverwriteFileContents
    Links links;
    bool linkStays;      // the name is still the link afterwards
    const char* victim;  // what the file the link leads to then holds
    const char* error;   // empty when written
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class LinkAtTheNameTest : public ::testing::TestWithParam<LinkCase> {};

// The link and the file it leads to lie in separate folders, so each can be checked for leftovers
// on its own.
TEST_P(LinkAtTheNameTest, IsFollowedOnlyWhenAskedTo) {
    const LinkCase& c = GetParam();
    TempDir dir;
    fs::create_directory(dir.path() / "home");
    dir.Write("home/victim.ini", "old");
    ASSERT_EQ(::chmod((dir.path() / "home/victim.ini").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "place");
    const fs::path name = dir.path() / "place/quorvel.ini";
    // The link's text is relative to the folder the link is in, place, and not to the working
    // directory, so whoever follows it has to resolve it from there.
    fs::create_symlink("../home/victim.ini", name);
    const Expected<void> written = c.replace ? ReplaceFileContents(name, kNewContent, {}, c.links)
                                             : OverwriteFileContents(name, kNewContent, c.links);
    if (*c.error == '\0') {
        EXPECT_TRUE(written) << written.error();
    } else {
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), c.error);
    }
    EXPECT_EQ(ReadAll(dir.path() / "home/victim.ini"), c.victim);
    EXPECT_EQ(fs::is_symlink(name), c.linkStays);
    if (!c.linkStays) {
        EXPECT_EQ(ReadAll(name), kNewContent);
        // symlink_status looks at the name itself; plain status would follow a link and report the
        // file behind it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
    }
    EXPECT_EQ(EntryCount(dir.path() / "place"), 1);  // no temporary left
    // A replacement made through the link could leave its temporary beside the victim, so this
    // folder is counted as well.
    EXPECT_EQ(EntryCount(dir.path() / "home"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkAtTheNameTest,
    ::testing::Values(LinkCase{"ReplacedThroughTheLink", true, Links::Followed, true, "Новое содержимое\r\n", ""},
                      LinkCase{"TheLinkReplaced", true, Links::NotFollowed, false, "old", ""},
                      LinkCase{"OverwrittenThroughTheLink", false, Links::Followed, true, "Новое содержимое\r\n", ""},
                      LinkCase{"OverwriteRefused", false, Links::NotFollowed, true, "old", "это ссылка"}),
    [](const auto& info) { return std::string(info.param.name); });

// Not following links changes nothing for a file that is no link: replaced, with its mode.
TEST(ReplaceFileContents, NotFollowingLinksKeepsAFilesMode) {
    TempDir dir;
    const fs::path target = In(dir, "quorvel.ini");
    dir.Write("quorvel.ini", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFileContents(target, kNewContent, {}, Links::NotFollowed));
    EXPECT_EQ(ReadAll(target), kNewContent);
    // The rename puts a different file at the name, so the old mode is there only if it was
    // carried over to the new file.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    // Five bytes over 33: the file must also be cut when links are not followed.
    ASSERT_TRUE(OverwriteFileContents(target, "short", Links::NotFollowed));
    EXPECT_EQ(ReadAll(target), "short");
}
#endif

}  // namespace
}  // namespace quorvel
