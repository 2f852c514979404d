// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "links/web_links.h"
#include "program/module1.h"
#include "shared/utf8_path.h"
#include "tests/windows/window_harness.h"
#include "windows/command_line.h"
#include "windows/folder_listing.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/lifetime.h"
#include "windows/single_window.h"
#ifndef _WIN32
#include "tests/windows/deep_folder.h"
#endif

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

namespace {

// Opens the chooser the way the user does: "Выбор теста" in the main window.
// The window system's answer, that the chooser is now the active window, is
// let in too, so focus moves as it does on a desktop.
Form2* OpenChooser(Form1& mainWindow) {
    // A chooser closed earlier in the same test is destroyed here before the click;
    // cancelKeepsTheChoiceAndReopeningStartsAfresh relies on this to get a new window and not the
    // old one.
    WindowHarness::DeleteClosedWindows();
    QTest::mouseClick(mainWindow.Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Null when the click opened no chooser. The pointer is borrowed, so tests in which the
    // chooser may close keep it in a QPointer.
    return SingleWindow<Form2>::IfOpen();
}

// A short test whose header holds `title`.
void WriteTest(const WindowHarness& harness, const std::string& name, const std::string& title) {
    // The 1 in the header is the number of Question records that follow; a test with two questions
    // passes 2 and is then read back with QuestionCount 2.
    harness.dir().WriteTest(name, {Header(title, 1), Question("Вопрос", {"Да", "Нет"}, {1, 0}), Band(0, 5, "Итог")});
}

// Qt's form of the path, with forward slashes on every platform, read anew at each call. Paths in
// TestState use the system's separators, so comparisons with them go through
// QDir::toNativeSeparators first.
QString Here() { return QDir::currentPath(); }

// The working directory with a.tst ("Здесь") and the folder "sub" holding
// x.tst ("Внутри"); returns the path of "sub".
QString WriteTestAndSubfolder(const WindowHarness& harness) {
    WriteTest(harness, "a.tst", "Здесь");
    // A relative name, so it lands in the harness's folder. The harness must exist before this
    // helper is called.
    fs::create_directory("sub");
    WriteTest(harness, "sub/x.tst", "Внутри");
    return Here() + "/sub";
}

// TestState keeps its paths as std::string in UTF-8, so expected values are brought to the same
// bytes before they are compared.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// What Text1 holds as long as no file is chosen. Tests compare with it to show that a choice did
// not happen, so it must match the window's text to the last line break.
QString SiteNote() {
    return "Новые тесты можно скачать с \nhttp://" + QString::fromStdString(std::string(quorvel::SiteHost())) + "\n";
}

// Keeps the order of display, so one comparison checks both which names are listed and how they
// are sorted.
QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// The rows of the folder list, each indented by one blank a level.
QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    // The iterator's constructor takes a non-const widget, hence the cast; nothing in the tree is
    // changed. It walks parents before children and visits collapsed rows too.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(list)); *it; ++it) {
        int depth = 0;
        // Counts the ancestors: the root row has none and gets no blank, a folder directly in the
        // root gets one.
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        rows << QString(depth, ' ') + (*it)->text(0);
    }
    return rows;
}

// The rows expected for `folder`: the root, each folder down to it, then its subfolders.
QStringList TreeOf(const QString& folder, const QStringList& subfolders) {
    // For "/tmp/t" and the subfolder "in" the result is "/", " tmp", "  t", "   in". Skipping
    // empty parts drops the one before the leading slash and leaves no parts at all for "/"
    // itself.
    QStringList parts = folder.split('/', Qt::SkipEmptyParts);
#ifdef Q_OS_WIN
    // "C:/x" splits into "C:" and "x". Taking the drive out of the list makes it the root row
    // "C:\" and lets the loop below indent "x" by one blank, as on other systems. The path must
    // begin with a drive.
    QStringList rows{parts.takeFirst() + "\\"};
#else
    QStringList rows{"/"};
#endif
    for (int i = 0; i < parts.size(); ++i) rows << QString(i + 1, ' ') + parts[i];
    // Subfolders stand one level below the last folder of the path, which has depth parts.size().
    for (const QString& name : subfolders) rows << QString(parts.size() + 1, ' ') + name;
    return rows;
}

// Finds a row by its path as Qt writes it. Null when the folder has no row; DoubleClickRow turns
// that into false, so a missing row fails the test without a crash.
QTreeWidgetItem* RowOf(const quorvel::ui::FolderList* list, const QString& folder) {
    for (QTreeWidgetItemIterator it(const_cast<quorvel::ui::FolderList*>(list)); *it; ++it) {
        if (quorvel::ui::FolderList::folderOf(*it) == folder) return *it;
    }
    return nullptr;
}

// Like RowOf, but compares the name as the file system has it. Needed for names that are not
// UTF-8: their bytes do not survive the way into a QString, so the path as text cannot identify
// them.
QTreeWidgetItem* RowOfFileSystemFolder(const quorvel::ui::FolderList* list, const std::string& folder) {
    for (QTreeWidgetItemIterator it(const_cast<quorvel::ui::FolderList*>(list)); *it; ++it) {
        if (quorvel::ui::FolderList::fileSystemFolderOf(*it) == folder) return *it;
    }
    return nullptr;
}

bool DoubleClickRow(quorvel::ui::FolderList* list, QTreeWidgetItem* row) {
    if (!row) return false;
    // The row must be in view before its place is taken: visualItemRect answers in coordinates of
    // the viewport, and a row scrolled out would lie outside it and get no click.
    list->scrollToItem(row);
    // What the system delivers for a double click: press, release, double click, release.
    QWidget* viewport = list->viewport();
    // Item views take mouse events on their viewport, so both the place and the events below refer
    // to it and not to the list widget.
    const QPoint place = list->visualItemRect(row).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, place);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, place);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, place);
    return true;
}

bool DoubleClickFolder(quorvel::ui::FolderList* list, const QString& folder) {
    // False when `folder` has no row, so callers wrap the call in QVERIFY.
    return DoubleClickRow(list, RowOf(list, folder));
}

// The working folder as the file system has it.
std::string HereAsItIs() { return quorvel::Utf8FromPath(fs::current_path()); }

// The bytes of a short test whose header holds `title`, for a file written by a relative name.
std::string TestBytes(const std::string& title) {
    // Returns bytes and writes no file. The tests with very deep folders use this, because there a
    // file can be made only by a name relative to the folder they stand in.
    return quorvel::testing::RecordsBytes({Header(title, 1), Question("В", {"а"}, {1})});
}

bool ClickFile(QListWidget* list, const QString& name) {
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // Exactly one match is required. A missing name and a name listed twice both give false, so a
    // click never lands on a file the test did not mean.
    if (found.size() != 1) return false;
    list->scrollToItem(found[0]);
    // The rectangle is taken after scrolling, for the same reason as in DoubleClickRow.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    return true;
}

// Selects the last drive of the list with the keyboard.
void SelectLastDrive(Form2& chooser) {
    chooser.Drive1->setFocus(Qt::TabFocusReason);
    // On a combo box End jumps to the last entry and counts as a choice by the user, unlike a call
    // of setCurrentIndex. When the last entry is selected already, the key changes nothing. A
    // drive added by addDrive is the last one.
    QTest::keyClick(chooser.Drive1, Qt::Key_End);
}

}  // namespace

