// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What this user may do to a file that a program writes again and again, such
// as its settings, as the system tells it. The system's calls behind it are in
// file_access_posix.cpp and file_access_windows.cpp.

#include <filesystem>

namespace quorvel {

struct FileAccess {
    // The path itself is a symbolic link, and another user made it.
    bool linkOfAnother = false;
    // Users other than this one may put files into the folder that holds the
    // path (the bits for the group or for everyone allow writing there).
    bool folderOpenToOthers = false;
    // The file at the end of the links is there, and nobody may write it, or
    // this user may not: its owner made it read-only (mode 444, the read-only
    // attribute).
    bool readOnly = false;
    // This user may make a new file in the folder of the file at the end of the links.
    bool folderTakesNewFiles = false;
};

FileAccess AccessOf(const std::filesystem::path& path);

}  // namespace quorvel
