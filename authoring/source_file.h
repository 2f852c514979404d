// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "authoring/source_format.h"
#include "shared/expected.h"

#include <cstddef>
#include <string>

namespace quorvel {

// The largest source read: the source of the largest test, 32,767 records of
// 780 bytes of text, is some 80 MB even when every character takes three bytes
// in UTF-8; the rest is room for comments and blank lines.
constexpr std::size_t kMaxSourceBytes = 100 * 1024 * 1024;

// The source of a test read from the file at `path` (UTF-8); or one line in
// Russian saying why there is none, naming the file and, for a source that
// cannot be built, its line.
Expected<TestSource> ReadTestSourceFile(const std::string& path);

// Builds the test file `outPath` from the source at `sourcePath`. The file is
// replaced whole or, on any error, left as it was; it is refused when it is
// the source itself.
Expected<void> BuildTestFile(const std::string& sourcePath, const std::string& outPath);

}  // namespace quorvel