// Qt Test runs each slot in turn; a slot ending in _data fills a table, and the slot of the same
// name then runs once for each row. Every test builds its own WindowHarness before it writes files
// or opens windows, because the relative file names and Here() depend on the folder it sets up.
// Message boxes are gathered in harness.boxes, and the choice is read from the global
// Модуль1::TestState: TestPath is the chosen file, RunPath the test that was started.
class ChooserTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheWorkingDirectory();
    void listsTestsAndFoldersSortedWithoutRegardToCase_data();
    void listsTestsAndFoldersSortedWithoutRegardToCase();
    void choosingAFileShowsItsTitleAsPlainText_data();
    void choosingAFileShowsItsTitleAsPlainText();
    void aClickOnTheSelectedFileChoosesItAgain();
    void walksIntoASubfolderAndUpToTheRoot();
    void startsTheChosenTestAndLaterChoicesLeaveItRunning();
    void startWithoutAChosenFileAsksForOne();
    void aFolderThatCannotBeOpenedLeavesTheListsAsTheyWere_data();
    void aFolderThatCannotBeOpenedLeavesTheListsAsTheyWere();
    void aDriveChangeOpensTheRootOfTheDrive();
    void aDriveThatCannotBeReadKeepsTheListsAndTheSelection();
    void aVanishedWorkingDirectoryStartsAtTheRoot();
    void cancelKeepsTheChoiceAndReopeningStartsAfresh();
    void aBrokenTestFileEndsTheProgramWithItsMessage();
    void tabOrderAndInitialFocus();
    void aFileNameThatIsNotUtf8IsStillChosen();
    void aFileGivenToTheProgramIsChosen_data();
    void aFileGivenToTheProgramIsChosen();
    void aFolderNameThatIsNotUtf8CanBeEntered_data();
    void aFolderNameThatIsNotUtf8CanBeEntered();
    void aWorkingFolderDeeperThanThePathLimitIsOpened_data();
    void aWorkingFolderDeeperThanThePathLimitIsOpened();
    void aTestInAFolderDeeperThanThePathLimitIsRun_data();
    void aTestInAFolderDeeperThanThePathLimitIsRun();
#ifdef _WIN32
    void listsTheDrivesByTheirLetters();
    void opensTheRootOfADrive();
    void aTestInTheRootOfADriveTakesNoSecondSeparator_data();
    void aTestInTheRootOfADriveTakesNoSecondSeparator();
    void aFolderWithADriveLetterIsJoinedToTheTestName_data();
    void aFolderWithADriveLetterIsJoinedToTheTestName();
    void aTestNamedInCyrillicIsChosenAndStarted();
    void theOpenFolderKeepsTheSelectionColoursWithoutTheFocus();
#endif
};

void ChooserTest::opensOnTheWorkingDirectory() {
    WindowHarness harness;
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QVERIFY(chooser && chooser->isVisible());
    QCOMPARE(chooser->windowTitle(), QString("Выбор теста"));

    QCOMPARE(chooser->Dir1->path(), Here());
    QCOMPARE(chooser->File1->path(), Here());
    QCOMPARE(chooser->Text1->toPlainText(), SiteNote());

    // The mounted drives, the root first and each once; the one holding the
    // working directory is selected.
    QStringList roots;
    // The item data holds the drive's path in Qt's form. The text shown may differ, as "C:\" does
    // from "C:/".
    for (int i = 0; i < chooser->Drive1->count(); ++i) roots << chooser->Drive1->itemData(i).toString();
    QVERIFY(!roots.isEmpty());
    QCOMPARE(roots.first(), QDir::rootPath());
    QCOMPARE(roots.count(QDir::rootPath()), 1);
    // A set drops duplicates, so equal sizes mean that no drive is listed twice.
    QCOMPARE(QSet<QString>(roots.begin(), roots.end()).size(), roots.size());
    // Which drive holds the folder depends on the machine, so the test asks only that its path is
    // a prefix of the working directory.
    QVERIFY(Here().startsWith(chooser->Drive1->drive()));

    // The list needs its type spelled out because the controls are of different classes. Screen
    // readers announce the accessible name, and the class name in the message tells which control
    // lacks one.
    for (QWidget* control : std::initializer_list<QWidget*>{chooser->Drive1, chooser->Dir1, chooser->Text1,
                                                            chooser->File1, chooser->Command1, chooser->Command2}) {
        QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::listsTestsAndFoldersSortedWithoutRegardToCase_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("tests");       // File1, in this order
    QTest::addColumn<QStringList>("subfolders");  // the last rows of Dir1, in this order
    // "tst" has no dot, "a.tst.bak" ends differently and "c.txt" has another extension, so two of
    // the five files remain.
    QTest::newRow("extension in any case") << QStringList{"b.tst", "a.TST", "c.txt", "tst", "a.tst.bak"}
                                           << QStringList{} << QStringList{"a.TST", "b.tst"} << QStringList{};
    // Sorted by character code, "B.tst" and "C.TST" would come before "a.tst", and "Beta" before
    // "alpha".
    QTest::newRow("capitals do not come first")
        << QStringList{"C.TST", "a.tst", "B.tst"} << QStringList{"Beta", "alpha", "Gamma"}
        << QStringList{"a.tst", "B.tst", "C.TST"} << QStringList{"alpha", "Beta", "Gamma"};
    // The same rule beyond ASCII: every Cyrillic capital of the alphabet from А to Я has a lower
    // code than "а", so sorting by code would put "Ядро" before "архив".
    QTest::newRow("Cyrillic names") << QStringList{"Тест.tst", "а.tst", "Б.TST"} << QStringList{"Ядро", "архив"}
                                    << QStringList{"а.tst", "Б.TST", "Тест.tst"} << QStringList{"архив", "Ядро"};
    // The extension alone does not make a test: the folder "d.tst" belongs in Dir1 and must not
    // appear in File1.
    QTest::newRow("a folder named like a test")
        << QStringList{"e.tst"} << QStringList{"d.tst"} << QStringList{"e.tst"} << QStringList{"d.tst"};
    QTest::newRow("an empty folder") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
}

void ChooserTest::listsTestsAndFoldersSortedWithoutRegardToCase() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, tests);
    QFETCH(QStringList, subfolders);
    WindowHarness harness;
    for (const QString& name : files) WriteTest(harness, Utf8(name), "Тест");
    // Built from UTF-16, because a path made from a narrow string would be read in the system's
    // code page on Windows and spoil the Cyrillic names.
    for (const QString& name : folders) fs::create_directory(fs::path(name.toStdU16String()));

    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QCOMPARE(Names(chooser->File1), tests);
    QVERIFY(chooser->File1->selectedItems().isEmpty());
    // Compares the whole tree, so a subfolder at the wrong level fails as surely as one in the
    // wrong order.
    QCOMPARE(Rows(chooser->Dir1), TreeOf(Here(), subfolders));
    QCOMPARE(chooser->Dir1->currentItem(), RowOf(chooser->Dir1, Here()));  // the current folder is marked
}

void ChooserTest::choosingAFileShowsItsTitleAsPlainText_data() {
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("by mouse") << QByteArray("Тест на темперамент") << false;
    QTest::newRow("by keyboard") << QByteArray("Знаете ли Вы Москву?") << true;
    // The title must come out character for character: no bold x, and "&amp;" not turned into "&".
    QTest::newRow("markup and ampersand") << QByteArray("<b>x</b> & &amp; y") << false;
    // An empty title must still replace the text. By keyboard the selection passes "a.tst" first,
    // so a title left standing would show as "Первый".
    QTest::newRow("empty title") << QByteArray() << true;
}

