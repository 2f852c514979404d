// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Details of the windows' look that the screen shows the same on every
// platform: labels drawn from their top, text boxes in the system's colours,
// and a caption that is the test's title even when that is empty.
#include "engine/run.h"
#include "program/module1.h"
#include "tests/windows/window_harness.h"
#include "windows/form1.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/form5.h"
#include "windows/lifetime.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using quorvel::testing::Band;
using quorvel::testing::Header;
using quorvel::testing::Question;
using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

class DesignedLookTest : public QObject {
    Q_OBJECT

private slots:
    void labelsAreDrawnFromTheirTop_data();
    void labelsAreDrawnFromTheirTop();
    void theSettingsTextBoxHasTheSystemsColours();
    void aTestWithoutATitleHasACaptionThatShowsNothing();
};

namespace {

// A new window of the kind `name` names ("Form3.Label2"), and how that label
// of it aligns its text.
Qt::Alignment NewWindowsLabelAlignment(const QString& name, std::unique_ptr<QWidget>& window) {
    const QString form = name.section('.', 0, 0);
    const QString label = name.section('.', 1, 1);
    if (form == "Form1") {
        auto* made = new Form1;
        window.reset(made);
        return made->Label1->alignment();
    }
    if (form == "Form3") {
        auto* made = new Form3;
        window.reset(made);
        return label == "Label1" ? made->Label1->alignment() : made->Label2->alignment();
    }
    if (form == "Form4") {
        auto* made = new Form4;
        window.reset(made);
        return made->Label1->alignment();
    }
    auto* made = new Form5;
    window.reset(made);
    return made->Label1->alignment();
}

}  // namespace

void DesignedLookTest::labelsAreDrawnFromTheirTop_data() {
    QTest::addColumn<QString>("label");
    for (const char* label : {"Form1.Label1", "Form3.Label1", "Form3.Label2", "Form4.Label1", "Form5.Label1"}) {
        QTest::newRow(label) << QString(label);
    }
}

void DesignedLookTest::labelsAreDrawnFromTheirTop() {
    QFETCH(QString, label);
    WindowHarness harness;
    harness.Start();
    std::unique_ptr<QWidget> window;
    QCOMPARE(NewWindowsLabelAlignment(label, window) & Qt::AlignVertical_Mask, Qt::AlignTop);
}

void DesignedLookTest::theSettingsTextBoxHasTheSystemsColours() {
    WindowHarness harness;
    harness.Start();
    Form5 settings;
    // The window is green; its text box keeps the system's white box.
    QCOMPARE(settings.Text1->palette().color(QPalette::Base),
             QApplication::palette(settings.Text1).color(QPalette::Base));
    QCOMPARE(settings.palette().color(QPalette::Window), QColor(0x00, 0xC0, 0x00));
}

void DesignedLookTest::aTestWithoutATitleHasACaptionThatShowsNothing() {
    WindowHarness harness;
    harness.Start();
    Модуль1::TestState.TestPath =
        harness.dir().WriteTest("t.tst",
                                {Header("", 1), Question("Вопрос", {"Да", "Нет"}, {1, 0}), Band(0, 5, "Итог")});
    quorvel::ui::Guarded([] { quorvel::ui::RunWindows::instance().start(); });
    const QString caption = SingleWindow<Form3>::IfOpen()->windowTitle();
    // An empty caption would make the window system show the program's name.
    QVERIFY(!caption.isEmpty());
    QVERIFY(caption.trimmed().isEmpty());
}

QTEST_MAIN(DesignedLookTest)
#include "designed_look_test.moc"
