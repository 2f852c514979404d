// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// Requests from outside to end the program: SIGTERM (a logout, kill), SIGHUP,
// SIGINT, and the session manager's end of the session. Each closes the main
// window as its close box does, so the setting is saved once and the program
// ends with status 0. Nobody is there to answer a box then: the boxes up close
// and no other opens (StopAskingTheUser). A request while a failure's box is up
// ends the program with the failure's status 1, without saving; a save that
// fails ends it with status 1 and the reason on standard error.

class QWidget;

namespace quorvel::ui {

// Catches the signals from now on; what arrives before CloseOnEndRequests
// waits for it. Call it once, early; later calls change nothing. Does nothing
// on Windows, which sends these programs no such signals.
void CatchEndSignals();

// From the next turn of the event loop, the first request closes
// `mainWindow`; later ones, and any once the program is ending, are ignored.
void CloseOnEndRequests(QWidget& mainWindow);

}  // namespace quorvel::ui