void ChooserTest::choosingAFileShowsItsTitleAsPlainText() {
    QFETCH(QByteArray, title);
    QFETCH(bool, byKeyboard);
    WindowHarness harness;
    WriteTest(harness, "a.tst", "Первый");
    WriteTest(harness, "b.tst", title.toStdString());
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);

    if (byKeyboard) {
        // Coming in marks no file; each arrow key chooses the file it reaches.
        chooser->File1->setFocus(Qt::TabFocusReason);
        // No row is current at first, so the first Down reaches "a.tst" and the second "b.tst".
        // The text is checked between the two to show that each step chooses.
        QTest::keyClick(chooser->File1, Qt::Key_Down);
        QCOMPARE(chooser->Text1->toPlainText(), QString("Первый"));
        QTest::keyClick(chooser->File1, Qt::Key_Down);
    } else {
        QVERIFY(ClickFile(chooser->File1, "b.tst"));
    }
    QCOMPARE(chooser->Text1->toPlainText(), QString::fromUtf8(title));
    // The path is stored with the system's separators, while the file list reports its folder with
    // forward slashes.
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), QDir::toNativeSeparators(Here() + "/b.tst"));
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aClickOnTheSelectedFileChoosesItAgain() {
    WindowHarness harness;
    WriteTest(harness, "a.tst", "Первый");
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QVERIFY(ClickFile(chooser->File1, "a.tst"));
    // Both traces of the first choice are wiped here. The second click does not change the
    // selection, so a chooser that acted only on a changed selection would leave them wiped and
    // fail below.
    chooser->Text1->setPlainText("написано поверх");
    Модуль1::TestState.TestPath.clear();

    QVERIFY(ClickFile(chooser->File1, "a.tst"));
    QCOMPARE(chooser->Text1->toPlainText(), QString("Первый"));
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), QDir::toNativeSeparators(Here() + "/a.tst"));
}

void ChooserTest::walksIntoASubfolderAndUpToTheRoot() {
    WindowHarness harness;
    const QString sub = WriteTestAndSubfolder(harness);
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);

    // Opening a folder in Dir1 must move File1 along with it; the checks that follow look at both
    // lists.
    QVERIFY(DoubleClickFolder(chooser->Dir1, sub));
    QCOMPARE(chooser->Dir1->path(), sub);
    // "sub" has no subfolders, so the tree ends with its own row.
    QCOMPARE(Rows(chooser->Dir1), TreeOf(sub, {}));
    QCOMPARE(chooser->File1->path(), sub);
    QCOMPARE(Names(chooser->File1), QStringList{"x.tst"});
    QVERIFY(ClickFile(chooser->File1, "x.tst"));
    QCOMPARE(chooser->Text1->toPlainText(), QString("Внутри"));
    // The path is made from the folder now open and not from the working directory, which is still
    // the parent.
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), QDir::toNativeSeparators(sub + "/x.tst"));

    // Up to the root with the keyboard: the first row, then Enter.
    chooser->Dir1->setFocus();
    QTest::keyClick(chooser->Dir1, Qt::Key_Home);
    QTest::keyClick(chooser->Dir1, Qt::Key_Return);
    QCOMPARE(chooser->Dir1->path(), QDir::rootPath());
    QCOMPARE(chooser->File1->path(), QDir::rootPath());
    QCOMPARE(chooser->Drive1->drive(), QDir::rootPath());
    const QStringList rows = Rows(chooser->Dir1);
    QCOMPARE(rows.first(), QDir::toNativeSeparators(QDir::rootPath()));
    // The first folder below the root on the way to `sub`: for "/tmp/q/sub" the root is cut off,
    // leaving "tmp/q/sub", and the first section is "tmp".
    const QString firstStep = sub.mid(QDir::rootPath().size()).section('/', 0, 0);
    // The other folders in the root differ between machines, so only this one row is looked for,
    // with the one blank of its level.
    QVERIFY2(rows.contains(" " + firstStep), qPrintable(rows.join('|')));
    // A root already ends in its separator: a file there takes no second one.
    QCOMPARE(QString::fromStdString(quorvel::Utf8FromPath(quorvel::ui::FileSystemPath(QDir::rootPath()) / "a.tst")),
             QDir::toNativeSeparators(QDir::rootPath() + "a.tst"));

    // Walking to another folder does not give up the choice: the file in "sub" stays chosen though
    // File1 no longer lists it.
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), QDir::toNativeSeparators(sub + "/x.tst"));
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::startsTheChosenTestAndLaterChoicesLeaveItRunning() {
    WindowHarness harness;
    // Two questions, in contrast to the one in "b.tst", so that QuestionCount tells which of the
    // two tests is loaded.
    harness.dir().WriteTest("a.tst", {Header("Первый", 2), Question("В1", {"Да", "Нет"}, {3, 0}),
                                      Question("В2", {"Да", "Нет"}, {1, 0}), Band(0, 9, "Итог")});
    WriteTest(harness, "b.tst", "Второй");
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QVERIFY(ClickFile(chooser->File1, "a.tst"));
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    const std::string first = Utf8(QDir::toNativeSeparators(Here() + "/a.tst"));
    // RunPath is compared with the chosen file here and again after the second choice; between the
    // two TestPath moves on and RunPath must not.
    QCOMPARE(Модуль1::TestState.RunPath, first);
    QCOMPARE(Модуль1::TestState.QuestionCount, 2);
    QCOMPARE(Модуль1::TestState.QuestionNo, 1);
    // The text of the first question shows that the file's records were read and not just its path
    // noted.
    QCOMPARE(QString::fromStdString(Модуль1::TestState.CurrentRecord.MainText), QString("В1"));

    // The chooser may be opened again while the test runs: a choice there
    // changes the chosen file and the title shown, not the running test.
    chooser = OpenChooser(*mainWindow);
    QVERIFY(ClickFile(chooser->File1, "b.tst"));
    QCOMPARE(chooser->Text1->toPlainText(), QString("Второй"));
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), QDir::toNativeSeparators(Here() + "/b.tst"));
    // These three would change if choosing "b.tst" loaded it into the state of the running test:
    // its header says 1 question, and the question reads "Вопрос".
    QCOMPARE(Модуль1::TestState.RunPath, first);
    QCOMPARE(Модуль1::TestState.QuestionCount, 2);
    QCOMPARE(QString::fromStdString(Модуль1::TestState.CurrentRecord.MainText), QString("В1"));
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::startWithoutAChosenFileAsksForOne() {
    WindowHarness harness;
    WriteTest(harness, "a.tst", "Первый");
    Form1* mainWindow = harness.Start();
    // A QPointer, because the click below could close the chooser; a plain pointer would then
    // dangle where the test asks whether the window is still there.
    QPointer<Form2> chooser = OpenChooser(*mainWindow);
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    // Without this a chooser that had closed would still be waiting for its deletion, and the
    // QPointer would not yet be null.
    WindowHarness::DeleteClosedWindows();

    // The size is written as size_t because QCOMPARE wants the same type on both sides.
    QCOMPARE(harness.boxes.size(), size_t{1});
    QCOMPARE(harness.boxes[0].title, QString("Ошибка"));
    QCOMPARE(harness.boxes[0].text, QString("Сначала выберите файл теста!"));
    QVERIFY(chooser && chooser->isVisible());
    // A missing choice is the user's slip and not a failure of the program: one box, no end of the
    // program, and no test state touched.
    QVERIFY(!quorvel::ui::ProgramEnding());
    QCOMPARE(harness.quits, 0);
    QVERIFY(Модуль1::TestState.TestPath.empty());
    QVERIFY(Модуль1::TestState.RunPath.empty());
    QCOMPARE(Модуль1::TestState.QuestionNo, 0);
    QCOMPARE(chooser->Text1->toPlainText(), SiteNote());
}

