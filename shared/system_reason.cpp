// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/system_reason.h"

namespace quorvel {

std::string SystemReason(const std::error_code& error) {
    // Comparing with std::errc goes through the error's category, so Windows' own numbers match as
    // well as errno values. A missing path is put down to the folder.
    if (error == std::errc::no_such_file_or_directory) return "нет такой папки";
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) return "нет доступа";
    if (error == std::errc::filename_too_long) return "слишком длинный путь";
    if (error == std::errc::not_a_directory) return "часть пути не является папкой";
    if (error == std::errc::file_exists) return "на этом месте уже есть файл";
    if (error == std::errc::no_space_on_device) return "не хватает места";
    if (error == std::errc::read_only_file_system) return "диск открыт только для чтения";
    // The library's own wording, in whatever language it has, where SystemErrorText would give a
    // number.
    return error.message();
}

}  // namespace quorvel
