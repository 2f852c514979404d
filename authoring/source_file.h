// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "authoring/source_format.h"
#include "shared/expected.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The largest source read: the source of the largest test, 32,767 records of
// 780 bytes of text, is some 80 MB even when every character takes three bytes
// in UTF-8; the rest is room for comments and blank lines.
constexpr std::size_t kMaxSourceBytes = 100 * 1024 * 1024;

// The whole text of the file at `path`, as a source or a question bank is read;
// or one line in Russian saying why it cannot be read, naming the file as
// `what` calls it ("банк вопросов").
Expected<std::string> ReadSourceFileText(const std::string& path, std::string_view what = "исходный текст теста");

// The source of a test read from the file at `path` (UTF-8); or why there is
// none, in Russian: one line naming the file, or for a source that cannot be
// built, a line an error (SourceErrorsText).
Expected<TestSource> ReadTestSourceFile(const std::string& path);

// Replaces the file at `path` with `bytes`, whole or, on any error, not at
// all; the error names the file as `what` calls it ("файл теста").
Expected<void> WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view what);

// Refuses to write `outPath` when it is the file `inPath` that the output is
// made from, under any name or through links: the message names both files
// as `outWhat` and `inWhat` call them ("файл теста", "исходный текст").
Expected<void> OutputApartFromInput(const std::string& outPath, std::string_view outWhat, const std::string& inPath,
                                    std::string_view inWhat);

// Builds the test file `outPath` from the source at `sourcePath`. The file is
// replaced whole or, on any error, left as it was; it is refused when it is
// the source itself.
Expected<void> BuildTestFile(const std::string& sourcePath, const std::string& outPath);

}  // namespace quorvel
