// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/settings_file.h"

#include "shared/atomic_file.h"
#include "shared/failure.h"
#include "shared/number_text.h"
#include "shared/quoted.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"

#include <cerrno>
#include <string_view>

namespace quorvel {

namespace {

// How much of the file is read: the program writes eight bytes at most, and a
// number needs no more than a few dozen.
constexpr std::size_t kReadLimit = 4096;

[[noreturn]] void CannotRead(const std::string& path, const FileError& error) {
    throw Failure("Не удаётся прочитать файл настроек " + Quoted(path) + ": " + FileErrorText(error) + ".", path);
}

// Whether the file is simply not there: the program has not saved a setting yet.
bool NothingSaved(const FileError& error) {
    return error.kind == FileErrorKind::MissingFile || error.kind == FileErrorKind::MissingFolder ||
           (error.kind == FileErrorKind::System && error.number == ENOTDIR);
}

}  // namespace

std::int16_t ReadFontSizeSetting(const std::string& path) {
    Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
    if (!file) {
        if (NothingSaved(file.error())) return kDefaultFontSize;
        CannotRead(path, file.error());
    }
    const Expected<std::string, FileError> start = file->ReadStart(kReadLimit);
    if (!start) CannotRead(path, start.error());
    if (start->empty()) return kDefaultFontSize;  // the file holds no line at all

    const std::size_t cr = start->find('\r');
    const std::string_view line = std::string_view(*start).substr(0, cr);
    const double number = ParseLeadingNumber(line);
    // A first line cut at the limit gives the number it would give whole, unless
    // its number runs on to the cut (a digit put after it would still count):
    // then the number is longer than any font size, and so does not fit.
    if (cr == std::string::npos && start->size() == kReadLimit &&
        ParseLeadingNumber(std::string(line) + "1") != number) {
        return kDefaultFontSize;
    }
    return TryRoundToInt16(number, "размер шрифта").value_or(kDefaultFontSize);
}

void WriteFontSizeSetting(const std::string& path, std::int16_t fontSize, const SinkFilter& filter) {
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(path), FormatNumberText(fontSize) + "\r\n", filter);
    if (!written)
        throw Failure("Не удаётся записать файл настроек " + Quoted(path) + ": " + written.error() + ".", path);
}

}  // namespace quorvel
