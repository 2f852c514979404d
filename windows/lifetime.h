// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// How the program's event handlers run and how the program ends: a failure in
// any handler is shown in an error box and ends the program at once.

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QPushButton;

namespace quorvel::ui {

// Runs an event handler. A failure is shown in an error box (on standard
// error once StopAskingTheUser has run) and ends the program, without saving
// the settings; while that box is up, and once the program ends, no handler runs.
void Guarded(const std::function<void()>& handler);

// Runs `handler` through Guarded whenever `sender` emits `signal`; the handler
// takes the signal's arguments, or none.
template <typename Sender, typename Owner, typename... Args, typename Handler>
QMetaObject::Connection OnSignal(Sender* sender, void (Owner::*signal)(Args...), Handler handler) {
    // The lambda names the signal's arguments, as Qt 5 wants to match a functor.
    return QObject::connect(sender, signal, sender, [handler = std::move(handler)](Args... args) {
        Guarded([&] {
            if constexpr (std::is_invocable_v<const Handler&, Args...>) {
                handler(args...);
            } else {
                ((void)args, ...);
                handler();
            }
        });
    });
}

// Runs `handler` through Guarded whenever the button is clicked.
void OnClick(QPushButton* button, std::function<void()> handler);

// Shows a modal error box: error icon, one OK button; none once the program ends.
void ShowErrorBox(const QString& title, const QString& text);
// The error box itself, as ShowErrorBox shows it unless told otherwise.
void ShowModalErrorBox(const QString& title, const QString& text);
// Replaces how error boxes are shown (tests record them); returns the previous way.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& text)>;
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

// From now on nobody answers a box, as when the session ends: every box up
// closes, as if answered, and none opens again; a failure is then told on
// standard error, and still ends the program with status 1.
void StopAskingTheUser();

// Ends the program at once: every window closes without running its own
// handlers, and the event loop ends with `status` once the handlers running
// have returned.
void EndProgram(int status);
// Whether EndProgram has run, and with what status; main() asks before the loop starts.
bool ProgramEnding();
int EndingStatus();
// Whether a failure's error box is showing: the program ends once it is closed.
bool ShowingFailure();
// Forgets an ending, for tests that end the program more than once.
void ResetProgramEnding();

}  // namespace quorvel::ui
