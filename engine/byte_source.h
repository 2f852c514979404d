// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"
#include "shared/regular_file.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace quorvel {

// Bytes that are read at an offset: what the record reader reads a test from.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual long long size() const = 0;

    // Up to `count` bytes at `offset` into `into`: fewer only at the end of the
    // bytes, none past it. The reason in Russian when the read fails.
    virtual Expected<std::size_t> ReadAt(long long offset, char* into, std::size_t count) const = 0;
};

// Bytes held in memory, which must outlive the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

    long long size() const override { return static_cast<long long>(bytes_.size()); }
    Expected<std::size_t> ReadAt(long long offset, char* into, std::size_t count) const override;

private:
    std::string_view bytes_;
};

// What opening a file that is not there gives, in a folder that is.
enum class MissingFile {
    ReadsEmpty,  // a file gone since it was chosen: an empty file, not created again
    Fails,       // a name that must be there: the error MissingFile
};

// A file opened for reading, one positioned read for each ReadAt.
class FileSource final : public ByteSource {
public:
    // Opening never creates a file. A path that is no regular file, or that
    // cannot be opened, gives the error; a file that is not there in an
    // existing folder is as `missing` says.
    static Expected<FileSource, FileError> Open(const std::filesystem::path& path,
                                                MissingFile missing = MissingFile::ReadsEmpty);

    long long size() const override { return file_ ? file_->size() : 0; }
    Expected<std::size_t> ReadAt(long long offset, char* into, std::size_t count) const override;

private:
    explicit FileSource(std::optional<RegularFile> file) : file_(std::move(file)) {}

    std::optional<RegularFile> file_;  // none for a file that does not exist
};

}  // namespace quorvel
