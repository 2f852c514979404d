// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/regular_file.h"

#include "shared/system_error_text.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#else
#include "shared/long_path.h"

#include <unistd.h>
#endif

namespace quorvel {

namespace fs = std::filesystem;

namespace {

FileError ErrorOf(int number) { return FileError{FileErrorKind::System, number}; }

FileError NotThere(const fs::path& path) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    return FileError{fs::is_directory(folder, error) ? FileErrorKind::MissingFile : FileErrorKind::MissingFolder};
}

#ifdef _WIN32
using Stat = struct _stat64;
int StatOf(int fd, Stat& st) { return _fstat64(fd, &st); }
void Close(int fd) { _close(fd); }
#else
using Stat = struct stat;
int StatOf(int fd, Stat& st) { return fstat(fd, &st); }
void Close(int fd) { close(fd); }
#endif

}  // namespace

std::string FileErrorText(const FileError& error) {
    switch (error.kind) {
        case FileErrorKind::MissingFile: return "нет такого файла";
        case FileErrorKind::MissingFolder: return "нет такой папки";
        // Found by looking at the file rather than told by the system, but said in the system's words.
        case FileErrorKind::Folder: return SystemErrorText(EISDIR);
        case FileErrorKind::NotRegularFile: return "это не обычный файл";
        case FileErrorKind::System: break;
    }
    return SystemErrorText(error.number);
}

Expected<RegularFile, FileError> RegularFile::Open(const fs::path& path) {
#ifdef _WIN32
    // Windows has no FIFOs in its folders, and opening a device name does not wait.
    const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        const int number = errno;
        // Windows refuses to open a folder as a file, saying "no access" (Wine: "not there").
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return Unexpected(FileError{FileErrorKind::Folder});
        }
        if (number == ENOENT) return Unexpected(NotThere(path));
        return Unexpected(ErrorOf(number));
    }
#else
    // A file in a folder deeper than the system takes a path to is opened all the same.
    const int fd = OpenAnyLength(path.native(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Unexpected(errno == ENOENT ? NotThere(path) : ErrorOf(errno));
#endif
    Stat st{};
    if (StatOf(fd, st) != 0) {
        const int number = errno;
        Close(fd);
        return Unexpected(ErrorOf(number));
    }
    if ((st.st_mode & S_IFMT) != S_IFREG) {
        Close(fd);
        const bool folder = (st.st_mode & S_IFMT) == S_IFDIR;
        return Unexpected(FileError{folder ? FileErrorKind::Folder : FileErrorKind::NotRegularFile});
    }
#ifndef _WIN32
    // A regular file never blocks, but the flag would make a lock on it look like EAGAIN.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int number = errno;
        Close(fd);
        return Unexpected(ErrorOf(number));
    }
#endif
    return RegularFile(fd, static_cast<long long>(st.st_size));
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) Close(fd_);
}

Expected<RegularFile::Stamp, FileError> RegularFile::StampNow() const {
    Stat st{};
    if (StatOf(fd_, st) != 0) return Unexpected(ErrorOf(errno));
#ifdef _WIN32
    const long long modified = static_cast<long long>(st.st_mtime) * 1000000000LL;
#else
    const long long modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
#endif
    return Stamp{static_cast<long long>(st.st_size), modified};
}

Expected<std::size_t, FileError> RegularFile::ReadAt(long long offset, char* into, std::size_t count) const {
    if (offset < 0) return Unexpected(ErrorOf(EINVAL));
    std::size_t got = 0;
#ifdef _WIN32
    const std::lock_guard<std::mutex> lock(*positioned_);
    if (_lseeki64(fd_, offset, SEEK_SET) < 0) return Unexpected(ErrorOf(errno));
    while (got < count) {
        const std::size_t chunk = std::min<std::size_t>(count - got, 1u << 30);
        const int n = _read(fd_, into + got, static_cast<unsigned>(chunk));
        if (n == 0) break;
        if (n < 0) return Unexpected(ErrorOf(errno));
        got += static_cast<std::size_t>(n);
    }
#else
    while (got < count) {
        const auto at = static_cast<off_t>(offset + static_cast<long long>(got));
        const ssize_t n = pread(fd_, into + got, count - got, at);
        if (n == 0) break;
        if (n < 0) {
            const int number = errno;
            if (number == EINTR) continue;
#ifdef O_DIRECT
            // A file system that takes no such read past the cache says so before it reads: read as before.
            const int flags = number == EINVAL ? fcntl(fd_, F_GETFL) : -1;
            if (flags >= 0 && (flags & O_DIRECT) != 0 && fcntl(fd_, F_SETFL, flags & ~O_DIRECT) == 0) continue;
#endif
            return Unexpected(ErrorOf(number));
        }
        got += static_cast<std::size_t>(n);
    }
#endif
    return got;
}

bool RegularFile::ReadPastCache() {
#if defined(_WIN32) || !defined(O_DIRECT)
    return false;
#else
    const int flags = fcntl(fd_, F_GETFL);
    return flags >= 0 && fcntl(fd_, F_SETFL, flags | O_DIRECT) == 0;
#endif
}

Expected<std::string, FileError> RegularFile::ReadStart(std::size_t limit) const {
    // Grown a piece at a time, so a short file with a large limit takes only its own size.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string bytes;
    while (bytes.size() < limit) {
        const std::size_t had = bytes.size();
        bytes.resize(had + std::min(kPiece, limit - had));
        const Expected<std::size_t, FileError> got =
            ReadAt(static_cast<long long>(had), bytes.data() + had, bytes.size() - had);
        if (!got) return Unexpected(got.error());
        bytes.resize(had + *got);
        if (bytes.size() < had + std::min(kPiece, limit - had)) break;  // the end of the file
    }
    return bytes;
}

}  // namespace quorvel
