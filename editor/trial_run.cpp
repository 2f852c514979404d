// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/trial_run.h"

#include "engine/run.h"
#include "program/module1.h"
#include "shared/failure.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/run_windows.h"
#include "windows/single_window.h"

#include <utility>

namespace quorvel::editor {

using quorvel::ui::SingleWindow;

QString TrialRun::start(const std::string& bytes, const std::string& name, std::vector<TestRecord> bands) {
    // A trial still on show from before gives way to the new one.
    if (Form3* open = SingleWindow<Form3>::IfOpen()) {
        QObject::disconnect(open, nullptr, this, nullptr);
        open->close();
    }
    if (Form4* open = SingleWindow<Form4>::IfOpen()) open->close();

    bands_ = std::move(bands);
    TestState& state = Модуль1::TestState;
    state.TestPath = name;
    try {
        StartTest(state, TheRunWindows(), bytes);
    } catch (const Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    connect(&SingleWindow<Form3>::Get(), &QObject::destroyed, this, &TrialRun::questionWindowGone);
    return {};
}

int TrialRun::ShownBand(const std::vector<TestRecord>& bands, int score) {
    int shown = -1;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (BandHolds(bands[i], static_cast<std::int16_t>(score))) shown = static_cast<int>(i);
    }
    return shown;
}

void TrialRun::questionWindowGone() {
    const TestState& state = Модуль1::TestState;
    if (SingleWindow<Form4>::IfOpen() && state.QuestionNo > state.QuestionCount) {
        emit finished(state.Score, ShownBand(bands_, state.Score));
    } else {
        emit abandoned();
    }
}

}  // namespace quorvel::editor
