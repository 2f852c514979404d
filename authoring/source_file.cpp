// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/source_file.h"

#include "shared/atomic_file.h"
#include "shared/quoted.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

Expected<std::string> ReadSourceFileText(const std::string& path, std::string_view what) {
    const std::string named = std::string(what) + " " + Quoted(path);
    const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
    if (!file) return Unexpected("Не удаётся открыть " + named + ": " + FileErrorText(file.error()) + ".");
    // One byte past the limit tells a file at the limit from a larger one, also
    // one that grows while it is read.
    Expected<std::string, FileError> text = file->ReadStart(kMaxSourceBytes + 1);
    if (!text) return Unexpected("Не удаётся прочитать " + named + ": " + FileErrorText(text.error()) + ".");
    if (text->size() > kMaxSourceBytes) {
        return Unexpected("Не удаётся прочитать " + named +
                          ": он больше 100 МБ (104 857 600 байт), а столько не занимает и исходный текст самого "
                          "большого теста, 32 767 записей по 780 байт текста.");
    }
    return std::move(text).value();
}

Expected<TestSource> ReadTestSourceFile(const std::string& path) {
    const auto text = ReadSourceFileText(path);
    if (!text) return Unexpected(text.error());
    auto parsed = ParseTestSource(*text);
    if (!parsed) return Unexpected(SourceErrorsText(path, parsed.error()));
    return std::move(parsed).value();
}

Expected<void> WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view what) {
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(path), bytes);
    if (!written) {
        return Unexpected("Не удаётся записать " + std::string(what) + " " + Quoted(path) + ": " + written.error() +
                          ".");
    }
    return {};
}

Expected<void> OutputApartFromInput(const std::string& outPath, std::string_view outWhat, const std::string& inPath,
                                    std::string_view inWhat) {
    // The same file under another name, or through a link, would be replaced
    // by what is made of it. A file that is not there yet is no input.
    std::error_code error;
    if (fs::equivalent(PathFromUtf8(inPath), PathFromUtf8(outPath), error)) {
        return Unexpected("Не удаётся записать " + std::string(outWhat) + " " + Quoted(outPath) +
                          ": это тот же файл, что и " + std::string(inWhat) + " " + Quoted(inPath) + ".");
    }
    return {};
}

Expected<void> BuildTestFile(const std::string& sourcePath, const std::string& outPath) {
    const auto source = ReadTestSourceFile(sourcePath);
    if (!source) return Unexpected(source.error());
    if (auto apart = OutputApartFromInput(outPath, "файл теста", sourcePath, "исходный текст"); !apart) return apart;
    return WriteWholeFile(outPath, TestFileBytes(*source), "файл теста");
}

}  // namespace quorvel
