// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/recovery.h"
#include "engine/byte_source.h"
#include "shared/expected.h"
#include "shared/regular_file.h"

#include <cstddef>
#include <future>
#include <optional>
#include <string>

namespace quorvel::editor {

// An open regular file read as a ByteSource, no further than the size it had
// when it was opened; the file must outlive it.
class OpenFileSource final : public ByteSource {
public:
    explicit OpenFileSource(const RegularFile& file) : file_(file) {}

    long long size() const override { return file_.size(); }
    Expected<std::size_t> ReadAt(long long offset, char* into, std::size_t count) const override;

private:
    const RegularFile& file_;
};

// A test file read for the editor: the test, and what tells the bytes it was read from.
struct ReadTest {
    OpenedFile opened;
    DiskFile disk;
    FilePieces pieces;
};

// The test in an open file of at most the largest test's size, read a block at
// a time by the threads that decode it, its digests made beside them from reads
// of their own; or why not, in Russian, for the end of a sentence, which is also
// what a file changed while it was read gives.
Expected<ReadTest> ReadTestFile(const RegularFile& file, const std::string& name);

// What the editor reads of a file first, to tell a test file from its source.
inline constexpr std::size_t kFileHeadBytes = 4096;

// The test file named on the command line, read on a thread of its own while
// Qt starts and the window is made, for the window to take when it opens that
// file. Nothing is read of what the window would not read as a test file (a
// source, a file larger than any test, one that does not open).
class ReadAhead {
public:
    ReadAhead() = default;
    // `path` in UTF-8.
    static ReadAhead Start(std::string path);

    // The read, when it is of `path` and a test file's; nothing otherwise.
    std::optional<Expected<ReadTest>> Take(const std::string& path);

private:
    std::string path_;
    std::future<std::optional<Expected<ReadTest>>> read_;
};

}  // namespace quorvel::editor
