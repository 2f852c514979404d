// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "authoring/source_format.h"
#include "shared/expected.h"

#include <string>

namespace quorvel {

// The whole text of the file at `path`, as a source or a question bank is read;
// or one line in Russian saying why it cannot be read.
Expected<std::string> ReadSourceFileText(const std::string& path);

// The source of a test read from the file at `path` (UTF-8); or why there is
// none, in Russian: one line naming the file, or for a source that cannot be
// built, a line an error (SourceErrorsText).
Expected<TestSource> ReadTestSourceFile(const std::string& path);

// Builds the test file `outPath` from the source at `sourcePath`. The file is
// replaced whole or, on any error, left as it was.
Expected<void> BuildTestFile(const std::string& sourcePath, const std::string& outPath);

}  // namespace quorvel