void ChooserTest::aFolderThatCannotBeOpenedLeavesTheListsAsTheyWere_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    // The reasons are the whole ending of the message, so the three kinds of damage must be told
    // apart and not share one text.
    QTest::newRow("removed after listing") << "remove"
                                           << "нет такой папки";
    QTest::newRow("replaced by a file") << "file"
                                        << "это не папка";
    QTest::newRow("no access") << "lock"
                               << "нет доступа";
}

void ChooserTest::aFolderThatCannotBeOpenedLeavesTheListsAsTheyWere() {
    QFETCH(QString, damage);
    QFETCH(QString, reason);
#ifdef _WIN32
    if (damage == "lock") QSKIP("Windows has no permission bits: taking them away only makes the folder read-only");
#else
    // Permission bits do not stop the superuser, so the "lock" row would find the folder open and
    // fail for no fault of the chooser.
    if (damage == "lock" && ::geteuid() == 0) QSKIP("the superuser opens every folder");
#endif
    WindowHarness harness;
    const QString sub = WriteTestAndSubfolder(harness);
    Form1* mainWindow = harness.Start();
    QPointer<Form2> chooser = OpenChooser(*mainWindow);
    QVERIFY(ClickFile(chooser->File1, "a.tst"));
    const QStringList rowsBefore = Rows(chooser->Dir1);

    // The damage comes after the chooser has listed the folder, so the row is still there to be
    // double-clicked. Done earlier, "sub" would have no row in the "remove" and "file" cases.
    if (damage == "remove") {
        fs::remove_all("sub");
    } else if (damage == "file") {
        fs::remove_all("sub");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the click.
        std::ofstream("sub") << "not a folder";
    } else {
        // With no permissions left the folder still exists and is still a folder, but its contents
        // cannot be listed.
        fs::permissions("sub", fs::perms::none);
    }
    QVERIFY(DoubleClickFolder(chooser->Dir1, sub));
    WindowHarness::DeleteClosedWindows();

    QCOMPARE(harness.boxes.size(), size_t{1});
    QCOMPARE(harness.boxes[0].title, QString("Ошибка"));
    QCOMPARE(harness.boxes[0].text,
             "Не удаётся открыть папку «" + QDir::toNativeSeparators(sub) + "»: " + reason + ".");
    QVERIFY(chooser && !quorvel::ui::ProgramEnding());
    QCOMPARE(chooser->Dir1->path(), Here());
    // The old rows stay, "sub" among them even when it is gone: a failed step must not redraw half
    // of the lists.
    QCOMPARE(Rows(chooser->Dir1), rowsBefore);
    QCOMPARE(chooser->File1->path(), Here());
    QCOMPARE(Names(chooser->File1), QStringList{"a.tst"});
    // Title and chosen path also survive, so the user can still start the test chosen before the
    // failure.
    QCOMPARE(chooser->Text1->toPlainText(), QString("Здесь"));
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), QDir::toNativeSeparators(Here() + "/a.tst"));
}

