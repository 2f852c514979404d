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
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <utility>

#include <functional>
#include <map>

using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

void StartOn(const std::string& path) {
    Модуль1::TestState.TestPath = path;
    quorvel::ui::Guarded([] { quorvel::StartTest(Модуль1::TestState, TheRunWindows()); });
}

Form3& QuestionWindow() { return *SingleWindow<Form3>::IfOpen(); }

}  // namespace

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
    void aNewQuestionIsAnnounced();
    void hiddenAnswersAreOutOfTheTree_data();
    void hiddenAnswersAreOutOfTheTree();
    void theErrorBoxSpeaksRussian();
};

void AccessibilityTest::windowsAreFramesAndDialogs_data() {
    QTest::addColumn<QString>("window");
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
    const std::map<QString, std::function<QWidget*()>> windows = {
        {"Form1", [&] { return static_cast<QWidget*>(main); }},
        {"Form2", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form2>()); }},
        {"Form3", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form3>()); }},
        {"Form4", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form4>()); }},
        {"Form5", [] { return static_cast<QWidget*>(&quorvel::ui::ShowWindow<Form5>()); }},
    };
    QWidget* shown = windows.at(window)();
    QCOMPARE(int(Accessible(shown)->role()), role);
    QCOMPARE(Accessible(shown)->text(QAccessible::Name), shown->windowTitle());
}

void AccessibilityTest::linksArePressedAsClicked_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("page");
    QTest::newRow("main") << "Form1" << "quorvel.htm";
    QTest::newRow("results") << "Form4" << "horar.htm";
}

void AccessibilityTest::linksArePressedAsClicked() {
    QFETCH(QString, window);
    QFETCH(QString, page);
    WindowHarness harness;
    Form1* main = harness.Start();
    quorvel::ui::ClickLabel* link = window == "Form1" ? main->Label2 : quorvel::ui::ShowWindow<Form4>().Label1;
    QAccessibleInterface* accessible = Accessible(link);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(harness.openedAddresses, QStringList{QString::fromStdString(quorvel::PageAddress(page.toStdString()))});
}

void AccessibilityTest::labelsReadThroughText() {
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Где живёт сова?", {"В лесу", "В море"}, {}, 2)}));
    const std::pair<QWidget*, QString> labels[] = {{QuestionWindow().Label1, QuestionWindow().Label1->text()},
                                                   {QuestionWindow().Label2, QuestionWindow().Label2->text()}};
    for (const auto& [label, shown] : labels) {
        QAccessibleTextInterface* text = Accessible(label)->textInterface();
        QVERIFY2(text, qPrintable(shown));
        QCOMPARE(text->characterCount(), int(shown.size()));
        QCOMPARE(text->text(0, text->characterCount()), shown);
    }
    QAccessibleTextInterface* question = Accessible(QuestionWindow().Label1)->textInterface();
    int start = -1;
    int end = -1;
    QCOMPARE(question->textAtOffset(4, QAccessible::WordBoundary, &start, &end), QString("живёт"));
    QCOMPARE(question->text(4, 5), QString("ж"));
}

void AccessibilityTest::namesAreNotSaidTwice() {
    WindowHarness harness;
    Form1* main = harness.Start();
    Form2& chooser = quorvel::ui::ShowWindow<Form2>();
    Form5& settings = quorvel::ui::ShowWindow<Form5>();
    const QWidgetList controls = {main->Command1, main->Command2,  main->Command3,   main->Label1,   main->Label2,
                                  chooser.File1,  chooser.Text1,   chooser.Command1, settings.Text1, settings.Command1};
    for (QWidget* control : controls) {
        QAccessibleInterface* accessible = Accessible(control);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), control->metaObject()->className());
        QVERIFY2(accessible->text(QAccessible::Description) != accessible->text(QAccessible::Name),
                 qPrintable(accessible->text(QAccessible::Name)));
    }
    QVERIFY(Accessible(chooser.Dir1)->text(QAccessible::Description).contains("Enter"));
}

void AccessibilityTest::theDriveListIsNamedForWhatItChooses() {
    WindowHarness harness;
    harness.Start();
    Form2& chooser = quorvel::ui::ShowWindow<Form2>();
    QAccessibleInterface* drives = Accessible(chooser.Drive1);
    QCOMPARE(drives->role(), QAccessible::ComboBox);
    QCOMPARE(drives->text(QAccessible::Name), QString("Диск"));
    QCOMPARE(drives->text(QAccessible::Value), chooser.Drive1->currentText());
    QCOMPARE(drives->childCount(), 1);
    QVERIFY(!drives->child(0)->text(QAccessible::Name).isEmpty());
}

void AccessibilityTest::aNewQuestionIsAnnounced() {
    WindowHarness harness;
    harness.Start();
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 3), Question("Один", {"a", "b"}, {}, 2),
                                              Question("Один", {"a", "b"}, {}, 2), Question("Два", {"a", "b"}, {}, 2)}));
    Form3& window = QuestionWindow();
    QCOMPARE(Accessible(window.Command1)->text(QAccessible::Description), QString("Один"));
    // The event itself reaches a reader only through a platform bridge:
    // the AT-SPI walk (tests/a11y) listens for it.
    for (const QString& following : {QString("Один"), QString("Два")}) {
        QTest::keyClick(window.Command1, Qt::Key_Space);
        QCOMPARE(Accessible(window.Command1)->text(QAccessible::Description), following);
    }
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
    StartOn(harness.dir().WriteTest("t.tst", {Header("T", 1), Question("Q", {"a", "b", "c", "d"}, {}, static_cast<std::int16_t>(count))}));
    Form3& window = QuestionWindow();
    QAccessibleInterface* group = Accessible(window.Frame1);
    QStringList names;
    for (int i = 0; i < group->childCount(); ++i) {
        QCOMPARE(group->indexOfChild(group->child(i)), i);
        names << group->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(names, QStringList({"a", "b", "c", "d"}).mid(0, count));
    QCOMPARE(group->indexOfChild(Accessible(window.Option4)), count == 4 ? 3 : -1);
}

void AccessibilityTest::theErrorBoxSpeaksRussian() {
    WindowHarness harness;
    harness.Start();
    QString button;
    QString icon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        button = box->button(QMessageBox::Ok)->text();
        icon = Accessible(box->findChild<QLabel*>("qt_msgboxex_icon_label"))->text(QAccessible::Name);
        box->accept();
    });
    quorvel::ui::ShowModalErrorBox("Ошибка", "Текст");
    QCOMPARE(button, QString("ОК"));
    QCOMPARE(icon, QString("Ошибка"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
