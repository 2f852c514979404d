// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The three lists of the test chooser: drives, folders and test files.

#include "windows/folder_listing.h"

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::ui {

// A drop-down of the drives: the mounted volumes, the root first, or the
// drive letters on Windows. Each item holds the root folder of its drive.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent);

    void addDrive(const QString& root);
    // The root folder of the drive selected.
    QString drive() const;
    // Selects the drive that holds `folder`, without emitting changed().
    void showDriveOf(const QString& folder);

signals:
    // The user has selected another drive.
    void changed();
};

// The folders of the current path as a tree from the root, each ancestor on
// its own row, then the subfolders of the current folder. Double click or
// Enter opens the folder of the selected row.
class FolderList : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent);

    // The current folder as Qt shows it, and as the file system has it.
    const QString& path() const { return path_; }
    const std::string& folder() const { return folder_; }
    // The tests of the current folder, found by the same pass as its subfolders.
    const std::vector<ListedFile>& testFiles() const { return testFiles_; }
    // Makes `folder` current and emits changed(). A folder that cannot be
    // read leaves the list as it was; the reason is returned.
    std::optional<QString> setPath(const QString& folder);
    std::optional<QString> setFolder(const std::string& folder);
    // The same, for a folder the user opens: the reason goes into an error box.
    bool open(const QString& folder);
    bool openFolder(const std::string& folder);
    // Opens the folder of a row, as Enter and a double click do.
    void openRow(const QTreeWidgetItem* row);
    void openRowAt(const QModelIndex& index) { openRow(itemFromIndex(index)); }
    // The folder a row stands for, as Qt shows it and as the file system has it.
    static QString folderOf(const QTreeWidgetItem* row);
    static std::string fileSystemFolderOf(const QTreeWidgetItem* row);

signals:
    // Another folder has become current.
    void changed();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Every folder stays open, so there are no branches to fold.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    QString path_;
    std::string folder_;
    std::vector<ListedFile> testFiles_;
};

// The test files, "*.tst" in any case of letters, of one folder, sorted by name.
class TestFileList : public QListWidget {
    Q_OBJECT

public:
    explicit TestFileList(QWidget* parent);

    // The folder listed, as Qt shows it.
    const QString& path() const { return path_; }
    // Lists the folder, named as the file system has it.
    void setFolder(const std::string& folder);
    // Shows `files`, the tests of `folder` as a listing found them.
    void setFiles(const std::string& folder, const std::vector<ListedFile>& files);
    // Selects the file whose whole path is `path`, as the user does; false
    // when the list does not show it.
    bool selectFile(const std::string& path);
    // Chooses the file of a row as a click on it does, also when it is selected already.
    void chooseRow(int row);
    // The title of the test chosen last, told to screen readers with its row.
    const QString& chosenTitle() const { return chosenTitle_; }
    void setChosenTitle(const QString& title) { chosenTitle_ = title; }

signals:
    // The user has selected a file, by mouse or keyboard. `path` is its whole
    // path as the file system has it, in the program's path text.
    void fileClicked(const std::string& path);

protected:
    void focusInEvent(QFocusEvent* event) override;
    // A click on the file already selected chooses it again.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void emitChosen();

    QString path_;
    QString chosenTitle_;
    std::vector<std::string> paths_;  // each row's whole path as the file system has it
};

// "Не удаётся открыть папку «/x»: нет доступа." and the like.
QString CannotOpenMessage(const QString& what, const QString& folder, const QString& reason);

}  // namespace quorvel::ui