void ChooserTest::aDriveChangeOpensTheRootOfTheDrive() {
    WindowHarness harness;
    // Makes "volume" and "inner" in one call. The folder plays the part of a drive, since a test
    // cannot mount one.
    fs::create_directories("volume/inner");
    WriteTest(harness, "volume/v.tst", "На диске");
    WriteTest(harness, "a.tst", "Здесь");
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    const QString volume = Here() + "/volume";
    chooser->Drive1->addDrive(volume);

    SelectLastDrive(*chooser);
    QCOMPARE(chooser->Drive1->drive(), volume);
    QCOMPARE(chooser->Dir1->path(), volume);
    // The tree still starts at the root of the file system and goes down to the drive's folder;
    // "inner" is the last row.
    QCOMPARE(Rows(chooser->Dir1), TreeOf(volume, {"inner"}));
    QCOMPARE(Names(chooser->File1), QStringList{"v.tst"});

    // Walking off the drive selects the drive the folder is on.
    QVERIFY(DoubleClickFolder(chooser->Dir1, Here()));
    QCOMPARE(Names(chooser->File1), QStringList{"a.tst"});
    QVERIFY(Here().startsWith(chooser->Drive1->drive()));
    // Needed beside the prefix check: together they say that the selection went back to a drive
    // that really holds the folder, whichever that is on this machine.
    QVERIFY(chooser->Drive1->drive() != volume);
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aDriveThatCannotBeReadKeepsTheListsAndTheSelection() {
    WindowHarness harness;
    WriteTest(harness, "a.tst", "Здесь");
    fs::create_directory("volume");
    Form1* mainWindow = harness.Start();
    QPointer<Form2> chooser = OpenChooser(*mainWindow);
    const QString volume = Here() + "/volume";
    // The order counts: the folder is added as a drive while it exists and removed afterwards, so
    // the list offers an entry that can no longer be read.
    chooser->Drive1->addDrive(volume);
    // fs::remove takes a folder away only when it is empty, which "volume" is.
    fs::remove("volume");  // taken out after the list was made
    const int selectedBefore = chooser->Drive1->currentIndex();
    const QStringList rowsBefore = Rows(chooser->Dir1);

    SelectLastDrive(*chooser);
    WindowHarness::DeleteClosedWindows();

    QCOMPARE(harness.boxes.size(), size_t{1});
    QCOMPARE(harness.boxes[0].title, QString("Ошибка"));
    QCOMPARE(harness.boxes[0].text,
             "Не удаётся открыть диск «" + QDir::toNativeSeparators(volume) + "»: нет такой папки.");
    QVERIFY(chooser && !quorvel::ui::ProgramEnding());
    // The End key had already moved the selection to the missing drive, so this shows that the
    // chooser put it back.
    QCOMPARE(chooser->Drive1->currentIndex(), selectedBefore);
    QCOMPARE(chooser->Dir1->path(), Here());
    QCOMPARE(Rows(chooser->Dir1), rowsBefore);
    QCOMPARE(Names(chooser->File1), QStringList{"a.tst"});

    // Once the drive is back it can be selected again.
    fs::create_directory("volume");
    // This works only because the selection was put back: had the list stayed on the last entry,
    // End would change nothing and the drive could not be tried again.
    SelectLastDrive(*chooser);
    QCOMPARE(chooser->Dir1->path(), volume);
    // Still the one box from the failed attempt; the second one adds none.
    QCOMPARE(harness.boxes.size(), size_t{1});
}

void ChooserTest::aVanishedWorkingDirectoryStartsAtTheRoot() {
#ifdef _WIN32
    QSKIP("Windows keeps a program's working folder open: it cannot be removed while the program runs");
#endif
    WindowHarness harness;
    Form1* mainWindow = harness.Start();
    // Removed between the start and the opening of the chooser, which looks up the working
    // directory when it opens. The main window is up by then and must not be harmed.
    fs::remove_all(harness.dir().path());
    Form2* chooser = OpenChooser(*mainWindow);
    QVERIFY(chooser);

    // One box, although drive, folder and file list all depend on the missing folder.
    QCOMPARE(harness.boxes.size(), size_t{1});
    QCOMPARE(harness.boxes[0].text, QString("Не удаётся открыть рабочую папку программы: её больше нет."));
    QVERIFY(!quorvel::ui::ProgramEnding());
    QCOMPARE(chooser->Dir1->path(), QDir::rootPath());
    QCOMPARE(chooser->File1->path(), QDir::rootPath());
}

void ChooserTest::cancelKeepsTheChoiceAndReopeningStartsAfresh() {
    WindowHarness harness;
    const QString sub = WriteTestAndSubfolder(harness);
    Form1* mainWindow = harness.Start();
    QPointer<Form2> chooser = OpenChooser(*mainWindow);
    QVERIFY(DoubleClickFolder(chooser->Dir1, sub));
    QVERIFY(ClickFile(chooser->File1, "x.tst"));
    // Text typed over the title gives the check after reopening something to find, should the old
    // contents be carried over.
    chooser->Text1->setPlainText("напечатано");

    QTest::mouseClick(chooser->Command2, Qt::LeftButton);
    WindowHarness::DeleteClosedWindows();
    // The QPointer is null once the closed window has been deleted, so the chooser opened next is
    // a new object.
    QVERIFY(!chooser);
    const std::string chosen = Utf8(QDir::toNativeSeparators(sub + "/x.tst"));
    QCOMPARE(Модуль1::TestState.TestPath, chosen);
    // Cancel closes the window and keeps the choice, but starts nothing.
    QVERIFY(Модуль1::TestState.RunPath.empty());

    chooser = OpenChooser(*mainWindow);
    QCOMPARE(chooser->Dir1->path(), Here());
    QCOMPARE(Names(chooser->File1), QStringList{"a.tst"});
    // The choice lives in TestState and not in the window: the new list marks no file and the text
    // is the note again, yet TestPath still names "x.tst".
    QVERIFY(chooser->File1->selectedItems().isEmpty());
    QCOMPARE(chooser->Text1->toPlainText(), SiteNote());
    QCOMPARE(chooser->focusWidget(), chooser->Drive1);

    // "Начать тест" at once starts the file chosen before.
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    QCOMPARE(Модуль1::TestState.RunPath, chosen);
    QCOMPARE(Модуль1::TestState.QuestionNo, 1);
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aBrokenTestFileEndsTheProgramWithItsMessage() {
    WindowHarness harness;
    // The blank after \x7F ends the escape. A "c" directly behind it would be read as one more
    // hexadecimal digit.
    harness.dir().Write("broken.tst", "\xFF\x7F cut short");
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QVERIFY(ClickFile(chooser->File1, "broken.tst"));
    WindowHarness::DeleteClosedWindows();

    QCOMPARE(harness.boxes.size(), size_t{1});
    // Only the quoted path is looked for, so the test does not depend on how the damage itself is
    // worded.
    QVERIFY2(harness.boxes[0].text.contains("«" + QDir::toNativeSeparators(Here() + "/broken.tst") + "»"),
             qPrintable(harness.boxes[0].text));
    QVERIFY(quorvel::ui::ProgramEnding());
    // Unlike a folder that cannot be opened, a damaged test ends the program, with status 1, and
    // the file does not become the chosen one.
    QCOMPARE(quorvel::ui::EndingStatus(), 1);
    QVERIFY(Модуль1::TestState.TestPath.empty());
}

void ChooserTest::tabOrderAndInitialFocus() {
    WindowHarness harness;
    WriteTest(harness, "a.tst", "Первый");
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QCOMPARE(chooser->focusWidget(), chooser->Drive1);

    const QList<QWidget*> order{chooser->Drive1, chooser->Dir1,     chooser->Text1,
                                chooser->File1,  chooser->Command1, chooser->Command2};
    // Six presses of Tab from Drive1: i runs from 1 to 6, and 6 % 6 is 0, so the last press must
    // come back to Drive1. The third one also shows that Tab leaves Text1, where a text field
    // would by default enter a tab character.
    for (int i = 1; i <= order.size(); ++i) {
        QTest::keyClick(chooser->focusWidget(), Qt::Key_Tab);
        QCOMPARE(chooser->focusWidget(), order[i % order.size()]);
    }
    // The first loop ended on Drive1, so the first step back must reach Command2, at index 5, and
    // the sixth Drive1 again.
    for (int i = order.size() - 1; i >= 0; --i) {
        QTest::keyClick(chooser->focusWidget(), Qt::Key_Backtab);
        QCOMPARE(chooser->focusWidget(), order[i]);
    }
    // Passing through changes nothing: no file chosen, the text as it was.
    QVERIFY(chooser->File1->selectedItems().isEmpty());
    QVERIFY(Модуль1::TestState.TestPath.empty());
    QCOMPARE(chooser->Text1->toPlainText(), SiteNote());
}

void ChooserTest::aFileNameThatIsNotUtf8IsStillChosen() {
#ifdef _WIN32
    QSKIP("Windows file names are always Unicode");
#else
    WindowHarness harness;
    // Both escapes end where they should, because "t" and "." are not hexadecimal digits.
    const std::string latin1Name = "\xE9t\xE9.tst";  // "été" in Latin-1: not UTF-8
    harness.dir().WriteTest(latin1Name, {Header("Латиница", 1), Question("В", {"а"}, {1})});
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QCOMPARE(chooser->File1->count(), 1);
    chooser->File1->setFocus(Qt::TabFocusReason);
    // Chosen by key and not by ClickFile, which looks a file up by its text; these bytes have no
    // exact text to look for.
    QTest::keyClick(chooser->File1, Qt::Key_Down);
    QCOMPARE(chooser->Text1->toPlainText(), QString("Латиница"));  // the file itself, not an empty one
    // Guards the next line: the sizes are unsigned, so a shorter path would make the difference
    // wrap round to a huge number and substr throw.
    QVERIFY(Модуль1::TestState.TestPath.size() >= latin1Name.size());
    // The path must end in the very bytes of the name. A detour through a QString would have
    // replaced \xE9 and named a file that does not exist.
    QCOMPARE(Модуль1::TestState.TestPath.substr(Модуль1::TestState.TestPath.size() - latin1Name.size()), latin1Name);
    QVERIFY(harness.boxes.empty());
#endif
}

void ChooserTest::aFileGivenToTheProgramIsChosen_data() {
    QTest::addColumn<QString>("given");   // below the working directory, which holds "sub" with x.tst
    QTest::addColumn<QString>("folder");  // where the lists stand afterwards
    QTest::addColumn<bool>("listed");     // whether File1 shows it selected
    QTest::addColumn<QString>("title");   // Text1 afterwards
    QTest::addColumn<QString>("box");     // the error box, or empty
    QTest::addColumn<int>("ending");      // the ending status, or -1 when the program goes on
    const QString none;
    // An empty `box` means that no message is expected, and -1 that the program goes on.
    QTest::newRow("a test") << "sub/x.tst"
                            << "sub" << true << "Внутри" << none << -1;
    // The expected path is built from `folder` and the bare file name, so "sub/../sub/./x.tst"
    // must be stored as plain "sub/x.tst".
    QTest::newRow("a path to clean") << "sub/../sub/./x.tst"
                                     << "sub" << true << "Внутри" << none << -1;
    // The extension keeps "y.txt" out of File1, so nothing can be selected there, yet the file is
    // chosen and its title shown.
    QTest::newRow("a name the list leaves out") << "sub/y.txt"
                                                << "sub" << false << "Снаружи" << none << -1;
    // Said, and nothing chosen: not the empty test of a file gone since it was chosen.
    QTest::newRow("missing in its folder")
        << "sub/gone.tst"
        << "sub" << false << SiteNote() << "Нет файла теста «%1/sub/gone.tst»." << -1;
    // An empty `folder` means that the lists stay on the working directory. The message names the
    // folder and not the file, since the folder is what could not be opened.
    QTest::newRow("in a missing folder") << "nowhere/x.tst"
                                         << "" << false << SiteNote()
                                         << "Не удаётся открыть папку «%1/nowhere»: нет такой папки." << -1;
    // Here the program ends, so the test returns before it looks at the windows, and the values
    // for folder, list and title are not compared.
    QTest::newRow("damaged") << "sub/broken.tst"
                             << "sub" << true << SiteNote() << "«%1/sub/broken.tst»" << 1;
}

void ChooserTest::aFileGivenToTheProgramIsChosen() {
    QFETCH(QString, given);
    QFETCH(QString, folder);
    QFETCH(bool, listed);
    QFETCH(QString, title);
    QFETCH(QString, box);
    QFETCH(int, ending);
    WindowHarness harness;
    const QString sub = WriteTestAndSubfolder(harness);
    WriteTest(harness, "sub/y.txt", "Снаружи");
    harness.dir().Write("sub/broken.tst", "\xFF\x7F cut short");
    const QString opened = folder.isEmpty() ? Here() : Here() + "/" + folder;
    // Joined from the folder the lists should show and the last part of the given path, so that
    // dots in the given path cannot slip into the expected one.
    const std::string chosen = Utf8(QDir::toNativeSeparators(opened + "/" + QFileInfo(given).fileName()));
    Form1* mainWindow = harness.Start();

    // The whole path is passed, as the program passes one from its command line. The chooser is
    // opened by this call and not by a click in the main window.
    quorvel::ui::OpenChooserOn(Utf8(QDir::toNativeSeparators(Here() + "/" + given)));
    WindowHarness::DeleteClosedWindows();
    QCOMPARE(harness.boxes.size(), box.isEmpty() ? size_t{0} : size_t{1});
    if (!box.isEmpty()) {
        // %1 becomes the working directory, and then all separators are made native at once.
        // `contains` is used because the "damaged" row gives only the quoted path and not the
        // whole sentence.
        QVERIFY2(harness.boxes[0].text.contains(QDir::toNativeSeparators(box.arg(Here()))),
                 qPrintable(harness.boxes[0].text));
    }
    // Folds two questions into one number: -1 while the program goes on, otherwise its status.
    QCOMPARE(quorvel::ui::ProgramEnding() ? quorvel::ui::EndingStatus() : -1, ending);
    if (ending >= 0) return;

    QVERIFY(mainWindow->isVisible());
    Form2* chooser = SingleWindow<Form2>::IfOpen();
    QVERIFY(chooser && chooser->isVisible());
    QCOMPARE(chooser->Dir1->path(), opened);
    QCOMPARE(chooser->File1->path(), opened);
    const QList<QListWidgetItem*> selected = chooser->File1->selectedItems();
    QCOMPARE(selected.size(), listed ? 1 : 0);
    if (listed) QCOMPARE(selected[0]->text(), QFileInfo(given).fileName());
    QCOMPARE(chooser->Text1->toPlainText(), title);
    // The note in Text1 is the table's sign that no file was chosen; no separate column is needed.
    const bool nothingChosen = title == SiteNote();
    QCOMPARE(Модуль1::TestState.TestPath, nothingChosen ? std::string() : chosen);

    // "Начать тест" starts it; a missing one, or one in a missing folder, was never chosen.
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    // For a path never chosen RunPath must stay empty: the click must not start a test from the
    // name that failed before.
    QCOMPARE(Модуль1::TestState.RunPath, nothingChosen ? std::string() : chosen);
}

void ChooserTest::aFolderNameThatIsNotUtf8CanBeEntered_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("title");  // of the test inside
    QTest::newRow("Cyrillic") << QByteArray("Тесты") << "Кириллица";
#ifndef _WIN32
    // These two rows exist only where file names are plain bytes; Windows keeps names as UTF-16
    // and could not hold them.
    QTest::newRow("two bytes that are no text") << QByteArray("\xFF\xFE") << "Не текст";
    QTest::newRow("a Latin-1 letter among others") << QByteArray("caf\xE9") << "Латиница";
#endif
}

void ChooserTest::aFolderNameThatIsNotUtf8CanBeEntered() {
    QFETCH(QByteArray, name);
    QFETCH(QString, title);
    WindowHarness harness;
    // Kept as bytes all the way, because a QString would change a name that is not UTF-8 and every
    // comparison below would look for another folder.
    const std::string odd = quorvel::testing::PathBelow(HereAsItIs(), name.toStdString());
    const std::string inner = quorvel::testing::PathBelow(odd, "in");
    // Makes the oddly named folder and "in" inside it with one call.
    fs::create_directories(quorvel::PathFromUtf8(inner));
    WriteTest(harness, name.toStdString() + "/t.tst", Utf8(title));
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);

    // Looked up by its bytes. RowOf would need the path as text, which does not lead back to this
    // folder.
    QVERIFY(DoubleClickRow(chooser->Dir1, RowOfFileSystemFolder(chooser->Dir1, odd)));
    // The message may be worked out even when the check holds, so it must not touch boxes[0] while
    // there is no box.
    QVERIFY2(harness.boxes.empty(), qPrintable(harness.boxes.empty() ? QString() : harness.boxes[0].text));
    QCOMPARE(chooser->Dir1->folder(), odd);
    QCOMPARE(Names(chooser->File1), QStringList{"t.tst"});
    QVERIFY(ClickFile(chooser->File1, "t.tst"));
    QCOMPARE(chooser->Text1->toPlainText(), title);
    // Byte for byte the same folder name, so the test can be opened again through TestPath.
    QCOMPARE(Модуль1::TestState.TestPath, quorvel::testing::PathBelow(odd, "t.tst"));

    // Below it, the chain of folders up to the root keeps its name as it is.
    QVERIFY(DoubleClickRow(chooser->Dir1, RowOfFileSystemFolder(chooser->Dir1, inner)));
    QCOMPARE(chooser->Dir1->folder(), inner);
    // The row of the odd folder is now one of the chain above "in", built from the open path and
    // not from a listing. It must still carry the original bytes to lead back up.
    QVERIFY(DoubleClickRow(chooser->Dir1, RowOfFileSystemFolder(chooser->Dir1, odd)));
    QCOMPARE(chooser->Dir1->folder(), odd);
    QCOMPARE(Names(chooser->File1), QStringList{"t.tst"});
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aWorkingFolderDeeperThanThePathLimitIsOpened_data() {
    QTest::addColumn<int>("depth");
    QTest::newRow("a few levels") << 3;
    // Each level adds "/dddd", five bytes, so 1100 levels make 5,500 bytes, past the 4,096 of
    // PATH_MAX on Linux. Calls given such a path whole would fail; the row with 3 levels shows the
    // same steps within the limit.
    QTest::newRow("1100 levels") << 1100;
}

void ChooserTest::aWorkingFolderDeeperThanThePathLimitIsOpened() {
#ifdef _WIN32
    QSKIP("the folders are made with the calls of Linux");
#else
    QFETCH(int, depth);
    WindowHarness harness;
    // The function given here makes its files by short relative names, so it must run with the
    // deepest folder as the working directory.
    const quorvel::testing::DeepFolder deep(harness.dir().path(), depth, "dddd", [] {
        fs::create_directory("inner");
        std::ofstream("a.tst", std::ios::binary) << TestBytes("В глубине");
    });
    Form1* mainWindow = harness.Start();
    // Enters the folder after the start and before the chooser opens, since the chooser takes the
    // working directory at its opening.
    deep.Enter();
    Form2* chooser = OpenChooser(*mainWindow);

    QVERIFY2(harness.boxes.empty(), qPrintable(harness.boxes.empty() ? QString() : harness.boxes[0].text));
    const QString shown = QString::fromStdString(deep.path());
    QCOMPARE(chooser->Dir1->folder(), deep.path());
    QCOMPARE(chooser->Dir1->path(), shown);
    // TreeOf gives one row for each level, so this also checks that none of the 1100 folders was
    // dropped or cut short.
    QCOMPARE(Rows(chooser->Dir1), TreeOf(shown, {"inner"}));
    QCOMPARE(chooser->File1->path(), shown);
    QCOMPARE(Names(chooser->File1), QStringList{"a.tst"});

    // Into the folder below by the keyboard, and back up.
    chooser->Dir1->setFocus();
    // setCurrentItem only marks the row; it is Enter that opens it. The path ends in a folder name
    // and not in a separator, so one is added before "inner".
    chooser->Dir1->setCurrentItem(RowOfFileSystemFolder(chooser->Dir1, deep.path() + "/inner"));
    QTest::keyClick(chooser->Dir1, Qt::Key_Return);
    QCOMPARE(chooser->Dir1->folder(), deep.path() + "/inner");
    // The rows were rebuilt when "inner" opened, so the row is looked up again and no earlier
    // pointer is kept.
    chooser->Dir1->setCurrentItem(RowOfFileSystemFolder(chooser->Dir1, deep.path()));
    QTest::keyClick(chooser->Dir1, Qt::Key_Return);
    QCOMPARE(chooser->Dir1->folder(), deep.path());
    QCOMPARE(Names(chooser->File1), QStringList{"a.tst"});
    QVERIFY(harness.boxes.empty());
#endif
}

void ChooserTest::aTestInAFolderDeeperThanThePathLimitIsRun_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("given");  // named to the program by a relative path, or clicked in the list
    // Within the limit first: if this row fails too, the fault is not the length of the path.
    QTest::newRow("given, a few levels") << 3 << true;
    // 900 levels of five bytes: a path of some 4,500 bytes, past PATH_MAX.
    QTest::newRow("given, 900 levels") << 900 << true;
    QTest::newRow("clicked, 900 levels") << 900 << false;
}

