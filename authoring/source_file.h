// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "authoring/source_format.h"
#include "shared/expected.h"

#include <string>

namespace quorvel {

// The source of a test read from the file at `path` (UTF-8); or one line in
// Russian saying why there is none, naming the file and, for a source that
// cannot be built, its line.
Expected<TestSource> ReadTestSourceFile(const std::string& path);

// Builds the test file `outPath` from the source at `sourcePath`. The file is
// replaced whole or, on any error, left as it was.
Expected<void> BuildTestFile(const std::string& sourcePath, const std::string& outPath);

}  // namespace quorvel
