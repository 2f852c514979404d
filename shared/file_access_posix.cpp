// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// What a user may do to a file on Linux and the other POSIX systems.
#include "shared/file_access.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Asked of the effective user, the one whose rights the program writes with.
bool MayAccess(const fs::path& path, int what) { return faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0; }

}  // namespace

FileAccess AccessOf(const fs::path& path) {
    FileAccess access;
    struct stat own {};
    const bool there = lstat(path.c_str(), &own) == 0;
    access.linkOfAnother = there && S_ISLNK(own.st_mode) && own.st_uid != geteuid();

    struct stat folder {};
    access.folderOpenToOthers =
        stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;

    // The file that a write through the links reaches, and its folder.
    std::error_code error;
    const fs::path end = fs::weakly_canonical(path, error);
    const fs::path file = error ? path : end;
    struct stat target {};
    if (stat(file.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        access.readOnly =
            (target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || (!MayAccess(file, W_OK) && errno == EACCES);
    }
    access.folderTakesNewFiles = MayAccess(FolderOf(file), W_OK | X_OK);
    return access;
}

}  // namespace quorvel
