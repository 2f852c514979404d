// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Times one press in the real windows, from the press to the first paint of
// the window it opens, and prints the microseconds:
//   window_probe next FILE     «Далее >>» on the last question of FILE, to the results window
//   window_probe chooser DIR   «Выбор теста» in DIR, to the chooser
//   window_probe read FILE     no window: FILE read through in 64 KiB blocks
// After the microseconds, the peak memory of the process in KiB.
#include "bench/windows/first_paint.h"
#include "engine/run.h"
#include "program/module1.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"
#include "windows/twips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Notes the time once the first paint of a window of type Window is done, at
// the next turn of the event loop, and ends the loop; what the ending costs is
// not counted.
template <class Window>
class QuitAtPaintOf : public QObject {
public:
    explicit QuitAtPaintOf(const QElapsedTimer& timer) : timer_(timer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<Window*>(watched) && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [this] {
                microseconds = timer_.nsecsElapsed() / 1000;
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
    long long microseconds = -1;

private:
    const QElapsedTimer& timer_;
    bool painted_ = false;
};

template <class Window>
long long TimePressToPaint(QPushButton* button) {
    QElapsedTimer timer;
    QuitAtPaintOf<Window> quit(timer);
    qApp->installEventFilter(&quit);
    timer.start();
    button->click();
    if (quit.microseconds < 0) QApplication::exec();
    return quit.microseconds;
}

long long NextOnTheLastQuestion(Form1& mainWindow, const char* path) {
    mainWindow.show();
    QCoreApplication::processEvents();
    Модуль1::TestState.TestPath = path;
    quorvel::ui::RunWindows::instance().start();
    Form3& questions = *quorvel::ui::SingleWindow<Form3>::IfOpen();
    questions.Option1->setChecked(true);
    while (Модуль1::TestState.QuestionNo < Модуль1::TestState.QuestionCount) questions.Command1->click();
    QCoreApplication::processEvents();
    return TimePressToPaint<Form4>(questions.Command1);
}

long long ReadThrough(const char* path) {
    QElapsedTimer timer;
    timer.start();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(64 * 1024);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    }
    return timer.nsecsElapsed() / 1000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s next FILE | chooser DIR | read FILE\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "read") == 0) {
        std::printf("%lld ", ReadThrough(argv[2]));
        PrintPeakMemory();
        return 0;
    }
    quorvel::ui::PrepareScreenScaling();
    QApplication app(argc, argv);
    if (std::strcmp(argv[1], "chooser") == 0) QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    Form1* mainWindow = quorvel::ui::StartProgram();
    if (!mainWindow) return 1;
    long long microseconds = 0;
    if (std::strcmp(argv[1], "next") == 0) {
        microseconds = NextOnTheLastQuestion(*mainWindow, argv[2]);
    } else {
        mainWindow->show();
        QCoreApplication::processEvents();
        microseconds = TimePressToPaint<Form2>(mainWindow->Command1);
    }
    std::printf("%lld ", microseconds);
    PrintPeakMemory();
    return 0;
}
