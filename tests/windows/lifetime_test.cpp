// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// How a failure in a handler ends the program: never without its box.
#include "windows/lifetime.h"

#include "shared/failure.h"
#include "tests/windows/window_harness.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>
#include <stdexcept>

using quorvel::Failure;
using quorvel::testing::WindowHarness;
using quorvel::ui::Guarded;

namespace {

// Whether a box opened now stays up until it is answered: an event loop
// that has been told to end returns at once, and a modal box with it.
bool ABoxWouldStayUp() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] { loop.exit(0); });
    return loop.exec() == 0;
}

}  // namespace

class LifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void init() { WindowHarness::LetEventLoopsRunAgain(); }
    // What the probes' loops left to delete goes as well.
    void cleanup() { WindowHarness::LetEventLoopsRunAgain(); }
    void everyFailureThatEndsTheProgramShowsItsBox_data();
    void everyFailureThatEndsTheProgramShowsItsBox();
};

void LifetimeTest::everyFailureThatEndsTheProgramShowsItsBox_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("boxes");  // the texts shown, in order
    QTest::newRow("a failure") << "failure" << QStringList{"сбой"};
    QTest::newRow("another standard exception") << "standard" << QStringList{"Внутренняя ошибка программы: не то"};
    QTest::newRow("an exception of no known type") << "unknown" << QStringList{"Внутренняя ошибка программы."};
    // Qt's own code is built to be left by no exception: each slot runs guarded.
    QTest::newRow("from a guarded slot, and the handler after it")
        << "guarded slot" << QStringList{"из обработчика", "после обработчика"};
    QTest::newRow("after the handler ended the program") << "after the end" << QStringList{"после конца"};
    QTest::newRow("while a box of the handler is up, and the handler after it")
        << "under a box" << QStringList{"папка", "под окном", "после окна"};
    QTest::newRow("handlers while a failure's box is up") << "over a failure" << QStringList{"первый"};
}

void LifetimeTest::everyFailureThatEndsTheProgramShowsItsBox() {
    QFETCH(QString, path);
    QFETCH(QStringList, boxes);
    WindowHarness harness;
    QPushButton button;
    // What happens while the box with a text is up, before it is answered.
    std::map<QString, std::function<void()>> whileUp;
    QStringList shown;
    QStringList cutShort;
    const quorvel::ui::ErrorBoxHandler record = quorvel::ui::SetErrorBoxHandler({});
    quorvel::ui::SetErrorBoxHandler([&](const QString& title, const QString& text) {
        record(title, text);
        shown << text;
        if (whileUp.count(text)) whileUp.at(text)();
        if (!ABoxWouldStayUp()) cutShort << text;
    });

    const std::map<QString, std::function<void()>> handlers = {
        {"failure", [] { throw Failure("сбой"); }},
        {"standard", [] { throw std::runtime_error("не то"); }},
        {"unknown", [] { throw 7; }},
        {"guarded slot",
         [&] {
             quorvel::ui::OnClick(&button, [] { throw Failure("из обработчика"); });
             button.click();
             throw Failure("после обработчика");
         }},
        {"after the end",
         [] {
             quorvel::ui::EndProgram(EXIT_SUCCESS);  // as the settings are saved and the program quits
             throw Failure("после конца");
         }},
        {"under a box",
         [&] {
             whileUp["папка"] = [] { Guarded([] { throw Failure("под окном"); }); };
             quorvel::ui::ShowErrorBox("Ошибка", "папка");
             throw Failure("после окна");
         }},
        {"over a failure",
         [&] {
             // A screen reader's action reaches the windows behind a modal box.
             whileUp["первый"] = [] {
                 Guarded([] { quorvel::ui::EndProgram(EXIT_SUCCESS); });
                 Guarded([] { throw Failure("второй"); });
             };
             throw Failure("первый");
         }},
    };
    Guarded(handlers.at(path));

    QCOMPARE(shown, boxes);
    QCOMPARE(cutShort, QStringList{});
    for (const WindowHarness::Box& box : harness.boxes) QCOMPARE(box.title, QString("Ошибка"));
    QVERIFY(quorvel::ui::ProgramEnding());
    QCOMPARE(quorvel::ui::EndingStatus(), EXIT_FAILURE);
}

QTEST_MAIN(LifetimeTest)
#include "lifetime_test.moc"
