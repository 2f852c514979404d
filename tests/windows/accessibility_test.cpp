// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "links/web_links.h"
#include "program/module1.h"
#include "tests/windows/window_harness.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/form5.h"
#include "windows/lifetime.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>

using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

namespace {

// Qt's accessibility cache owns the interface returned here and drops it with its object, so a
// caller neither deletes the pointer nor keeps it past the window's life.
QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The path goes into the shared TestState first, because start() takes no argument. The tests call
// harness.Start() before this.
void StartOn(const std::string& path) {
    Модуль1::TestState.TestPath = path;
    quorvel::ui::Guarded([] { quorvel::ui::RunWindows::instance().start(); });
}

// Dereferences IfOpen() unchecked, so a test may call it only while the question window is open,
// as it is after StartOn().
Form3& QuestionWindow() { return *SingleWindow<Form3>::IfOpen(); }

// Asking the window system for activation may take effect late or not at all, so Qt's own active
// window is set as well and the pending events are run. Without an active window, focusWidget()
// and hasFocus() would not report what the tests set.
void ActivateWindow(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// The chooser on the working folder, which holds a.tst and the folder "sub",
// as the active window.
Form2& ChooserWithASubfolder(WindowHarness& harness) {
    // The path is relative, so the folder lands in the process's current folder. Folder and file
    // are both made before the chooser is shown, so its lists find them without a refresh.
    std::filesystem::create_directory("sub");
    harness.dir().WriteTest("a.tst", {Header("Первый", 1), Question("В", {"а"}, {1})});
    harness.Start();
    Form2& chooser = quorvel::ui::RunWindows::instance().showChooser();
    ActivateWindow(&chooser);
    return chooser;
}

// The accessible row named `name` of a chooser list.
QAccessibleInterface* RowNamed(QWidget* list, const QString& name) {
    // Compares the children in order and takes the first match. For the folder tree, child 0 is
    // the header, which is compared like the rest.
    QAccessibleInterface* view = Accessible(list);
    for (int i = 0; i < view->childCount(); ++i) {
        if (view->child(i)->text(QAccessible::Name) == name) return view->child(i);
    }
    // Act() checks for this null; a test that reads the row directly needs the row to be there.
    return nullptr;
}

// The two lists of the chooser, as test data.
void ChooserLists() {
    // The column name must match the QFETCH of the tests that use this table. They compare the
    // value with "Dir1" and take File1 for anything else.
    QTest::addColumn<QString>("list");
    QTest::newRow("folders") << "Dir1";
    QTest::newRow("files") << "File1";
}

// Does what a screen reader would do to a row. A failed QVERIFY here marks the test as failed but
// returns from this helper alone, so the calling test still runs its next lines.
void Act(QAccessibleInterface* row, const QString& action) {
    QVERIFY(row && row->actionInterface());
    // doAction() returns nothing, so an action the row doesn't offer could pass unnoticed without
    // this check.
    QVERIFY2(row->actionInterface()->actionNames().contains(action), qPrintable(action));
    row->actionInterface()->doAction(action);
}

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot
// named like it without the ending, which then runs once per row, so the two must be renamed
// together. Each test makes its own WindowHarness as a local, which is therefore torn down even
// when a failed check returns early.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void windowsAreFramesAndDialogs_data();
    void windowsAreFramesAndDialogs();
    void linksArePressedAsClicked_data();
    void linksArePressedAsClicked();
    void labelsReadThroughText();
    void namesAreNotSaidTwice();
    void theDriveListIsNamedForWhatItChooses();
    void aNewQuestionTakesTheFocusAndTabGoesOnToTheAnswers();
    void theShownAnswersTakeTabWhileTheChosenOneIsHidden();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void theInstructionIsALinkOnlyWhileItOpensAPage();
    void answersAreNotLabelledByTheFrame();
    void hiddenAnswersAreOutOfTheTree_data();
    void hiddenAnswersAreOutOfTheTree();
    void theErrorBoxSpeaksRussian();
    void folderRowsActAsTheKeysDo_data();
    void folderRowsActAsTheKeysDo();
    void fileRowsChooseTheFile_data();
    void fileRowsChooseTheFile();
    void theFolderTreeHasNoHeaderAndOnlyFoldersWithFoldersBelowAreOpen();
    void theFocusedRowIsTheCurrentOne_data();
    void theFocusedRowIsTheCurrentOne();
    void aChosenFileTellsItsTitle();
    void aRowIsFocusedOnlyWhileItsListHasTheFocus_data();
    void aRowIsFocusedOnlyWhileItsListHasTheFocus();
};

void AccessibilityTest::windowsAreFramesAndDialogs_data() {
    QTest::addColumn<QString>("window");
    // The role travels as a plain int, so the test casts the role it reads before comparing.
    QTest::addColumn<int>("role");
    QTest::newRow("main") << "Form1" << int(QAccessible::Window);
    QTest::newRow("chooser") << "Form2" << int(QAccessible::Dialog);
    QTest::newRow("question") << "Form3" << int(QAccessible::Dialog);
    QTest::newRow("results") << "Form4" << int(QAccessible::Dialog);
    QTest::newRow("settings") << "Form5" << int(QAccessible::Dialog);
}

void AccessibilityTest::windowsAreFramesAndDialogs() {
    QFETCH(QString, window);
    QFETCH(int, role);
    WindowHarness harness;
    Form1* main = harness.Start();
    // The map holds functions rather than windows, so a run opens the main window and then just
    // the one its data row asks for.
    const std::map<QString, std::function<QWidget*()>> windows = {
        {"Form1", [&] { return static_cast<QWidget*>(main); }},
        {"Form2", [] { return static_cast<QWidget*>(&quorvel::ui::RunWindows::instance().showChooser()); }},
        {"Form3", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form3>()); }},
        {"Form4", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form4>()); }},
        {"Form5", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form5>()); }},
    };
    // at() throws for a name the map lacks, so a new data row needs an entry there too.
    QWidget* shown = windows.at(window)();
    QCOMPARE(int(Accessible(shown)->role()), role);
    QCOMPARE(Accessible(shown)->text(QAccessible::Name), shown->windowTitle());
}

