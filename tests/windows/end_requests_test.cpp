// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/end_requests.h"

#include "program/module1.h"
#include "shared/failure.h"
#include "tests/windows/window_harness.h"
#include "windows/form1.h"
#include "windows/form5.h"
#include "windows/lifetime.h"
#include "windows/single_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using quorvel::testing::WindowHarness;
using quorvel::ui::SingleWindow;

#ifndef _WIN32  // the signals are sent only where there are signals
namespace {

// Lets the event loop see what has arrived, as many turns as it takes to end.
void SpinUntilEnding() {
    // The loop stops at the first turn on which the end has begun. The limit of 100 turns keeps a
    // signal that is never noticed from hanging the run: the checks after it fail instead.
    for (int turn = 0; turn < 100 && !quorvel::ui::ProgramEnding(); ++turn) QCoreApplication::processEvents();
    // The cases check next that their QPointer to the main window is null, so closed windows have
    // to be deleted by now, not merely hidden.
    WindowHarness::DeleteClosedWindows();
}

}  // namespace
#endif

// Each case raises a real signal in the test's own process and checks the exit status, the
// settings file and whether the main window is gone. On Windows the data functions add no columns,
// so a case has to skip before its first QFETCH.
class EndRequestsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSignalClosesThroughTheCloseBox_data();
    void aSignalClosesThroughTheCloseBox();
    void aSignalWhileAFailedSaveIsShownSavesNoMore();
    void aSignalClosesTheBoxesUp_data();
    void aSignalClosesTheBoxesUp();
    void aSaveThatFailsOnASignalIsToldOnStandardError_data();
    void aSaveThatFailsOnASignalIsToldOnStandardError();
};

// QtTest runs this once, before the first case. It has to come before any std::raise here, because
// the default action of these signals is to end the process, and the test with it.
void EndRequestsTest::initTestCase() { quorvel::ui::CatchEndSignals(); }

#ifndef _WIN32
namespace {

// What the program writes on standard error while it lives.
class StandardErrorCapture {
public:
    // The real standard error is duplicated before descriptor 2 is pointed at the file; the other
    // way round there would be nothing to go back to.
    explicit StandardErrorCapture(const std::filesystem::path& file)
        : file_(file), saved_(::dup(2)), into_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {
        // What was buffered earlier goes out to the old target first, so that it does not turn up
        // in the file.
        std::fflush(stderr);
        ::dup2(into_, 2);
    }
    // Covers a case that leaves early on a failed check, before it has asked for the text.
    ~StandardErrorCapture() { Restore(); }
    // A copy would put back and close the same descriptors a second time.
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Reading ends the capture: the buffer has to be flushed into the file before the file is
    // read, and whatever is written later goes to the real standard error.
    QString Text() {
        Restore();
        return QString::fromStdString(quorvel::testing::ReadAll(file_));
    }

private:
    void Restore() {
        // Text() and the destructor both come here; the second call finds -1 and does nothing.
        if (saved_ < 0) return;
        // This flush must precede dup2, while descriptor 2 still leads to the file, or the last of
        // the text would miss it.
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        ::close(into_);
        saved_ = -1;
    }

    std::filesystem::path file_;
    // A duplicate of the real standard error, or -1 once that has been put back.
    int saved_;
    int into_;
};

}  // namespace
#endif

void EndRequestsTest::aSignalClosesTheBoxesUp_data() {
#ifndef _WIN32
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("box");  // what is up when the signal comes
    QTest::addColumn<int>("status");
    // " 20" is the size the file starts with, so it means nothing was saved; " 9" is the size set
    // in memory, so it means the end saved it.
    QTest::addColumn<QByteArray>("saved");  // quorvel.ini afterwards
    // A failure's box: the failure's status is kept, and nothing is saved.
    QTest::newRow("SIGTERM over a failure") << SIGTERM << "failure" << 1 << QByteArray(" 20\r\n");
    QTest::newRow("SIGHUP over a failure") << SIGHUP << "failure" << 1 << QByteArray(" 20\r\n");
    QTest::newRow("SIGINT over a failure") << SIGINT << "failure" << 1 << QByteArray(" 20\r\n");
    // EndProgram has already been given success when the failure comes, and the expected status is
    // still the failure's 1.
    QTest::newRow("SIGTERM over a failure after the end")
        << SIGTERM << "failure after the end" << 1 << QByteArray(" 20\r\n");
    // Any other box: the program ends as the close box ends it, and saves.
    QTest::newRow("SIGTERM over a refused size") << SIGTERM << "refused size" << 0 << QByteArray(" 9\r\n");
    QTest::newRow("SIGINT over a refused size") << SIGINT << "refused size" << 0 << QByteArray(" 9\r\n");
#endif
}

