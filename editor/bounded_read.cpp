// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/bounded_read.h"

#include "authoring/source_format.h"
#include "engine/record_format.h"

namespace quorvel::editor {

long long MostTestFileBytes() { return static_cast<long long>(kMostTestRecords) * kRecordSize; }

Expected<std::string, ReadRefusal> ReadAtMost(const RegularFile& file, std::size_t limit) {
    if (file.size() > static_cast<long long>(limit)) return Unexpected(ReadRefusal{{}, file.size()});
    // One byte past the limit tells a file that grew while it was read.
    Expected<std::string, FileError> bytes = file.ReadStart(limit + 1);
    if (!bytes) return Unexpected(ReadRefusal{bytes.error(), -1});
    if (bytes->size() > limit) return Unexpected(ReadRefusal{{}, static_cast<long long>(bytes->size())});
    return std::move(bytes).value();
}

std::string GroupedDigits(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (auto at = static_cast<long long>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), " ");
    return n < 0 ? "-" + digits : digits;
}

}  // namespace quorvel::editor
