// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The folder of the running program's own file, from which an installed
// program finds the files installed beside it. The system's calls behind it
// are in program_folder_posix.cpp and program_folder_windows.cpp.

#include <filesystem>

namespace quorvel {

// The folder that holds the running program, or an empty path when the
// system does not tell it.
std::filesystem::path ProgramFolder();

}  // namespace quorvel