void AccessibilityTest::linksArePressedAsClicked_data() {
    QTest::addColumn<QString>("window");
    // Holds the bare page name; the test builds the full address with PageAddress().
    QTest::addColumn<QString>("page");
    QTest::newRow("main") << "Form1"
                          << "quorvel.htm";
    QTest::newRow("results") << "Form4"
                             << "horar.htm";
}

void AccessibilityTest::linksArePressedAsClicked() {
    QFETCH(QString, window);
    QFETCH(QString, page);
    WindowHarness harness;
    Form1* main = harness.Start();
    // Form4 is opened only for its own row. Any window name but "Form1" ends up here, so a third
    // link would need a case of its own.
    quorvel::ui::ClickLabel* link = window == "Form1" ? main->Label2 : quorvel::ui::ShowWindow<Form4>().Label1;
    QAccessibleInterface* accessible = Accessible(link);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    // Qt lists actions in order of preference, so press has to come first to be the default.
    // value(0) gives an empty string for an empty list, which fails the comparison instead of
    // reading out of range.
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Comparing with a list of one address also proves that the press opened the page once and not
    // twice.
    QCOMPARE(harness.openedAddresses, QStringList{QString::fromStdString(quorvel::PageAddress(page.toStdString()))});
}

void AccessibilityTest::labelsReadThroughText() {
    WindowHarness harness;
    harness.Start();
    StartOn(
        harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Где живёт сова?", {"В лесу", "В море"}, {}, 2)}));
    // The expected text is read from the labels themselves, so the check is that a reader gets
    // just what is on the screen, whatever wording Label2 has.
    const std::pair<QWidget*, QString> labels[] = {{QuestionWindow().Label1, QuestionWindow().Label1->text()},
                                                   {QuestionWindow().Label2, QuestionWindow().Label2->text()}};
    for (const auto& [label, shown] : labels) {
        QAccessibleTextInterface* text = Accessible(label)->textInterface();
        QVERIFY2(text, qPrintable(shown));
        // Both counts are in QString's UTF-16 units, so a Cyrillic letter counts as one and not as
        // its two UTF-8 bytes.
        QCOMPARE(text->characterCount(), int(shown.size()));
        QCOMPARE(text->text(0, text->characterCount()), shown);
    }
    QAccessibleTextInterface* question = Accessible(QuestionWindow().Label1)->textInterface();
    int start = -1;
    int end = -1;
    // "Где" takes offsets 0 to 2 and the space 3, so offset 4 is the first letter of "живёт". The
    // call needs somewhere to put the word's bounds, but they are not checked.
    QCOMPARE(question->textAtOffset(4, QAccessible::WordBoundary, &start, &end), QString("живёт"));
    // The end offset is exclusive: 4 to 5 is a single letter.
    QCOMPARE(question->text(4, 5), QString("ж"));
}

void AccessibilityTest::namesAreNotSaidTwice() {
    WindowHarness harness;
    Form1* main = harness.Start();
    Form2& chooser = quorvel::ui::RunWindows::instance().showChooser();
    Form5& settings = quorvel::ui::ShowWindow<Form5>();
    // Controls of three windows that are open at the same time. Dir1 is left out and has its own
    // check below.
    const QWidgetList controls = {main->Command1, main->Command2, main->Command3,   main->Label1,   main->Label2,
                                  chooser.File1,  chooser.Text1,  chooser.Command1, settings.Text1, settings.Command1};
    for (QWidget* control : controls) {
        QAccessibleInterface* accessible = Accessible(control);
        // The class name is the message, since a control that fails here has no name to print.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), control->metaObject()->className());
        // A description equal to the name would make a reader say the same words twice. An empty
        // description passes.
        QVERIFY2(accessible->text(QAccessible::Description) != accessible->text(QAccessible::Name),
                 qPrintable(accessible->text(QAccessible::Name)));
    }
    // The folder list's description has to mention the Enter key.
    QVERIFY(Accessible(chooser.Dir1)->text(QAccessible::Description).contains("Enter"));
}

void AccessibilityTest::theDriveListIsNamedForWhatItChooses() {
    WindowHarness harness;
    harness.Start();
    Form2& chooser = quorvel::ui::RunWindows::instance().showChooser();
    QAccessibleInterface* drives = Accessible(chooser.Drive1);
    QCOMPARE(drives->role(), QAccessible::ComboBox);
    // The name is a fixed word followed by the current drive, while the value is the drive alone,
    // so both change with the choice.
    QCOMPARE(drives->text(QAccessible::Name), "Диск " + chooser.Drive1->currentText());
    QCOMPARE(drives->text(QAccessible::Value), chooser.Drive1->currentText());
    // A reader reads the value as text, and hears of a new drive as a new value.
    QVERIFY(drives->textInterface());
    QCOMPARE(drives->textInterface()->text(0, -1), chooser.Drive1->currentText());
#ifndef Q_OS_WIN
    QVERIFY(drives->valueInterface());
    // Outside Windows the list also has a numeric value, which must be the index of the current
    // drive.
    QCOMPARE(drives->valueInterface()->currentValue().toInt(), chooser.Drive1->currentIndex());
#endif
    QCOMPARE(drives->childCount(), 1);
    QVERIFY(!drives->child(0)->text(QAccessible::Name).isEmpty());
}

void AccessibilityTest::aNewQuestionTakesTheFocusAndTabGoesOnToTheAnswers() {
    WindowHarness harness;
    harness.Start();
    // The first two questions share their wording on purpose: going from one to the other leaves
    // the label's text as it was, so a focus move that depended on changed text would be missed.
    StartOn(
        harness.dir().WriteTest("t.tst", {Header("T", 3), Question("Один", {"a", "b"}, {}, 2),
                                          Question("Один", {"a", "b"}, {}, 2), Question("Два", {"a", "b"}, {}, 2)}));
    Form3& window = QuestionWindow();
    ActivateWindow(&window);
    QCOMPARE(QApplication::focusWidget(), window.Command1);
    // A question worded like the last one takes the focus too.
    for (const QString& following : {QString("Один"), QString("Два")}) {
        window.Command1->setFocus(Qt::TabFocusReason);
        // Space presses the button and brings the next question: the first pass goes from "Один"
        // to the second "Один", the next pass to "Два".
        QTest::keyClick(window.Command1, Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), window.Label1);
        // The focused label's name is the question itself, so a reader says the new question as
        // the focus arrives.
        QCOMPARE(Accessible(QApplication::focusWidget())->text(QAccessible::Name), following);
        QTest::keyClick(window.Label1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.Option1);
        // Going back from the answers leads to the button and not to Label1, which ends the pass
        // where the next one starts.
        QTest::keyClick(window.Option1, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), window.Command1);
    }
}

