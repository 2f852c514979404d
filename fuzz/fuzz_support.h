// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the fuzz targets share: a file on disk for the bytes of one input, and
// the check that stops the fuzzer on a broken promise.

#include "engine/record_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::fuzz {

// Stops the run with a finding when `condition` fails; libFuzzer keeps the input.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The bytes of an input as a file of this process, rewritten for every input
// and removed when the process ends.
class InputFile {
public:
    explicit InputFile(const char* name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Replaces the file's content; returns its path (UTF-8).
    const std::string& Write(std::string_view bytes) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The bytes of record n (from 1) of a test file held in memory, cut short at
// its end; nothing for a record past the end.
inline std::optional<std::string_view> RecordBytesAt(std::string_view file, long long n) {
    const auto offset = static_cast<std::size_t>((n - 1) * kRecordSize);
    if (n < 1 || offset >= file.size()) return std::nullopt;
    return file.substr(offset, kRecordSize);
}

// Records of a test file held in memory, counting a last record cut short.
inline long long RecordCountOf(std::string_view file) {
    return static_cast<long long>((file.size() + kRecordSize - 1) / kRecordSize);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace quorvel::fuzz
