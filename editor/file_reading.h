// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/recovery.h"
#include "engine/byte_source.h"
#include "shared/expected.h"
#include "shared/regular_file.h"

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

}  // namespace quorvel::editor