// A Qt radio group normally lets Tab in at its checked button. When that button is hidden, the
// shown answers would be out of reach from the keyboard, so the window has to offer one of them
// instead.
void AccessibilityTest::theShownAnswersTakeTabWhileTheChosenOneIsHidden() {
    WindowHarness harness;
    harness.Start();
    // The last argument is how many answers are shown: the first question shows four, the second
    // just two of its four. Choosing the fourth and going on therefore leaves the chosen button
    // hidden.
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 3), Question("Q1", {"a", "b", "c", "d"}, {0, 0, 0, 5}, 4),
                                              Question("Q2", {"e", "f", "g", "h"}, {1, 2, 3, 4}, 2),
                                              Question("Q3", {"i", "j"}, {}, 2)}));
    Form3& window = QuestionWindow();
    ActivateWindow(&window);
    window.Option4->click();
    QTest::keyClick(window.Command1, Qt::Key_Space);
    // The precondition of the rest: going on does not clear the choice, it only hides the button
    // that holds it.
    QVERIFY(window.Option4->isChecked() && !window.Option4->isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.Option1);
    // Down moves the focus without choosing: Option4 stays checked until Space is pressed on
    // Option2.
    QTest::keyClick(window.Option1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), window.Option2);
    QVERIFY(window.Option4->isChecked());
    QTest::keyClick(window.Option2, Qt::Key_Space);
    QVERIFY(window.Option2->isChecked());
    QVERIFY(!window.Option4->isChecked());
    // Once a shown answer is chosen, Tab comes into the answers at it again.
    window.Command1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.Command1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.Option2);
}

void AccessibilityTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    // Qt gives the two keys different codes, so a handler that knows one of them would fail the
    // other row.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter);
}

void AccessibilityTest::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 2), Question("Один", {"a", "b"}, {}, 2),
                                              Question("Два", {"a", "b"}, {}, 2)}));
    Form3& window = QuestionWindow();
    ActivateWindow(&window);
    // A key of the number pad arrives with KeypadModifier set, so a handler that accepts Enter
    // only without modifiers would miss it. The test sends the key as a keyboard would.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(window.Command1, Qt::Key(key), modifiers);
    // The second question on show proves the press. The focus was already on Command1, so nothing
    // had to be set before the key.
    QCOMPARE(window.Label1->text(), QString("Два"));

    Form2& chooser = quorvel::ui::RunWindows::instance().showChooser();
    ActivateWindow(&chooser);
    chooser.Command2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chooser.Command2, Qt::Key(key), modifiers);
    // The flag is read from the window after it has closed, so the object must outlive the key
    // press.
    QVERIFY(chooser.isClosed());
}

void AccessibilityTest::theInstructionIsALinkOnlyWhileItOpensAPage() {
    WindowHarness harness;
    harness.Start();
    // The header's count must agree with the number of questions added below, six in both places.
    std::vector<quorvel::TestRecord> records = {Header("T", 6)};
    for (int i = 1; i <= 6; ++i) records.push_back(Question("Q", {"a", "b"}, {}, 2));
    StartOn(harness.dir().WriteTest("t.tst", records));
    Form3& window = QuestionWindow();
    for (int number = 1; number <= 6; ++number) {
        // Questions 1 to 4 show plain text in Label2, and 5 and 6 show a link. The role and the
        // press action must change together, or a reader would announce a link that can't be
        // pressed.
        const bool opens = number >= 5;
        QCOMPARE(Accessible(window.Label2)->role(), opens ? QAccessible::Link : QAccessible::StaticText);
        QCOMPARE(Accessible(window.Label2)
                     ->actionInterface()
                     ->actionNames()
                     .contains(QAccessibleActionInterface::pressAction()),
                 opens);
        // Goes on to the next question. The sixth click goes past the last one, after which the
        // loop ends and the window is not touched again.
        window.Command1->click();
    }
}