void ChooserTest::aTestInAFolderDeeperThanThePathLimitIsRun() {
#ifdef _WIN32
    QSKIP("the folders are made with the calls of Linux");
#else
    QFETCH(int, depth);
    QFETCH(bool, given);
    WindowHarness harness;
    const quorvel::testing::DeepFolder deep(harness.dir().path(), depth, "dddd",
                                            [] { std::ofstream("t.tst", std::ios::binary) << TestBytes("В глубине"); });
    Form1* mainWindow = harness.Start();
    deep.Enter();
    Form2* chooser = nullptr;
    if (given) {
        // The name is relative, as a user would type it in that folder, and is joined to the
        // working directory given as the second argument.
        const quorvel::ui::CommandLine line = quorvel::ui::ParseCommandLine({"t.tst"}, fs::current_path());
        // The file is optional in the parsed line, so it is checked before it is dereferenced
        // below.
        QVERIFY(line.file);
        quorvel::ui::Guarded([&] { quorvel::ui::OpenChooserOn(*line.file); });
        chooser = SingleWindow<Form2>::IfOpen();
    } else {
        chooser = OpenChooser(*mainWindow);
        QVERIFY(chooser && ClickFile(chooser->File1, "t.tst"));
    }

    // Asked before the pointer is checked, so that a failure prints the text of the box and not
    // just that there is no chooser.
    QVERIFY2(harness.boxes.empty(), qPrintable(harness.boxes.empty() ? QString() : harness.boxes[0].text));
    QVERIFY(chooser);
    QCOMPARE(chooser->Text1->toPlainText(), QString("В глубине"));
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    QVERIFY2(harness.boxes.empty(), qPrintable(harness.boxes.empty() ? QString() : harness.boxes[0].text));
    // A question window titled like the test shows that the file was read again at the start,
    // through the long path, and not only when it was chosen.
    Form3* question = SingleWindow<Form3>::IfOpen();
    QVERIFY(question && question->isVisible());
    QCOMPARE(question->windowTitle(), QString("В глубине"));
#endif
}

