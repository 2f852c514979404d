// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/settings_file.h"

#include "shared/atomic_file.h"
#include "shared/failure.h"
#include "shared/number_text.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>


namespace quorvel {

namespace fs = std::filesystem;

std::int16_t ReadFontSizeSetting(const std::string& path) {
    const fs::path fsPath = PathFromUtf8(path);
    std::error_code error;
    if (!fs::exists(fsPath, error) && !error) return kDefaultFontSize;

    std::ifstream in(fsPath, std::ios::binary);
    if (!in || fs::is_directory(fsPath, error)) {
        throw Failure("Не удаётся прочитать файл настроек " + Quoted(path) + ".");
    }
    std::string line;
    std::getline(in, line, '\r');
    if (line.empty() && in.eof()) return kDefaultFontSize;  // the file holds no line at all
    if (in.bad()) throw Failure("Не удаётся прочитать файл настроек " + Quoted(path) + ".");
    return TryRoundToInt16(ParseLeadingNumber(line), "размер шрифта").value_or(kDefaultFontSize);
}

void WriteFontSizeSetting(const std::string& path, std::int16_t fontSize, const SinkFilter& filter) {
    const Expected<void> written = ReplaceFileContents(PathFromUtf8(path), FormatNumberText(fontSize) + "\r\n", filter);
    if (!written) throw Failure("Не удаётся записать файл настроек " + Quoted(path) + ": " + written.error() + ".");
}

}  // namespace quorvel
