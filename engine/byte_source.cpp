// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/byte_source.h"

#include "shared/system_reason.h"

#include "shared/utf8_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool Seek(std::FILE* file, long long offset, int origin) {
#ifdef _WIN32
    return _fseeki64(file, offset, origin) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), origin) == 0;
#endif
}

long long Tell(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<long long>(ftello(file));
#endif
}

std::string Reason(int error) {
    if (error == EISDIR) return "это папка, а не файл";
    return SystemReason(std::error_code(error, std::generic_category()));
}

Expected<std::size_t> ReadFailed() { return Unexpected(Reason(errno)); }

}  // namespace

Expected<std::size_t> MemorySource::readAt(long long offset, char* into, std::size_t count) const {
    if (offset < 0) return Unexpected(std::string("чтение до начала данных"));
    if (offset >= size()) return std::size_t{0};
    const std::string_view part = bytes_.substr(static_cast<std::size_t>(offset), count);
    std::memcpy(into, part.data(), part.size());
    return part.size();
}

Expected<FileSource> FileSource::Open(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        // A file that vanished after it was chosen: read it as empty, but do not
        // create it again. Its folder must still be there.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, error)) return Unexpected(std::string("нет такой папки"));
        return FileSource(nullptr, 0);
    }
    if (error) return Unexpected(Reason(error.value()));
    if (status.type() == fs::file_type::directory) return Unexpected(std::string("это папка, а не файл"));
    if (status.type() != fs::file_type::regular) return Unexpected(std::string("это не обычный файл"));

    std::FILE* file = OpenFile(path, "rb");
    if (file == nullptr) return Unexpected(Reason(errno));
    // Records are read whole, once each: the stream buffer would only copy them twice.
    std::setvbuf(file, nullptr, _IONBF, 0);
    long long size = 0;
    if (!Seek(file, 0, SEEK_END) || (size = Tell(file)) < 0) {
        std::fclose(file);
        return Unexpected(std::string("не удаётся узнать размер файла"));
    }
    return FileSource(file, size);
}

FileSource::~FileSource() {
    if (file_ != nullptr) std::fclose(file_);
}

Expected<std::size_t> FileSource::readAt(long long offset, char* into, std::size_t count) const {
    if (file_ == nullptr) return std::size_t{0};
#ifdef _WIN32
    if (!Seek(file_, offset, SEEK_SET)) return ReadFailed();
    const std::size_t got = std::fread(into, 1, count, file_);
    if (got < count && std::ferror(file_)) return ReadFailed();
    return got;
#else
    std::size_t got = 0;
    while (got < count) {
        const auto at = static_cast<off_t>(offset + static_cast<long long>(got));
        const ssize_t n = pread(fileno(file_), into + got, count - got, at);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return ReadFailed();
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
#endif
}

}  // namespace quorvel
