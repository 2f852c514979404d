// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/lifetime.h"

#include "shared/failure.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <exception>

namespace quorvel::ui {

namespace {

bool ending = false;
bool failing = false;
int endingStatus = 0;

ErrorBoxHandler& BoxHandler() {
    static ErrorBoxHandler handler = ShowModalErrorBox;
    return handler;
}

}  // namespace

void Guarded(const std::function<void()>& handler) {
    if (ending) return;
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
    failing = true;
    ShowErrorBox(QStringLiteral("Ошибка"), message);
    EndProgram(EXIT_FAILURE);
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
    box.exec();
}

void ShowErrorBox(const QString& title, const QString& text) { BoxHandler()(title, text); }

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return std::exchange(BoxHandler(), std::move(handler));
}

void EndProgram(int status) {
    if (ending) return;
    ending = true;
    endingStatus = status;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
        window->deleteLater();
    }
    QCoreApplication::exit(status);
}

bool ProgramEnding() { return ending; }
int EndingStatus() { return endingStatus; }
bool ShowingFailure() { return failing && !ending; }

void ResetProgramEnding() {
    ending = false;
    failing = false;
    endingStatus = 0;
}

}  // namespace quorvel::ui
