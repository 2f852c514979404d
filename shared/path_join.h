// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// The full path of a file in a folder, with exactly one separator between them:
// a folder that already ends in one (a drive root such as "C:\", or "/") takes
// no second. On Windows both "\" and "/" count as separators.
std::string JoinFolderAndName(std::string_view folder, std::string_view name);

}  // namespace quorvel
