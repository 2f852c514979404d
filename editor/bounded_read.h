// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"
#include "shared/regular_file.h"

#include <cstddef>
#include <string>

namespace quorvel::editor {

// The largest test file: 32,767 records of 800 bytes, some 26 MB.
long long MostTestFileBytes();

// Why a file was not read whole.
struct ReadRefusal {
    FileError error;      // when it could not be opened or read
    long long size = -1;  // when it is larger than the limit: its size; else -1
};

// The whole of an open regular file when it holds at most `limit` bytes,
// refused by its size before anything is read, and again should it grow while
// it is read.
Expected<std::string, ReadRefusal> ReadAtMost(const RegularFile& file, std::size_t limit);

// "26 213 600": the digits in groups of three, as Russian writes them.
std::string GroupedDigits(long long n);

}  // namespace quorvel::editor