#ifdef _WIN32
namespace {

// Takes the text the user sees, while drive() and the item data give the path in Qt's form.
QStringList DriveNames(const QComboBox* drives) {
    QStringList names;
    for (int i = 0; i < drives->count(); ++i) names << drives->itemText(i);
    return names;
}

// The root of the drive the working directory is on, as Qt names it: "C:/".
QString RootOfHere() { return Here().left(3); }

// A test written in the root of the working directory's drive and removed
// again; empty when this user may not write there.
class TestInRoot {
public:
    TestInRoot(const std::string& name, const std::string& title)
        : path_(fs::path(RootOfHere().toStdU16String()) / quorvel::PathFromUtf8(name)) {
        // The test is written in a folder of its own and then copied as bytes, because WriteTest
        // writes into the folder of its TempDir and not to a path of the caller's choice.
        quorvel::testing::TempDir source;
        const std::string written =
            source.WriteTest("t.tst",
                             {Header(title, 1), Question("Вопрос", {"Да", "Нет"}, {1, 0}), Band(0, 5, "Итог")});
        const std::string bytes = quorvel::testing::ReadAll(written);
        std::ofstream out(path_, std::ios::binary);
        // A stream buffers, so the write can succeed and the disk still refuse. Only when the
        // flush succeeds too does the file count as written. When the file cannot be opened, the
        // first part is already false.
        written_ = static_cast<bool>(out << bytes) && static_cast<bool>(out.flush());
    }
    ~TestInRoot() {
        // fs::remove without an error code throws, and an exception out of a destructor would end
        // the test program.
        std::error_code ignored;
        if (written_) fs::remove(path_, ignored);
    }
    // Must be asked before the file is used; callers skip the test when it is false.
    bool written() const { return written_; }

private:
    fs::path path_;
    bool written_ = false;
};

}  // namespace

void ChooserTest::listsTheDrivesByTheirLetters() {
    WindowHarness harness;
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    const QStringList drives = DriveNames(chooser->Drive1);
    QVERIFY2(drives.contains("C:\\"), qPrintable(drives.join(' ')));
    // In the source four backslashes stand for one in the text: a capital letter, a colon and a
    // single backslash, nothing more.
    const QRegularExpression letterAndRoot("^[A-Z]:\\\\$");
    for (const QString& drive : drives) QVERIFY2(letterAndRoot.match(drive).hasMatch(), qPrintable(drive));
    // The drive selected is the working directory's, named as the list names it.
    QCOMPARE(chooser->Drive1->currentText(), QDir::toNativeSeparators(RootOfHere()));
    QCOMPARE(chooser->Drive1->drive(), RootOfHere());
}

