// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/end_requests.h"

#include "windows/lifetime.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

#ifndef _WIN32
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quorvel::ui {

namespace {

QPointer<QWidget> target;
bool requested = false;
// What listens on the application; made again for another application.
QPointer<QObject> listener;

void EndRequested() {
    // A logout waits for no box: those up close. A failure's box then ends
    // the program with the failure's status, and the close box would only
    // save a second time.
    const bool close = !requested && !ProgramEnding() && !ShowingFailure() && target;
    StopAskingTheUser();
    if (!close) return;
    requested = true;
    target->close();
}

#ifndef _WIN32
// The signal handler writes one byte into the pair; the event loop reads it.
int signalPair[2] = {-1, -1};

extern "C" void OnEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pair already holds a request, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalPair[1], &byte, 1);
    errno = saved;
}

void ListenToSignals(QObject* parent) {
    if (signalPair[0] < 0) return;
    auto* notifier = new QSocketNotifier(signalPair[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[64];
        while (::read(signalPair[0], bytes, sizeof bytes) > 0) {
        }
        EndRequested();
    });
}
#endif

}  // namespace

void CatchEndSignals() {
#ifndef _WIN32
    if (signalPair[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPair) != 0) {
        signalPair[0] = signalPair[1] = -1;
        return;  // the signals then end the program as they always have
    }
    for (const int end : signalPair) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
#endif
}

void CloseOnEndRequests(QWidget& mainWindow) {
    target = &mainWindow;
    requested = false;
    if (listener) return;
    listener = new QObject(QCoreApplication::instance());
#ifndef _WIN32
    ListenToSignals(listener);
#endif
#ifndef QT_NO_SESSIONMANAGER
    // The data is committed by the close itself: the setting is saved and the
    // program ends, before the session manager goes on.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, listener, [](QSessionManager&) { EndRequested(); });
#endif
}

}  // namespace quorvel::ui
