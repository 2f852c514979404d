// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

// Why a file could not be opened or read: the system's error number, and what
// it means in Russian (SystemErrorText, or a reason of our own such as "это не
// обычный файл").
struct FileError {
    int number = 0;
    std::string reason;
};

// The reasons of ENOENT: the file is not there, in a folder that is; or the folder is not there either.
inline constexpr const char* kNoSuchFile = "нет такого файла";
inline constexpr const char* kNoSuchFolder = "нет такой папки";

// Whether the error says that the file is not there in a folder that is.
inline bool IsMissingFile(const FileError& error) {
    return error.number == ENOENT && std::string_view(error.reason) == kNoSuchFile;
}

// A regular file open for reading: the one way the program opens a file to read
// it (test files, the settings file, the source of a test).
class RegularFile {
public:
    // Opens the file without waiting on it: the path is opened first, without
    // blocking, and only then looked at, so a FIFO or device put in place of the
    // file is refused rather than read, and a FIFO cannot hold the open up.
    // Opening never creates a file; one that is not there gives ENOENT, with
    // kNoSuchFile or kNoSuchFolder as its reason.
    static Expected<RegularFile, FileError> Open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile();

    // The size when the file was opened.
    long long size() const { return size_; }

    // Up to `count` bytes at `offset`: fewer only at the end of the file.
    Expected<std::size_t, FileError> ReadAt(long long offset, char* into, std::size_t count) const;

    // The file from its start, up to `limit` bytes: what is there when the file
    // is shorter.
    Expected<std::string, FileError> ReadStart(std::size_t limit) const;

private:
    RegularFile(int fd, long long size) : fd_(fd), size_(size) {}

    int fd_;
    long long size_;
};

}  // namespace quorvel
