// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// Ends a start-up probe once its window has been painted for the first time,
// and reports the peak memory of the process on standard output. Started with
// QUORVEL_LAUNCHED_NS, the time the caller launched it (nanoseconds of the
// system clock), it first reports the microseconds from then to the end of
// that first paint, so that what the program does when it ends is not counted.
// The peak memory up to that paint is kept too (PrintPeakMemoryAtPaint), and
// with QUORVEL_SMAPS=FILE the process's mappings at that moment, to see which
// of its pages differ from another process's.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

class QuitAfterFirstPaint : public QObject {
public:
    // With `loop`, that loop ends instead of the application, whose quit would
    // close the windows, for a probe that goes on with the window as it is shown.
    explicit QuitAfterFirstPaint(QEventLoop* loop = nullptr) : loop_(loop) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [this] {
                paintedAt_ = std::chrono::system_clock::now();
                peakKibAtPaint_ = PeakMemoryNow();
                KeepMappings();
                if (loop_)
                    loop_->quit();
                else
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

    // The peak resident memory up to the end of the first paint, in KiB, or -1.
    long PeakKibAtPaint() const { return peakKibAtPaint_; }

private:
    QEventLoop* loop_;
    // VmHWM of the process so far; -1 where the system has no /proc.
    static long PeakMemoryNow() {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        if (!status) return -1;
        long kib = -1;
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
        }
        std::fclose(status);
        return kib;
    }

    static void KeepMappings() {
        const char* copy = std::getenv("QUORVEL_SMAPS");
        if (!copy) return;
        std::FILE* in = std::fopen("/proc/self/smaps", "r");
        if (!in) return;
        if (std::FILE* out = std::fopen(copy, "w")) {
            char block[4096];
            for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) std::fwrite(block, 1, n, out);
            std::fclose(out);
        }
        std::fclose(in);
    }

    bool painted_ = false;
    long peakKibAtPaint_ = -1;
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

// The peak memory up to the end of the first paint: what the program does
// when it ends (closing its windows, saving its setting) is not counted. The
// peak of the whole process where that is not known.
inline void PrintPeakMemoryAtPaint(const QuitAfterFirstPaint& quit) {
    if (const long kib = quit.PeakKibAtPaint(); kib >= 0) {
        std::printf("%ld\n", kib);
        return;
    }
    PrintPeakMemory();
}
