// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/source_file.h"

#include "shared/atomic_file.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quorvel {

namespace {

namespace fs = std::filesystem;

Expected<std::string> ReadSourceText(const std::string& path) {
    const fs::path file = PathFromUtf8(path);
    std::error_code error;
    std::ifstream in;
    if (!fs::is_directory(file, error)) in.open(file, std::ios::binary);
    if (!in.is_open()) return Unexpected("Не удаётся открыть исходный текст теста " + Quoted(path) + ".");
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return Unexpected("Не удаётся прочитать исходный текст теста " + Quoted(path) + ".");
    return text;
}

}  // namespace

Expected<std::string> ReadSourceFileText(const std::string& path) { return ReadSourceText(path); }

Expected<TestSource> ReadTestSourceFile(const std::string& path) {
    const auto text = ReadSourceText(path);
    if (!text) return Unexpected(text.error());
    auto parsed = ParseTestSource(*text);
    if (!parsed) return Unexpected(SourceErrorsText(path, parsed.error()));
    return std::move(parsed).value();
}

Expected<void> BuildTestFile(const std::string& sourcePath, const std::string& outPath) {
    const auto source = ReadTestSourceFile(sourcePath);
    if (!source) return Unexpected(source.error());
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(outPath), TestFileBytes(*source));
    if (!written) return Unexpected("Не удаётся записать файл теста " + Quoted(outPath) + ": " + written.error() + ".");
    return {};
}

}  // namespace quorvel
