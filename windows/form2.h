// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "windows/chooser_lists.h"
#include "windows/controls.h"

#include <string>

class QPlainTextEdit;
class QPushButton;

// The test chooser: walks drives and folders to a test file, tells which file
// the user chose and when to start, and shows the title it is given.
class Form2 : public quorvel::ui::FixedWindow {
    Q_OBJECT

public:
    Form2();

    // Opens the lists on the folder of `path`, a whole path, and chooses the
    // file as a click on it does, also when the list cannot show it.
    void openOnFile(const std::string& path);

    // Shows the title of the file chosen last.
    void showTitle(const std::string& title);

    quorvel::ui::FolderList* Dir1;
    quorvel::ui::TestFileList* File1;
    quorvel::ui::DriveList* Drive1;
    QPlainTextEdit* Text1;
    QPushButton* Command1;  // "Начать тест"
    QPushButton* Command2;  // "Отмена"

signals:
    // A file was clicked (or given to openOnFile): a whole path.
    void fileChosen(const std::string& path);
    // «Начать тест» was pressed.
    void startRequested();

private:
    void driveChanged();
};
