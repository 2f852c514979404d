// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/run_controller.h"

#include <utility>

namespace quorvel {

std::string RunController::ChooseFile(const std::string& path) { return ChooseTestFile(state_, path); }

void RunController::Start() {
    // Cleared before StartTest, so a start that throws also leaves Finished() false.
    finished_ = false;
    StartTest(state_, front_);
}

void RunController::StartUnsaved(std::string bytes, const std::string& name) {
    finished_ = false;
    // The name replaces the chosen path, so HasChosenFile then answers for it.
    state_.TestPath = name;
    StartTest(state_, front_, std::move(bytes));
}

RunStep RunController::Next(const AnswerSelection& selected) {
    const RunStep step = AdvanceTest(state_, front_, selected);
    // Not reached when AdvanceTest throws, so finished_ then keeps its earlier value.
    finished_ = step == RunStep::Finished;
    return step;
}

}  // namespace quorvel
