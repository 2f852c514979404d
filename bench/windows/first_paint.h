// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// Ends a start-up probe once its window has been painted for the first time,
// and reports the peak memory of the process on standard output. Started with
// QUORVEL_LAUNCHED_NS, the time the caller launched it (nanoseconds of the
// system clock), it first reports the microseconds from then to the end of
// that first paint, so that what the program does when it ends is not counted.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [this] {
                paintedAt_ = std::chrono::system_clock::now();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

    // Microseconds from the launch to the end of the first paint, or -1.
    long long microsecondsFromLaunch() const {
        const char* launched = std::getenv("QUORVEL_LAUNCHED_NS");
        if (!launched || !painted_) return -1;
        const auto since = paintedAt_.time_since_epoch();
        const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
        return (now - std::atoll(launched)) / 1000;
    }

private:
    bool painted_ = false;
    std::chrono::system_clock::time_point paintedAt_;
};

// The launch-to-paint time where it is known, then the peak memory.
inline void PrintStartUp(const QuitAfterFirstPaint& quit) {
    if (const long long microseconds = quit.microsecondsFromLaunch(); microseconds >= 0) {
        std::printf("%lld ", microseconds);
    }
}

inline void PrintPeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);  // KiB
}
