// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/path_join.h"

namespace quorvel {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
#else
constexpr char kSeparator = '/';
bool IsSeparator(char c) { return c == '/'; }
#endif

}  // namespace

std::string JoinFolderAndName(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // The empty test comes first, since back() on an empty string is undefined. Off Windows,
    // "/tmp" and "/tmp/" joined with "a" both give "/tmp/a".
    if (path.empty() || !IsSeparator(path.back())) path += kSeparator;
    path += name;
    return path;
}

}  // namespace quorvel
