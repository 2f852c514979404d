// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "program/settings_file.h"

#include "shared/atomic_file.h"
#include "shared/failure.h"
#include "shared/file_access.h"
#include "shared/number_text.h"
#include "shared/quoted.h"
#include "shared/regular_file.h"
#include "shared/utf8_path.h"

#include <cerrno>
#include <filesystem>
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
    const auto cannotWrite = [&](const std::string& why) {
        throw Failure("Не удаётся записать файл настроек " + Quoted(path) + ": " + why + ".", path);
    };
    const std::filesystem::path file = PathFromUtf8(path);
    const std::string bytes = FormatNumberText(fontSize) + "\r\n";
    const FileAccess access = AccessOf(file);
    // In a folder where others put files, another user's link may lead to any
    // file of this user: it is never followed, and the link is theirs to keep.
    if (access.linkOfAnother && access.folderOpenToOthers) {
        cannotWrite("это ссылка, которую сделал другой пользователь в общей папке; файл, на который она указывает, "
                    "не изменён");
    }
    // A file made read-only keeps the setting its owner fixed in it.
    if (access.readOnly) {
        const Expected<RegularFile, FileError> kept = RegularFile::Open(file);
        if (kept && kept->ReadStart(bytes.size() + 1) == bytes) return;
        throw Failure("Файл настроек " + Quoted(path) + " только для чтения: он оставлен как есть, а размер шрифта " +
                          FormatNumberText(fontSize).substr(fontSize < 0 ? 0 : 1) + " не сохранён.",
                      path);
    }
    // Nor is a link that another user puts there after the check: in such a
    // folder only this user's own link, there before, is written through.
    std::error_code error;
    const bool ownLink = std::filesystem::is_symlink(std::filesystem::symlink_status(file, error));
    const Links links = access.folderOpenToOthers && !ownLink ? Links::NotFollowed : Links::Followed;
    // A folder that takes no new file beside it still lets the file itself be written.
    const Expected<void> written = access.folderTakesNewFiles || !std::filesystem::exists(file)
                                       ? ReplaceFileContents(file, bytes, filter, links)
                                       : OverwriteFileContents(file, bytes, links);
    if (!written) cannotWrite(written.error());
}

}  // namespace quorvel
