// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/trial_run.h"

#include "shared/failure.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <optional>
#include <utility>

namespace quorvel::editor {

using quorvel::ui::RunWindows;
using quorvel::ui::SingleWindow;

TrialRun::TrialRun(QObject* parent) : QObject(parent) {
    RunWindows& windows = RunWindows::instance();
    connect(&windows, &RunWindows::finished, this, [this, &windows] {
        if (!std::exchange(running_, false)) return;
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
    return {};
}

}  // namespace quorvel::editor
