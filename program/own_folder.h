// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The program's own folder (--own-folder): where it works when it is started
// from the desktop's menu, whose working folder is the home folder.

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// $XDG_DATA_HOME/quorvel, or ~/.local/share/quorvel when XDG_DATA_HOME is
// unset or not absolute (%LOCALAPPDATA%\quorvel on Windows). Throws Failure
// when there is no home folder to put it in.
std::filesystem::path OwnFolder();

// The installed sample tests, found from the folder that holds the program:
// ../share/quorvel/examples in an installation (examples beside the program in
// the Windows one), ../examples in the build tree.
// Empty when neither is there.
std::filesystem::path SampleFolder(const std::filesystem::path& programFolder);

// Makes `folder` the working folder, creating it when it is missing. Until the
// program has saved its setting there, each start copies into it the sample
// tests (*.tst of `samples`) that it lacks; a file already there is never
// overwritten. A folder that cannot be made or entered throws Failure; a
// sample that cannot be copied is returned as the message to show.
std::optional<std::string> EnterOwnFolder(const std::filesystem::path& folder, const std::filesystem::path& samples);

}  // namespace quorvel
