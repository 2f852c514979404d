// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The editor on one test file, headless, with its recovery copies in RECOVERY:
//   editor_probe open FILE RECOVERY   from the launch to the end of the first
//                                     paint of the window showing the test
//   editor_probe type FILE RECOVERY   once it is painted, 20 keys typed into the
//                                     title, 100 ms apart, and 4 s more for what
//                                     they start (the checks, the recovery copy)
//   editor_probe retype FILE RECOVERY as type, once 20 keys and what they
//                                     started are done (the recovery copy written)
//   editor_probe add FILE RECOVERY    once it is painted, 200 new questions, each
//                                     an undo step
// Prints the microseconds (open: from QUORVEL_LAUNCHED_NS; the others: the
// processor time of every thread from the first key on), then the peak memory
// in KiB.
#include "bench/windows/first_paint.h"
#include "editor/file_reading.h"
#include "editor/main_window.h"
#include "windows/form1.h"
#include "windows/twips.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>
#include <string>

namespace {

long long ProcessorMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

void Wait(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    loop.exec();
}

// One key as the keyboard sends it, pressed and let go.
void Key(QWidget* target, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "open" && mode != "type" && mode != "retype" && mode != "add") {
        std::fprintf(stderr, "usage: %s open|type|retype|add FILE RECOVERY\n", argv[0]);
        return 2;
    }
    // As the editor does with the file on its command line.
    quorvel::editor::ReadAhead ahead = quorvel::editor::ReadAhead::Start(argv[2]);
    quorvel::ui::PrepareScreenScaling();
    QApplication app(argc, argv);
    quorvel::ui::SetUpApplication();
    // The window stays open once painted, as the author's does, to be typed into.
    QEventLoop shown;
    QuitAfterFirstPaint quit(&shown);
    quorvel::editor::MainWindow window(quorvel::editor::DialogPrompts(), QString::fromLocal8Bit(argv[3]));
    if (!window.openFile(QString::fromLocal8Bit(argv[2]), &ahead)) return 1;
    window.installEventFilter(&quit);
    window.show();
    shown.exec();
    if (mode == "open") {
        PrintStartUp(quit);
        PrintPeakMemory();
        return 0;
    }
    if (mode == "add") {
        QAction* newQuestion = nullptr;
        for (QAction* action : window.findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Новый &вопрос")) newQuestion = action;
        }
        const long long before = ProcessorMicroseconds();
        for (int i = 0; i < 200; ++i) newQuestion->trigger();
        std::printf("%lld ", ProcessorMicroseconds() - before);
        PrintPeakMemory();
        return 0;
    }
    QLineEdit* title = nullptr;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == QStringLiteral("Название теста")) title = edit;
    }
    window.activateWindow();
    title->setFocus();
    title->end(false);
    const auto typeKeys = [title] {
        const QString keys = QStringLiteral("Проба клавиатуры!!!");
        for (int i = 0; i < 20; ++i) {
            Key(title, i < keys.size() ? keys.mid(i, 1) : QStringLiteral("."));
            Wait(100);
        }
        Wait(4000);
    };
    if (mode == "retype") typeKeys();
    const long long before = ProcessorMicroseconds();
    typeKeys();
    std::printf("%lld ", ProcessorMicroseconds() - before);
    PrintPeakMemory();
    return 0;
}
