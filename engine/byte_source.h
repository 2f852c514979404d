// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace quorvel {

// Bytes that are read at an offset: what the record reader reads a test from.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual long long size() const = 0;

    // Up to `count` bytes at `offset` into `into`: fewer only at the end of the
    // bytes, none past it. The reason in Russian when the read fails.
    virtual Expected<std::size_t> readAt(long long offset, char* into, std::size_t count) const = 0;
};

// Bytes held in memory, which must outlive the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

    long long size() const override { return static_cast<long long>(bytes_.size()); }
    Expected<std::size_t> readAt(long long offset, char* into, std::size_t count) const override;

private:
    std::string_view bytes_;
};

// A file opened for reading, one positioned read for each readAt.
class FileSource final : public ByteSource {
public:
    // Opening never creates a file: a file that does not exist in an existing
    // folder opens as empty. Otherwise a path that is no regular file, or that
    // cannot be opened, gives the reason in Russian.
    static Expected<FileSource> Open(const std::filesystem::path& path);

    FileSource(FileSource&& other) noexcept : file_(other.file_), size_(other.size_) { other.file_ = nullptr; }
    FileSource& operator=(FileSource&&) = delete;
    ~FileSource() override;

    long long size() const override { return size_; }
    Expected<std::size_t> readAt(long long offset, char* into, std::size_t count) const override;

private:
    FileSource(std::FILE* file, long long size) : file_(file), size_(size) {}

    std::FILE* file_;  // null for a file that does not exist
    long long size_;
};

}  // namespace quorvel
