// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/end_requests.h"

#include "program/module1.h"
#include "tests/windows/window_harness.h"
#include "windows/form1.h"
#include "windows/lifetime.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <filesystem>

using quorvel::testing::WindowHarness;

#ifndef _WIN32  // the signals are sent only where there are signals
namespace {

// Lets the event loop see what has arrived, as many turns as it takes to end.
void SpinUntilEnding() {
    for (int turn = 0; turn < 100 && !quorvel::ui::ProgramEnding(); ++turn) QCoreApplication::processEvents();
    WindowHarness::DeleteClosedWindows();
}

}  // namespace
#endif

class EndRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSignalClosesThroughTheCloseBox_data();
    void aSignalClosesThroughTheCloseBox();
    void aSignalWhileAFailedSaveIsShownSavesNoMore();
};

void EndRequestsTest::initTestCase() { quorvel::ui::CatchEndSignals(); }

void EndRequestsTest::aSignalClosesThroughTheCloseBox_data() {
#ifndef _WIN32
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<bool>("beforeTheMainWindow");
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << false;
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << false;
    QTest::newRow("SIGINT") << QList<int>{SIGINT} << false;
    QTest::newRow("before the main window") << QList<int>{SIGTERM} << true;
    QTest::newRow("one after another") << QList<int>{SIGTERM, SIGHUP, SIGINT} << false;
#endif
}

void EndRequestsTest::aSignalClosesThroughTheCloseBox() {
#ifdef _WIN32
    QSKIP("Windows sends the program no such signals");
#else
    QFETCH(QList<int>, sent);
    QFETCH(bool, beforeTheMainWindow);
    WindowHarness harness;
    harness.WriteSettings(" 20\r\n");
    if (beforeTheMainWindow) std::raise(sent[0]);
    QPointer<Form1> window = harness.Start();
    QVERIFY(window);
    Модуль1::FontSize = 9;  // just changed in the settings window
    if (!beforeTheMainWindow) {
        for (const int signal : sent) std::raise(signal);
    }
    SpinUntilEnding();

    QCOMPARE(harness.quits, 1);
    QCOMPARE(QByteArray::fromStdString(harness.SettingsBytes()), QByteArray(" 9\r\n"));
    QVERIFY(quorvel::ui::ProgramEnding());
    QCOMPARE(quorvel::ui::EndingStatus(), 0);
    QVERIFY(!window);
    QVERIFY(harness.boxes.empty());
#endif
}

void EndRequestsTest::aSignalWhileAFailedSaveIsShownSavesNoMore() {
#ifdef _WIN32
    QSKIP("Windows sends the program no such signals");
#else
    WindowHarness harness;
    QPointer<Form1> window = harness.Start();
    std::filesystem::create_directory(harness.dir().path() / "quorvel.ini");  // the save cannot replace it
    int saveFailures = 0;
    quorvel::ui::SetErrorBoxHandler([&](const QString&, const QString& text) {
        QVERIFY2(text.contains("quorvel.ini"), qPrintable(text));
        // The user has not yet read the box when the logout comes.
        if (++saveFailures == 1) {
            std::raise(SIGTERM);
            for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
        }
    });
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    SpinUntilEnding();

    QCOMPARE(saveFailures, 1);
    QCOMPARE(harness.quits, 0);
    QCOMPARE(quorvel::ui::EndingStatus(), 1);
    QVERIFY(!window);
#endif
}

QTEST_MAIN(EndRequestsTest)
#include "end_requests_test.moc"
