// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// Paths longer than the system takes in one call, on Linux and the other
// POSIX systems (long_path_posix.cpp): a folder can be deeper than PATH_MAX.

#include <string>

namespace quorvel {

// Opens `path` as open(2) does with `flags`, however long the path is: a path
// of PATH_MAX bytes or more is walked a stretch at a time, each stretch from
// the folder the one before reached, and the last opened with `flags`. A
// descriptor, or -1 with the reason in errno.
int OpenAnyLength(const std::string& path, int flags);

}  // namespace quorvel
