// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tests/windows/window_harness.h"

#include "links/web_links.h"
#include "program/module1.h"
#include "windows/lifetime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace quorvel::testing {

namespace fs = std::filesystem;

// The old directory is read here, before the body moves into the temporary one, so the destructor
// can go back to it.
WindowHarness::WindowHarness() : dir_(std::make_unique<TempDir>()), previousDir_(fs::current_path().string()) {
    fs::current_path(dir_->path());
    ui::ResetProgramEnding();
    Модуль1::FontSize = 0;
    Модуль1::TestState = TestState{};
    ui::SetErrorBoxHandler([this](const QString& title, const QString& text) { boxes.push_back({title, text}); });
}

WindowHarness::~WindowHarness() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
        window->deleteLater();
    }
    // deleteLater() only posts an event, and no event loop need run here; this delivers it before
    // the hooks below are cleared.
    DeleteClosedWindows();
    ui::ResetProgramEnding();
    SetPageOpener(nullptr);
    Модуль1::QuitProgram = nullptr;
    // Must come before dir_ is destroyed, which happens after this body.
    fs::current_path(previousDir_);
}

void WindowHarness::WriteSettings(const std::string& content) const { dir_->Write("quorvel.ini", content); }

std::string WindowHarness::SettingsBytes() const { return ReadAll(dir_->path() / "quorvel.ini"); }

bool WindowHarness::SettingsExist() const { return fs::exists(dir_->path() / "quorvel.ini"); }

Form1* WindowHarness::Start() {
    Form1* window = ui::StartProgram();
    SetPageOpener([this](const std::string& address) { openedAddresses << QString::fromStdString(address); });
    auto end = Модуль1::QuitProgram;
    // `end` is a copy of the earlier function, so the wrapper counts the request and then calls
    // that one, not itself.
    Модуль1::QuitProgram = [this, end] {
        ++quits;
        end();
    };
    if (window) window->show();
    return window;
}

// Goes once round Qt's circular focus chain, testing the focused widget first. With A, B, C in the
// chain and the focus on B, the result is B, C, A; without a focus widget it is empty.
QWidgetList WindowHarness::TabCycle(QWidget* window) {
    QWidgetList cycle;
    QWidget* start = window->focusWidget();
    if (!start) return cycle;
    QWidget* widget = start;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window)) {
            cycle << widget;
        }
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return cycle;
}

void WindowHarness::LetEventLoopsRunAgain() {
    // The zero timer fires once the loop runs and ends it; without it exec() would wait on.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void WindowHarness::DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace quorvel::testing
