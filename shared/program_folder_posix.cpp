// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's folder on Linux, which tells it in /proc; the other POSIX
// systems have no such place, and their programs find nothing from it.
#include "shared/program_folder.h"

#include <system_error>

namespace quorvel {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace quorvel