void EndRequestsTest::aSignalClosesTheBoxesUp() {
#ifdef _WIN32
    QSKIP("Windows sends the program no such signals");
#else
    QFETCH(int, signal);
    QFETCH(QString, box);
    QFETCH(int, status);
    QFETCH(QByteArray, saved);
    WindowHarness harness;
    WindowHarness::LetEventLoopsRunAgain();
    // The file and the size in memory have to differ, or a save could not be told from no save.
    harness.WriteSettings(" 20\r\n");
    QPointer<Form1> window = harness.Start();
    QVERIFY(window);
    Модуль1::FontSize = 9;                                            // changed in the settings window before
    quorvel::ui::SetErrorBoxHandler(quorvel::ui::ShowModalErrorBox);  // boxes that wait to be answered
    // The logout comes while the box is up; a box it leaves up is answered
    // much later, as by someone coming back to the screen.
    QTimer logout;
    // Both timers are started before the box goes up, since the call that shows it does not return
    // until it is closed; they fire from the event loop that runs meanwhile.
    logout.setSingleShot(true);
    QObject::connect(&logout, &QTimer::timeout, [signal] { std::raise(signal); });
    logout.start(50);
    bool held = false;
    QTimer comingBack;
    comingBack.setSingleShot(true);
    QObject::connect(&comingBack, &QTimer::timeout, [&] {
        // Reaching this means the signal left the box up for the whole 5 seconds. Closing it lets
        // the case go on to fail at its check of `held` instead of hanging.
        held = true;
        if (QWidget* up = QApplication::activeModalWidget()) up->close();
    });
    comingBack.start(5000);

    if (box == "refused size") {
        QTest::mouseClick(window->Command3, Qt::LeftButton);
        auto* settings = SingleWindow<Form5>::IfOpen();
        QVERIFY(settings);
        // The size 7 is the one refused. The file is expected to hold 9 afterwards, so the refused
        // entry must not have replaced the size in memory.
        settings->Text1->setText("7");
        QTest::mouseClick(settings->Command1, Qt::LeftButton);
    } else {
        // The exception has to be thrown inside Guarded, which turns it into the failure's box;
        // thrown outside, it would leave the test function.
        quorvel::ui::Guarded([&] {
            if (box == "failure after the end") quorvel::ui::EndProgram(EXIT_SUCCESS);
            throw quorvel::Failure("сбой");
        });
    }
    SpinUntilEnding();

    QVERIFY(!held);
    QVERIFY(quorvel::ui::ProgramEnding());
    QCOMPARE(quorvel::ui::EndingStatus(), status);
    QCOMPARE(QByteArray::fromStdString(harness.SettingsBytes()), saved);
    QVERIFY(!window);
#endif
}

void EndRequestsTest::aSaveThatFailsOnASignalIsToldOnStandardError_data() {
#ifndef _WIN32
    // Either way the save on the signal cannot succeed, and the whole message is compared, so a
    // second copy of it would fail the case.
    QTest::addColumn<QString>("settings");  // what is in quorvel.ini's place
    QTest::addColumn<QString>("told");
    QTest::newRow("a folder") << "folder"
                              << "quorvel: Не удаётся записать файл настроек «quorvel.ini»: это папка.\n";
    QTest::newRow("a read-only file")
        << "read-only"
        << "quorvel: Файл настроек «quorvel.ini» только для чтения: он оставлен как есть, а размер шрифта 9 не "
           "сохранён.\n";
#endif
}

void EndRequestsTest::aSaveThatFailsOnASignalIsToldOnStandardError() {
#ifdef _WIN32
    QSKIP("Windows sends the program no such signals");
#else
    QFETCH(QString, settings);
    QFETCH(QString, told);
    WindowHarness harness;
    QPointer<Form1> window = harness.Start();
    const std::filesystem::path file = harness.dir().path() / "quorvel.ini";
    if (settings == "folder") {
        std::filesystem::create_directory(file);
    } else {
        harness.WriteSettings(" 20\r\n");
        // This replaces all permissions of the file, leaving the owner the right to read and
        // nobody the right to write.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    }
    Модуль1::FontSize = 9;
    // Declared after the harness, so it is destroyed first and standard error is back before the
    // harness goes.
    StandardErrorCapture error(harness.dir().path() / "stderr.txt");
    std::raise(SIGTERM);
    SpinUntilEnding();
    std::raise(SIGTERM);  // a second logout finds the program gone
    SpinUntilEnding();

    QCOMPARE(error.Text(), told);
    // With the program ending on a signal the failure is told in text alone: no box, no ordinary
    // quit, and status 1.
    QVERIFY(harness.boxes.empty());
    QCOMPARE(harness.quits, 0);
    QCOMPARE(quorvel::ui::EndingStatus(), 1);
    QVERIFY(!window);
#endif
}

void EndRequestsTest::aSignalClosesThroughTheCloseBox_data() {
#ifndef _WIN32
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<bool>("beforeTheMainWindow");
    QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << false;
    QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << false;
    QTest::newRow("SIGINT") << QList<int>{SIGINT} << false;
    QTest::newRow("before the main window") << QList<int>{SIGTERM} << true;
    // Three signals in a row are still expected to give one quit and one saved size.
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
    // The signal must still be waiting when Start returns: the window has to exist then, and the
    // file has to end with the 9 that is set only afterwards.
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
    // This handler stands in for the box and runs in the middle of the failed save, so the signal
    // arrives while that failure is still being shown.
    quorvel::ui::SetErrorBoxHandler([&](const QString&, const QString& text) {
        QVERIFY2(text.contains("quorvel.ini"), qPrintable(text));
        // The user has not yet read the box when the logout comes.
        if (++saveFailures == 1) {
            std::raise(SIGTERM);
            // Gives the event loop its chance to act on the signal before the box is answered. A
            // second try at saving would fail too and raise the count to 2.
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

// The cases show widgets, so they need the QApplication that this macro makes.
QTEST_MAIN(EndRequestsTest)
#include "end_requests_test.moc"
