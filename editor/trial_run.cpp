// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/trial_run.h"

#include "shared/failure.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace quorvel::editor {

using quorvel::ui::RunWindows;
using quorvel::ui::SingleWindow;

namespace {

constexpr int kFramingMs = 200;

// Where a window's frame goes to lie inside `room`, moved as little as it can be;
// one larger than the room keeps its top left corner in it.
QPoint Inside(const QRect& frame, const QRect& room) {
    return {std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)),
            std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1))};
}

}  // namespace

TrialRun::TrialRun(QObject* parent) : QObject(parent) {
    RunWindows& windows = RunWindows::instance();
    connect(&windows, &RunWindows::finished, this, [this, &windows] {
        if (!std::exchange(running_, false)) return;
        if (Form4* results = SingleWindow<Form4>::IfOpen()) placeOnScreen(results);
        const std::optional<long long> record = windows.run().ResultRecord();
        emit finished(windows.run().Score(), record ? static_cast<int>(*record - firstBandRecord_) : -1);
    });
    connect(&windows, &RunWindows::abandoned, this, [this] {
        if (std::exchange(running_, false)) emit abandoned();
    });
}

QString TrialRun::start(const std::string& bytes, const std::string& name, long long firstBandRecord) {
    // A trial still on show from before gives way to the new one.
    running_ = false;
    if (Form3* open = SingleWindow<Form3>::IfOpen()) open->close();
    if (Form4* open = SingleWindow<Form4>::IfOpen()) open->close();

    firstBandRecord_ = firstBandRecord;
    try {
        RunWindows::instance().startUnsaved(bytes, name);
    } catch (const Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    running_ = true;
    if (Form3* question = SingleWindow<Form3>::IfOpen()) placeOnScreen(question);
    return {};
}

void TrialRun::placeOnScreen(QWidget* window) const {
    QScreen* screen = editor_ ? editor_->screen() : window->screen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    // The position of a window is that of its frame.
    QRect framed = window->frameGeometry();
    if (editor_) framed.moveCenter(editor_->frameGeometry().center());
    window->move(Inside(framed, room));
    // The window system may frame the window only after it shows: once it has, the frame must fit too.
    QTimer::singleShot(kFramingMs, window, [window, room] {
        const QRect frame = window->frameGeometry();
        if (!room.contains(frame)) window->move(Inside(frame, room));
    });
}

}  // namespace quorvel::editor