void AccessibilityTest::answersAreNotLabelledByTheFrame() {
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b"}, {}, 2)}));
    QAccessibleInterface* answer = Accessible(QuestionWindow().Option1);
    QCOMPARE(answer->role(), QAccessible::RadioButton);
    QCOMPARE(answer->text(QAccessible::Name), QString("a"));
    // A Label relation to the surrounding frame would make a reader say the frame's caption along
    // with the answer, whose name is complete by itself.
    QVERIFY(answer->relations(QAccessible::Label).isEmpty());
    QVERIFY(answer->state().checkable && !answer->state().checked);
    // Toggling through accessibility must reach the real button, and the interface must then
    // report the new state; the next line checks both sides.
    answer->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(QuestionWindow().Option1->isChecked() && answer->state().checked);
}

void AccessibilityTest::hiddenAnswersAreOutOfTheTree_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("4") << 4;
}

void AccessibilityTest::hiddenAnswersAreOutOfTheTree() {
    QFETCH(int, count);
    WindowHarness harness;
    harness.Start();
    // Four answers are stored whatever the row, and the first `count` of them are to be shown.
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b", "c", "d"}, {},
                                                                       static_cast<std::int16_t>(count))}));
    Form3& window = QuestionWindow();
    QAccessibleInterface* group = Accessible(window.Frame1);
    QStringList names;
    for (int i = 0; i < group->childCount(); ++i) {
        // Child by index and index by child must use the same numbering. If the hidden answers
        // were skipped in one direction only, the two would drift apart.
        QCOMPARE(group->indexOfChild(group->child(i)), i);
        names << group->child(i)->text(QAccessible::Name);
    }
    // For a count of 2, mid(0, 2) leaves "a" and "b".
    QCOMPARE(names, QStringList({"a", "b", "c", "d"}).mid(0, count));
    // The Option4 widget exists in all rows. Shown, it is the child at index 3; hidden, it must
    // give -1, which means it is no child of the frame.
    QCOMPARE(group->indexOfChild(Accessible(window.Option4)), count == 4 ? 3 : -1);
}

void AccessibilityTest::theErrorBoxSpeaksRussian() {
    WindowHarness harness;
    harness.Start();
    QString button;
    QString icon;
    // The error box blocks until it is closed, so the inspection has to be queued beforehand. The
    // zero timer fires once the box runs its own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        button = box->button(QMessageBox::Ok)->text();
        // The icon label is reached by the object name Qt gives it inside a message box. Its
        // accessible name tells a reader what the picture shows.
        icon = Accessible(box->findChild<QLabel*>("qt_msgboxex_icon_label"))->text(QAccessible::Name);
        // Closes the box, which lets ShowModalErrorBox() return and the strings be compared.
        box->accept();
    });
    quorvel::ui::ShowModalErrorBox("Ошибка", "Текст");
    QCOMPARE(button, QString("ОК"));
    QCOMPARE(icon, QString("Ошибка"));
}

void AccessibilityTest::folderRowsActAsTheKeysDo_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("row");       // "sub" or the root
    QTest::addColumn<QString>("opened");    // the current folder afterwards: "sub", "/" or "" for the working folder
    QTest::addColumn<QString>("selected");  // the row selected afterwards
    // Native separators, because the row is found by its name as shown: "/" on Linux, a drive such
    // as "C:\" on Windows.
    const QString root = QDir::toNativeSeparators(QDir::rootPath());
    // Toggle stands for selecting and Press for opening: the Toggle rows leave the current folder
    // as it was, the Press rows change it.
    QTest::newRow("Toggle selects a subfolder") << QAccessibleActionInterface::toggleAction() << "sub"
                                                << ""
                                                << "sub";
    QTest::newRow("Toggle selects the root") << QAccessibleActionInterface::toggleAction() << root << "" << root;
    QTest::newRow("Press opens a subfolder") << QAccessibleActionInterface::pressAction() << "sub"
                                             << "sub"
                                             << "sub";
    QTest::newRow("Press opens the root") << QAccessibleActionInterface::pressAction() << root << "/" << root;
}

