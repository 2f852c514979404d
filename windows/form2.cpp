// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form2.h"

#include "links/web_links.h"
#include "shared/system_error_text.h"
#include "shared/utf8_path.h"
#include "windows/accessibility.h"
#include "windows/folder_listing.h"
#include "windows/fonts.h"
#include "windows/lifetime.h"
#include "windows/twips.h"
#include "windows/utf8_text.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>

#include <filesystem>
#include <optional>
#include <system_error>

using namespace quorvel::ui;

namespace {

// Builds the test chooser and keeps its three lists in step: a change in Dir1 refills File1 and
// moves Drive1, while a pick in Drive1 goes to Dir1 first. A chosen file and a press of Command1
// leave the window only as signals, and a title comes back in through showTitle. The constructor
// connects the lists before it opens the first folder, so a change signalled by that opening
// already reaches the other two.
QString SiteNote() {
    return "Новые тесты можно скачать с \r\nhttp://" + FromUtf8(std::string(quorvel::SiteHost())) + "\r\n";
}

QPushButton* ChooserButton(const QString& text, QWidget* parent, const QColor& colour) {
    auto* button = new QPushButton(text, parent);
    PaintButton(button, colour);
    NameForScreenReaders(button, text);
    return button;
}

}  // namespace

Form2::Form2() : FixedWindow("Выбор теста", 5655, 4425) {
    setBackground(QColor(0x00, 0x00, 0xFF));

    Dir1 = new FolderList(this);
    RenewListAccessible(Dir1);
    Place(Dir1, 120, 120, 1695, 2565);
    SetColours(Dir1, QColor(0xC0, 0xFF, 0xFF));
    NameForScreenReaders(Dir1, "Папки");
    Dir1->setAccessibleDescription(
        "Папки от корня до текущей и её вложенные папки; Enter или двойной щелчок открывает папку");

    File1 = new TestFileList(this);
    RenewListAccessible(File1);
    Place(File1, 2040, 120, 2055, 3015);
    SetColours(File1, QColor(0xC0, 0xFF, 0xC0));
    NameForScreenReaders(File1, "Файлы тестов");

    Drive1 = new DriveList(this);
    Place(Drive1, 120, 3000, 1695, 315);
    SetColours(Drive1, QColor(0xFF, 0xFF, 0xC0));
    PaintButton(Drive1, QColor(0xFF, 0xFF, 0xC0));  // a drop-down without an edit field is drawn as a button
    NameForScreenReaders(Drive1, "Диск");

    Text1 = new QPlainTextEdit(SiteNote(), this);
    Place(Text1, 120, 3480, 5415, 855);
    SetColours(Text1, QColor(0x00, 0x00, 0x80), QColor(0xFF, 0xFF, 0x00));
    Text1->setFont(DesignFont("Times New Roman", 11.25, true, true));
    // Set on the document rather than on its present text, so the titles that showTitle puts in
    // later are centred too.
    Text1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the edit would take Tab as a typed character and hold the keyboard focus.
    Text1->setTabChangesFocus(true);
    NameForScreenReaders(Text1, "Название теста");

    Command1 = ChooserButton("Начать тест", this, QColor(0xFF, 0xFF, 0x00));
    Place(Command1, 4320, 240, 1215, 495);
    Command2 = ChooserButton("Отмена", this, QColor(0xFF, 0x80, 0x00));
    Place(Command2, 4320, 960, 1215, 495);

    SetTabOrder({Drive1, Dir1, Text1, File1, Command1, Command2});

    OnSignal(Drive1, &DriveList::changed, [this] { driveChanged(); });
    OnSignal(Dir1, &FolderList::changed, [this] {
        File1->setFiles(Dir1->folder(), Dir1->testFiles());
        Drive1->showDriveOf(Dir1->path());
    });
    OnSignal(File1, &TestFileList::fileClicked, [this](const std::string& path) { emit fileChosen(path); });
    // The signal carries no path, so a receiver has to go by the last fileChosen.
    OnClick(Command1, [this] { emit startRequested(); });
    OnClick(Command2, [this] { close(); });

    // The working directory may have been removed while the program ran: its
    // path is then unknown, and the lists start from the root.
    std::error_code unknown;
    const std::string here = WorkingFolder(unknown);
    if (unknown) {
        // Comparing with std::errc matches the portable condition, so the test does not depend on
        // the system's own error number.
        const QString why = unknown == std::errc::no_such_file_or_directory
                                ? QString("её больше нет")
                                : QString::fromStdString(quorvel::SystemErrorText(unknown));
        ShowErrorBox("Ошибка", "Не удаётся открыть рабочую папку программы: " + why + ".");
    }
    // With an unknown folder the first test already decides, and `here` is never used; a known
    // folder that does not open ends at the root as well.
    if (unknown || !Dir1->openFolder(here)) Dir1->open(QDir::rootPath());
}

// Drive1 already shows the new pick when this runs. If Dir1 refuses it, say D: while Dir1 is still
// on C:, Drive1 is set back from Dir1's path.
void Form2::driveChanged() {
    const QString drive = Drive1->drive();
    if (const std::optional<QString> reason = Dir1->setPath(drive)) {
        ShowErrorBox("Ошибка", CannotOpenMessage("диск", drive, *reason));
        Drive1->showDriveOf(Dir1->path());
    }
}

void Form2::openOnFile(const std::string& path) {
    const std::filesystem::path file = quorvel::PathFromUtf8(path);
    // When the folder does not open, no file is announced.
    if (!Dir1->openFolder(quorvel::Utf8FromPath(file.parent_path()))) return;
    // The path as the list has it, so the file is known in either way.
    const std::string listed = quorvel::Utf8FromPath(quorvel::PathFromUtf8(Dir1->folder()) / file.filename());
    // A file the list cannot select, such as a hidden one, is still announced from here.
    if (!File1->selectFile(listed)) emit fileChosen(listed);
}

void Form2::showTitle(const std::string& title) {
    Text1->setPlainText(FileText(title));
    // Read back from the edit, so File1 gets the title with the edit's line ends: "A\r\nB" comes
    // back as "A\nB".
    File1->setChosenTitle(Text1->toPlainText());
}
