// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What a user may do to a file on Windows.
#include "shared/atomic_file.h"
#include "shared/file_access.h"

#include <windows.h>

namespace quorvel {

namespace fs = std::filesystem;

FileAccess AccessOf(const fs::path& path) {
    FileAccess access;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    access.readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                      (attributes & FILE_ATTRIBUTE_READONLY) != 0;

    // The rights of a folder are a list that only trying tells: a new file is
    // made there and removed at once.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path probe = folder / TemporaryFileName(GetCurrentProcessId());
    const HANDLE made = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    access.folderTakesNewFiles = made != INVALID_HANDLE_VALUE;
    if (made != INVALID_HANDLE_VALUE) CloseHandle(made);
    return access;
}

}  // namespace quorvel