void AccessibilityTest::folderRowsActAsTheKeysDo() {
    QFETCH(QString, action);
    QFETCH(QString, row);
    QFETCH(QString, opened);
    QFETCH(QString, selected);
    WindowHarness harness;
    Form2& chooser = ChooserWithASubfolder(harness);
    // Taken before the action, so that the expected path can't follow a change of the current
    // folder.
    const QString here = QDir::currentPath();

    Act(RowNamed(chooser.Dir1, row), action);
    // "" stays in the starting folder, "/" stands for the root on all platforms, and "sub" becomes
    // the starting folder with "/sub" added.
    const QString expected = opened.isEmpty() ? here : opened == "/" ? QDir::rootPath() : here + "/" + opened;
    QCOMPARE(chooser.Dir1->path(), expected);
    // The file list must follow the folder list, both after opening a folder and when a row was
    // merely selected.
    QCOMPARE(chooser.File1->path(), expected);
    QVERIFY(chooser.Dir1->currentItem());
    QCOMPARE(chooser.Dir1->currentItem()->text(0), selected);
    // The current row and the selection are separate things in Qt; they must be the same single
    // row here.
    QCOMPARE(chooser.Dir1->selectedItems(), QList<QTreeWidgetItem*>{chooser.Dir1->currentItem()});
    QVERIFY(harness.boxes.empty());
}

void AccessibilityTest::fileRowsChooseTheFile_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("selectedBefore");
    QTest::newRow("Toggle") << QAccessibleActionInterface::toggleAction() << false;
    QTest::newRow("Press") << QAccessibleActionInterface::pressAction() << false;
    QTest::newRow("Press on the file selected") << QAccessibleActionInterface::pressAction() << true;
}

void AccessibilityTest::fileRowsChooseTheFile() {
    QFETCH(QString, action);
    QFETCH(bool, selectedBefore);
    WindowHarness harness;
    Form2& chooser = ChooserWithASubfolder(harness);
    if (selectedBefore) {
        // Row 0 is a.tst, the one test file. Overwriting the title afterwards shows whether
        // pressing the row that is already current chooses the file again: if nothing happened,
        // the written text would still be there.
        chooser.File1->setCurrentRow(0);
        chooser.Text1->setPlainText("написано поверх");
    }
    Act(RowNamed(chooser.File1, "a.tst"), action);
    // The title comes from the header of a.tst, so the file has been read and not just marked.
    QCOMPARE(chooser.Text1->toPlainText(), QString("Первый"));
    QCOMPARE(QString::fromStdString(Модуль1::TestState.TestPath),
             QDir::toNativeSeparators(QDir::currentPath() + "/a.tst"));
    QVERIFY(RowNamed(chooser.File1, "a.tst")->state().selected);
}

void AccessibilityTest::theFolderTreeHasNoHeaderAndOnlyFoldersWithFoldersBelowAreOpen() {
    WindowHarness harness;
    Form2& chooser = ChooserWithASubfolder(harness);
    QAccessibleInterface* tree = Accessible(chooser.Dir1);
    QCOMPARE(tree->role(), QAccessible::Tree);
    // Qt counts a tree's header before its rows, shown or not.
    QCOMPARE(tree->child(0)->object(), static_cast<QObject*>(chooser.Dir1->header()));
    QVERIFY(tree->child(0)->state().invisible);
    QCOMPARE(tree->indexOfChild(tree->child(0)), 0);
    QStringList names;
    QStringList open;
    // Starts at 1 to pass over the header.
    for (int i = 1; i < tree->childCount(); ++i) {
        QAccessibleInterface* row = tree->child(i);
        QCOMPARE(row->role(), QAccessible::TreeItem);
        QCOMPARE(tree->indexOfChild(row), i);
        // The rows are direct children of the tree however deep the folder lies, so the numbering
        // is flat.
        QCOMPARE(row->parent()->object(), chooser.Dir1);
        names << row->text(QAccessible::Name);
        if (row->state().expanded) open << row->text(QAccessible::Name);
        // Equal flags rule out two cases at once: a folder with folders below that is shown
        // closed, and one without any that claims it can be opened.
        QCOMPARE(bool(row->state().expandable), bool(row->state().expanded));
    }
    QStringList rows;
    // The iterator visits the items from top to bottom, parents before their children, which is
    // the order the accessible rows must have.
    for (QTreeWidgetItemIterator it(chooser.Dir1); *it; ++it) rows << (*it)->text(0);
    QCOMPARE(names, rows);
    QCOMPARE(open, rows.mid(0, rows.size() - 1));  // all but "sub", which has no folders below
    QCOMPARE(names.last(), QString("sub"));
}

