// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the chooser lists from the file system: the drives, the folders of a
// path, and the subfolders and test files of a folder. Qt Core only.
//
// Folders and files are named as the file system has them, in the program's
// path text with the system's separators: their own bytes on Linux, where a
// name need not be UTF-8, and UTF-8 on Windows. A QString only shows them.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quorvel::ui {

// The root folders of the drives: the mounted volumes, the root first, or
// the drive letters on Windows.
QStringList DrivesOfThisComputer();
// Whether `folder` lies on the drive whose root is `root`.
bool OnDrive(const QString& root, const QString& folder);

// A folder as the file system names it, with the system's separators.
std::filesystem::path FileSystemPath(const QString& folder);
// A folder named as Qt names it, in the program's path text.
std::string PathText(const QString& folder);
// A path in the program's path text as Qt names it; bytes that are not
// UTF-8 show as stand-ins.
QString ShownPath(const std::string& path);
// A folder's name as a row of the folder list shows it: the root as the
// system writes it, any other folder by its own name.
QString ShownName(const std::string& folder);

// The program's working folder, whole however long it is, or why it is unknown.
std::string WorkingFolder(std::error_code& error);
// `folder` made whole and plain: from the working folder when it is relative,
// without "." and ".." steps, and without a separator at its end but at a root.
std::string CleanFolder(const std::string& folder);
// Why a folder cannot be listed, or nothing when it can.
std::optional<QString> WhyUnreadable(const std::string& folder);
// The folder and each of its ancestors, the root first.
std::vector<std::string> FoldersFromRoot(const std::string& folder);

// A subfolder: its name as the list shows it, its whole path as Qt shows it,
// and its whole path as the file system has it.
struct ListedFolder {
    QString name;
    QString path;
    std::string fileSystemPath;
};

// A test file: its name as the list shows it, and its whole path as the file
// system has it. The two differ for a name that is not UTF-8, which can only
// be shown with stand-ins for its odd bytes.
struct ListedFile {
    QString name;
    std::string path;
};

// The subfolders or the test files ("*.tst" in any case of letters) of a
// folder, sorted by name without regard to case, hidden entries left out.
// A folder that cannot be read has none. A folder's path may be longer than
// the system takes at once.
std::vector<ListedFolder> SubfoldersOf(const std::string& folder);
std::vector<ListedFile> TestFilesOf(const std::string& folder);

// Both, from one pass over the folder.
struct FolderContents {
    std::vector<ListedFolder> subfolders;
    std::vector<ListedFile> testFiles;
};
FolderContents ContentsOf(const std::string& folder);
std::vector<ListedFolder> SubfoldersOf(const QString& folder);
std::vector<ListedFile> TestFilesOf(const QString& folder);

}  // namespace quorvel::ui
