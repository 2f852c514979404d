// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/byte_source.h"

#include <cstring>
#include <string>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

// Serves positioned reads through one interface, from a view of memory or from an opened file, and
// hands back a failed read as text. A file source that holds no file acts as zero bytes long, so a
// missing file takes the same path as an empty one.
Expected<std::size_t> MemorySource::ReadAt(long long offset, char* into, std::size_t count) const {
    if (offset < 0) return Unexpected(std::string("чтение до начала данных"));
    if (offset >= size()) return std::size_t{0};
    // The check above keeps substr from throwing, and substr clamps the count: of 10 bytes, offset
    // 8 with count 5 copies 2.
    const std::string_view part = bytes_.substr(static_cast<std::size_t>(offset), count);
    std::memcpy(into, part.data(), part.size());
    return part.size();
}

Expected<FileSource, FileError> FileSource::Open(const fs::path& path, MissingFile missing) {
    Expected<RegularFile, FileError> opened = RegularFile::Open(path);
    if (opened) return FileSource(std::move(*opened));
    // A file that vanished after it was chosen reads as empty, but is not created again.
    if (opened.error().kind != FileErrorKind::MissingFile || missing == MissingFile::Fails)
        return Unexpected(opened.error());
    return FileSource(std::nullopt);
}

Expected<std::size_t> FileSource::ReadAt(long long offset, char* into, std::size_t count) const {
    if (!file_) return std::size_t{0};
    Expected<std::size_t, FileError> got = file_->ReadAt(offset, into, count);
    if (!got) return Unexpected(FileErrorText(got.error()));
    return *got;
}

}  // namespace quorvel
