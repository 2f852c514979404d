// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "windows/window_kit.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace quorvel::ui {

// A drop-down of the drives: the mounted volumes, the root first, or the
// drive letters on Windows. Each item holds the root folder of its drive.
class DriveList : public QComboBox {
public:
    explicit DriveList(QWidget* parent);

    void AddDrive(const QString& root);
    // The root folder of the drive selected.
    QString Drive() const;
    // Selects the drive that holds `folder`, without raising the change.
    void ShowDriveOf(const QString& folder);

    // Raised when the user selects another drive.
    std::function<void()> onChange;
};

// The folders of the current path as a tree from the root, each ancestor on
// its own row, then the subfolders of the current folder. Double click or
// Enter opens the folder of the selected row.
class FolderList : public QTreeWidget {
public:
    explicit FolderList(QWidget* parent);

    const QString& Path() const { return path_; }
    // Makes `folder` current and raises the change. A folder that cannot be
    // read leaves the list as it was; the reason is returned.
    std::optional<QString> SetPath(const QString& folder);
    // The same, for a folder the user opens: the reason goes into an error box.
    bool Open(const QString& folder);
    // The folder a row stands for.
    static QString FolderOf(const QTreeWidgetItem* row);

    // Raised when another folder has become current.
    std::function<void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Every folder stays open, so there are no branches to fold.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void OpenRow(const QTreeWidgetItem* row);

    QString path_;
};

// The test files, "*.tst" in any case of letters, of one folder, sorted by name.
class TestFileList : public QListWidget {
public:
    explicit TestFileList(QWidget* parent);

    const QString& Path() const { return path_; }
    void SetPath(const QString& folder);
    // The full path of a file of the folder (its name as the file system has it),
    // in the program's path text with the system's separators.
    std::string FullPathOf(const std::string& name) const;

    // Raised with the file's name when the user selects a file, by mouse or keyboard.
    std::function<void(const std::string& name)> onClick;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString path_;
};

// "Не удаётся открыть папку «/x»: нет доступа." and the like.
QString CannotOpenMessage(const QString& what, const QString& folder, const QString& reason);

}  // namespace quorvel::ui

// The test chooser: walks drives and folders to a test file, shows the title of
// each file selected and starts the test.
class Form2 : public quorvel::ui::FixedWindow {
public:
    Form2();

    quorvel::ui::FolderList* Dir1;
    quorvel::ui::TestFileList* File1;
    quorvel::ui::DriveList* Drive1;
    QPlainTextEdit* Text1;
    QPushButton* Command1;  // "Начать тест"
    QPushButton* Command2;  // "Отмена"

private:
    void DriveChanged();
    void ChooseFile(const std::string& name);
    void Start();
};
