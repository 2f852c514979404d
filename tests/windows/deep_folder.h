// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// A folder many levels deep, its path as long as wanted, longer than the
// system takes in one call too.

#include <filesystem>
#include <functional>
#include <string>

namespace quorvel::testing {

class DeepFolder {
public:
    // Makes `depth` folders named `step`, each in the one before, below
    // `base`, and calls `fill` with the deepest as the working folder, to
    // write what it holds by relative names.
    DeepFolder(const std::filesystem::path& base, int depth, const std::string& step,
               const std::function<void()>& fill);
    // Removes the folders from the deepest up, with what they hold.
    ~DeepFolder();
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // The deepest folder's whole path, as the file system has it.
    const std::string& path() const { return path_; }
    // Makes the deepest folder the working folder.
    void Enter() const;

private:
    // Steps down from `base` towards the deepest folder, a level at a time;
    // the levels gone down, or -1 when the base cannot be entered.
    int WalkDown() const;

    int base_;  // the base folder, open
    int depth_;
    std::string step_;
    std::string path_;
};

}  // namespace quorvel::testing