void ChooserTest::opensTheRootOfADrive() {
    WindowHarness harness;
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QVERIFY(DoubleClickFolder(chooser->Dir1, RootOfHere()));

    QCOMPARE(chooser->Dir1->path(), RootOfHere());
    QCOMPARE(chooser->File1->path(), RootOfHere());
    const QStringList rows = Rows(chooser->Dir1);
    // value() gives an empty string for an empty list, so the comparison fails where first() would
    // stop the program.
    QCOMPARE(rows.value(0), QDir::toNativeSeparators(RootOfHere()));
    // Every other row is a folder in the root, one level in; Windows has its own there.
    QVERIFY(rows.size() > 1);
    // One blank and then something else means a depth of exactly one. The root row is left out by
    // mid(1).
    for (const QString& row : rows.mid(1)) QVERIFY2(row.startsWith(' ') && row.at(1) != ' ', qPrintable(row));
    // The case of the folder's name may differ between installations.
    QVERIFY2(rows.contains(" windows", Qt::CaseInsensitive), qPrintable(rows.join('|')));
    QCOMPARE(chooser->Drive1->drive(), RootOfHere());
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aTestInTheRootOfADriveTakesNoSecondSeparator_data() {
    QTest::addColumn<bool>("given");  // given to the program, or clicked in the list
    QTest::newRow("clicked in the list") << false;
    QTest::newRow("given to the program") << true;
}

// A folder of three characters, "C:\", ends with its separator already.
void ChooserTest::aTestInTheRootOfADriveTakesNoSecondSeparator() {
    QFETCH(bool, given);
    // The process id keeps two runs at the same time from writing and removing each other's file,
    // since both would use the same root.
    const std::string name = "quorvel-корень-" + std::to_string(QCoreApplication::applicationPid()) + ".tst";
    WindowHarness harness;  // first: the root is that of the working directory's drive
    const TestInRoot test(name, "В корне диска");
    if (!test.written()) QSKIP("this user may not write in the root of the drive");
    Form1* mainWindow = harness.Start();
    // Joined without a separator: "C:\" ends in one, so the whole is "C:\quorvel-…" and not
    // "C:\\quorvel-…".
    const std::string whole = Utf8(QDir::toNativeSeparators(RootOfHere())) + name;
    Form2* chooser = nullptr;
    if (given) {
        quorvel::ui::OpenChooserOn(whole);
        chooser = SingleWindow<Form2>::IfOpen();
        QVERIFY(chooser);
    } else {
        chooser = OpenChooser(*mainWindow);
        // The chooser opens on the working directory, so the list has to be taken to the root
        // first. In the other branch the given path does that.
        QVERIFY(DoubleClickFolder(chooser->Dir1, RootOfHere()));
        QVERIFY(ClickFile(chooser->File1, QString::fromStdString(name)));
    }

    QCOMPARE(chooser->File1->path(), RootOfHere());
    QCOMPARE(Модуль1::TestState.TestPath, whole);
    QCOMPARE(whole.substr(0, 3), Utf8(QDir::toNativeSeparators(RootOfHere())));
    // Checks the expected value itself: characters 0 to 2 are the root, so the name must begin at
    // index 3.
    QVERIFY(whole[3] != '\\');
    QCOMPARE(chooser->Text1->toPlainText(), QString("В корне диска"));
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    // The path must also reach the start of the test unchanged, with its single separator.
    QCOMPARE(Модуль1::TestState.RunPath, whole);
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aFolderWithADriveLetterIsJoinedToTheTestName_data() {
    QTest::addColumn<QString>("folder");  // below the working directory; empty for itself
    QTest::newRow("the working directory") << "";
    QTest::newRow("a subfolder") << "sub";
    QTest::newRow("a subfolder named in Cyrillic") << "Тесты";
}

void ChooserTest::aFolderWithADriveLetterIsJoinedToTheTestName() {
    QFETCH(QString, folder);
    WindowHarness harness;
    if (!folder.isEmpty()) fs::create_directory(quorvel::PathFromUtf8(Utf8(folder)));
    // The same rule as in aFileGivenToTheProgramIsChosen: an empty folder name stands for the
    // working directory, which is open already and needs no double click.
    const QString opened = folder.isEmpty() ? Here() : Here() + "/" + folder;
    WriteTest(harness, Utf8(folder.isEmpty() ? "x.tst" : folder + "/x.tst"), "Буква диска");
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    if (!folder.isEmpty()) QVERIFY(DoubleClickFolder(chooser->Dir1, opened));
    QVERIFY(ClickFile(chooser->File1, "x.tst"));

    const QString native = QDir::toNativeSeparators(opened);
    // Makes sure that the folder is below a root, with one backslash after the colon and a name
    // behind it. This is the opposite of the root case, where no separator may be added.
    QVERIFY2(QRegularExpression("^[A-Z]:\\\\[^\\\\]").match(native).hasMatch(), qPrintable(native));
    // Here exactly one backslash must be added between folder and name.
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath), native + "\\x.tst");
    QCOMPARE(chooser->Text1->toPlainText(), QString("Буква диска"));
    QVERIFY(harness.boxes.empty());
}

void ChooserTest::aTestNamedInCyrillicIsChosenAndStarted() {
    WindowHarness harness;
    const QString name = "Тест по истории — Ёж.tst";
    harness.dir().WriteTest(Utf8(name), {Header("История", 1), Question("Когда?", {"Давно", "Недавно"}, {1, 0}),
                                         Band(0, 5, "Итог")});
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    QCOMPARE(Names(chooser->File1), QStringList{name});
    QVERIFY(ClickFile(chooser->File1, name));
    QCOMPARE(chooser->Text1->toPlainText(), QString("История"));
    const std::string whole = Utf8(QDir::toNativeSeparators(Here() + "/" + name));
    // The name must come through the list and back into UTF-8 unchanged, the dash and the "Ё"
    // included.
    QCOMPARE(Модуль1::TestState.TestPath, whole);

    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    QCOMPARE(Модуль1::TestState.RunPath, whole);
    Form3* question = SingleWindow<Form3>::IfOpen();
    QVERIFY(question && question->isVisible());
    // The question and its first answer can come only from the file, so it was opened under its
    // Cyrillic name.
    QCOMPARE(question->Label1->text(), QString("Когда?"));
    QCOMPARE(question->Option1->text(), QString("Давно"));
    QVERIFY(harness.boxes.empty());
}

// Windows greys the selection of a list without the focus.
void ChooserTest::theOpenFolderKeepsTheSelectionColoursWithoutTheFocus() {
    WindowHarness harness;
    Form1* mainWindow = harness.Start();
    Form2* chooser = OpenChooser(*mainWindow);
    for (const QWidget* list : std::initializer_list<const QWidget*>{chooser->Dir1, chooser->File1}) {
        // The background of a selected row and its text have separate roles. Both must match, or
        // the text could lose its contrast.
        for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
            // Qt draws from the Inactive group when the focus is elsewhere, so equal colours in
            // both groups keep the open folder plainly marked.
            QCOMPARE(list->palette().color(QPalette::Inactive, role), list->palette().color(QPalette::Active, role));
        }
    }
}
#endif

// Builds the application object and runs the slots of ChooserTest. The class is declared in a
// source file and not in a header, so its generated moc code has to be included after it.
QTEST_MAIN(ChooserTest)
#include "chooser_test.moc"
