// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/lifetime.h"

#include "shared/failure.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace quorvel::ui {

namespace {

bool ending = false;
bool failing = false;
// Nobody is there to answer a box: an end was asked for from outside.
bool unattended = false;
int endingStatus = 0;
// Handlers running, each within the event loop of a box of the one before.
int running = 0;

// The boxes on the screen, the one opened last at the end.
std::vector<QPointer<QMessageBox>>& BoxesUp() {
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

ErrorBoxHandler& BoxHandler() {
    static ErrorBoxHandler handler = ShowModalErrorBox;
    return handler;
}

// The windows go and the event loop ends. Until then the windows are only
// hidden: a handler may still be running in one of them.
void Finish() {
    for (QWidget* window : QApplication::topLevelWidgets()) window->deleteLater();
    QCoreApplication::exit(endingStatus);
}

// Counts a handler running; once the last one returns from a program that
// is ending, it finishes.
class Running {
public:
    Running() { ++running; }
    ~Running() {
        if (--running == 0 && ending) Finish();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

}  // namespace

void Guarded(const std::function<void()>& handler) {
    // While a failure's box is up the program is as good as ended: a screen
    // reader's action or a signal then starts nothing, and nothing is saved.
    if (ending || failing) return;
    const Running counted;
    QString message;
    try {
        handler();
        return;
    } catch (const Failure& failure) {
        message = QString::fromUtf8(failure.what());
    } catch (const std::exception& error) {
        message = QStringLiteral("Внутренняя ошибка программы: ") + QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Внутренняя ошибка программы.");
    }
    // A handler that ended the program and failed afterwards, or one whose
    // box outlived a failure within it, still tells its failure: on the
    // screen, or, when nobody is there to read it, on standard error.
    failing = true;
    if (unattended) {
        std::fputs(("quorvel: " + message.toStdString() + "\n").c_str(), stderr);
        std::fflush(stderr);
    } else {
        BoxHandler()(QStringLiteral("Ошибка"), message);
    }
    EndProgram(EXIT_FAILURE);
    endingStatus = EXIT_FAILURE;
}

void OnClick(QPushButton* button, std::function<void()> handler) {
    OnSignal(button, &QPushButton::clicked, std::move(handler));
}

void ShowModalErrorBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    // The icon is a picture of the error: a reader names it so.
    if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) icon->setAccessibleName(title);
    if (unattended) return;
    BoxesUp().emplace_back(&box);
    box.exec();
    std::erase(BoxesUp(), QPointer<QMessageBox>(&box));
}

// Once the program ends, only a failure's box is still shown.
void ShowErrorBox(const QString& title, const QString& text) {
    if (!ending && !unattended) BoxHandler()(title, text);
}

void StopAskingTheUser() {
    unattended = true;
    // Closed from the last opened: each box returns once those over it have.
    const std::vector<QPointer<QMessageBox>> boxes = BoxesUp();
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (*box) (*box)->done(QMessageBox::Ok);
    }
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) { return std::exchange(BoxHandler(), std::move(handler)); }

void EndProgram(int status) {
    if (ending) return;
    ending = true;
    endingStatus = status;
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    // An event loop told to end ends every box opened after it at once: while
    // a handler runs, which may yet fail and show why, the end waits for it.
    if (running == 0) Finish();
}

bool ProgramEnding() { return ending; }
int EndingStatus() { return endingStatus; }
bool ShowingFailure() { return failing && !ending; }

void ResetProgramEnding() {
    ending = false;
    failing = false;
    unattended = false;
    endingStatus = 0;
}

}  // namespace quorvel::ui
