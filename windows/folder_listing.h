// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the chooser lists from the file system: the drives, the folders of a
// path, and the subfolders and test files of a folder. Qt Core only.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::ui {

// The root folders of the drives: the mounted volumes, the root first, or
// the drive letters on Windows.
QStringList DrivesOfThisComputer();
// Whether `folder` lies on the drive whose root is `root`.
bool OnDrive(const QString& root, const QString& folder);

// A folder as the file system names it, with the system's separators.
std::filesystem::path FileSystemPath(const QString& folder);
// Why a folder cannot be listed, or nothing when it can.
std::optional<QString> WhyUnreadable(const QString& folder);
// The folder and each of its ancestors, the root first.
QStringList FoldersFromRoot(const QString& folder);

// A subfolder: its name as the list shows it and its whole path as Qt names it.
struct ListedFolder {
    QString name;
    QString path;
};

// A test file: its name as the list shows it, and its whole path as the file
// system has it, in the program's path text with the system's separators. The
// two differ for a name that is not UTF-8, which can only be shown with
// stand-ins for its odd bytes.
struct ListedFile {
    QString name;
    std::string path;
};

// The subfolders or the test files ("*.tst" in any case of letters) of a
// folder, sorted by name without regard to case, hidden entries left out.
// A folder that cannot be read has none.
std::vector<ListedFolder> SubfoldersOf(const QString& folder);
std::vector<ListedFile> TestFilesOf(const QString& folder);

}  // namespace quorvel::ui