void AccessibilityTest::theFocusedRowIsTheCurrentOne_data() { ChooserLists(); }

// The row a reader is told has the focus as the list takes it, by the number
// Qt's own focus events give it: in the folder tree, its place after the header.
void AccessibilityTest::theFocusedRowIsTheCurrentOne() {
    QFETCH(QString, list);
    WindowHarness harness;
    // Written before the chooser opens, so the file list has two rows and the arrow keys have
    // somewhere to go.
    harness.dir().WriteTest("b.tst", {Header("Второй", 1), Question("В", {"а"}, {1})});
    Form2& chooser = ChooserWithASubfolder(harness);
    QAbstractItemView* view = list == "Dir1" ? static_cast<QAbstractItemView*>(chooser.Dir1) : chooser.File1;
    QAccessibleInterface* rows = Accessible(view);
    // Before the list has the focus, no row may claim it.
    QVERIFY(!rows->focusChild());
    // Starting on the second of two rows, the keys lead to row 0, stay at row 0, then go to row 1,
    // so the top edge is tried as well.
    if (list == "File1") chooser.File1->setCurrentRow(1);
    view->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(view, key);
        QAccessibleInterface* row = rows->focusChild();
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), view->currentIndex().data().toString());
        // Right for the flat file list. In the tree, row() counts among siblings only, so the
        // place is counted by walking the items: with two items above the current one the walk
        // gives 2, and the header makes it 3.
        int shownRow = view->currentIndex().row();
        if (list == "Dir1") {
            shownRow = 0;
            for (QTreeWidgetItemIterator it(chooser.Dir1); *it != chooser.Dir1->currentItem(); ++it) ++shownRow;
            ++shownRow;  // the header's place
        }
        QCOMPARE(rows->indexOfChild(row), shownRow);
    }
}

void AccessibilityTest::aChosenFileTellsItsTitle() {
    WindowHarness harness;
    Form2& chooser = ChooserWithASubfolder(harness);
    // Being listed is not enough for a title: the description stays empty until the file is
    // chosen.
    QCOMPARE(RowNamed(chooser.File1, "a.tst")->text(QAccessible::Description), QString());
    Act(RowNamed(chooser.File1, "a.tst"), QAccessibleActionInterface::toggleAction());
    // The row is looked up again, so the description is read as it stands after the choice.
    QCOMPARE(RowNamed(chooser.File1, "a.tst")->text(QAccessible::Description), QString("Первый"));
}

void AccessibilityTest::aRowIsFocusedOnlyWhileItsListHasTheFocus_data() { ChooserLists(); }

void AccessibilityTest::aRowIsFocusedOnlyWhileItsListHasTheFocus() {
    QFETCH(QString, list);
    WindowHarness harness;
    Form2& chooser = ChooserWithASubfolder(harness);
    QAbstractItemView* view = list == "Dir1" ? static_cast<QAbstractItemView*>(chooser.Dir1) : chooser.File1;
    const QString name = list == "Dir1" ? "sub" : "a.tst";
    view->setFocus(Qt::OtherFocusReason);
    QVERIFY(view->hasFocus());
    // Makes the row current through accessibility while the list holds the focus, so the row must
    // report both focused and selected.
    Act(RowNamed(view, name), QAccessibleActionInterface::toggleAction());
    QVERIFY(RowNamed(view, name)->state().focused);

    // Moves the focus to a button of the same window. The row must lose its focused state but stay
    // selected, since a choice outlasts the focus.
    chooser.Command2->setFocus(Qt::TabFocusReason);
    QVERIFY(!view->hasFocus());
    QVERIFY(!RowNamed(view, name)->state().focused);
    QVERIFY(RowNamed(view, name)->state().selected);
}

// Makes the QApplication the windows need and runs the slots. The class is declared in a .cpp, so
// the generated moc code has to be included after it.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
