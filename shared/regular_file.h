// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <cstddef>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <memory>
#include <mutex>
#endif

namespace quorvel {

// Why a file could not be opened or read. Callers decide on the kind; the
// words for the person at the screen come from FileErrorText.
enum class FileErrorKind {
    MissingFile,     // not there, in a folder that is
    MissingFolder,   // not there, and neither is its folder
    Folder,          // a folder in the file's place
    NotRegularFile,  // a FIFO, a device or a socket in the file's place
    System,          // anything else: the system's error number says what
};

struct FileError {
    FileErrorKind kind = FileErrorKind::System;
    int number = 0;  // the system's error number, for System; 0 for the other kinds

    friend bool operator==(const FileError&, const FileError&) = default;
};

// What the error means in Russian, for the end of a message about the file:
// "нет такого файла", "нет такой папки", "это папка, а не файл", "это не
// обычный файл", or SystemErrorText of the number.
std::string FileErrorText(const FileError& error);

// A regular file open for reading: the one way the program opens a file to read
// it (test files, the settings file, the source of a test).
class RegularFile {
public:
    // Opens the file without waiting on it: the path is opened first, without
    // blocking, and only then looked at, so a FIFO or device put in place of the
    // file is refused rather than read, and a FIFO cannot hold the open up.
    // Opening never creates a file; one that is not there gives MissingFile or
    // MissingFolder.
    static Expected<RegularFile, FileError> Open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept
        : fd_(other.fd_),
          size_(other.size_)
#ifdef _WIN32
          ,
          positioned_(std::move(other.positioned_))
#endif
    {
        other.fd_ = -1;
    }
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile();

    // The size when the file was opened.
    long long size() const { return size_; }

    // The file's size and the time of its last change as they are now: what tells
    // a file written to while it was read in more than one read.
    struct Stamp {
        long long size = 0;
        long long modified = 0;  // in nanoseconds where the system tells them

        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    Expected<Stamp, FileError> StampNow() const;

    // Up to `count` bytes at `offset`: fewer only at the end of the file. Reads
    // from several threads at once each read where they say.
    Expected<std::size_t, FileError> ReadAt(long long offset, char* into, std::size_t count) const;

    // From now on the file is read past the system's cache of the disk where
    // the file system allows it, and then only in whole blocks of 4096 bytes,
    // at multiples of 4096 in the file and in memory (a read at the end may
    // come short): for a large file read once more, whose copy through that
    // cache the processor is spared. False where it is not, and the file
    // reads as before.
    bool ReadPastCache();

    // The file from its start, up to `limit` bytes: what is there when the file
    // is shorter.
    Expected<std::string, FileError> ReadStart(std::size_t limit) const;

private:
    RegularFile(int fd, long long size) : fd_(fd), size_(size) {}

    int fd_;
    long long size_;
#ifdef _WIN32
    // A read there moves the file's one position to its offset: one thread at a time.
    std::unique_ptr<std::mutex> positioned_ = std::make_unique<std::mutex>();
#endif
};

}  // namespace quorvel
