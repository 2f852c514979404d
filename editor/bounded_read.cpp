// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/bounded_read.h"

#include "authoring/source_format.h"
#include "engine/record_format.h"

namespace quorvel::editor {

long long MostTestFileBytes() { return static_cast<long long>(kMostTestRecords) * kRecordSize; }

Expected<std::string, ReadRefusal> ReadAtMost(const RegularFile& file, std::size_t limit) {
    if (file.size() > static_cast<long long>(limit)) return Unexpected(ReadRefusal{{}, file.size()});
    // Read into its place in one buffer of the size the file had when it was
    // opened, and one byte past it, which tells a file that grew while it was read.
    std::string bytes(static_cast<std::size_t>(file.size()) + 1, '\0');
    const Expected<std::size_t, FileError> got = file.ReadAt(0, bytes.data(), bytes.size());
    if (!got) return Unexpected(ReadRefusal{got.error(), -1});
    const std::size_t had = *got;
    if (had > static_cast<std::size_t>(file.size())) {
        // It grew: whether it is now too large is for the rest of it to tell.
        Expected<std::string, FileError> grown = file.ReadStart(limit + 1);
        if (!grown) return Unexpected(ReadRefusal{grown.error(), -1});
        if (grown->size() > limit) return Unexpected(ReadRefusal{{}, static_cast<long long>(grown->size())});
        return std::move(grown).value();
    }
    bytes.resize(had);
    return bytes;
}

std::string GroupedDigits(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), " ");
    return n < 0 ? "-" + digits : digits;
}

}  // namespace quorvel::editor
