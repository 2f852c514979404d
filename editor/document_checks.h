// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/question_fit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::editor {

struct DocumentFinding {
    Part part;         // what a double-click selects
    std::string text;  // one line, in Russian
};

// What the checks pane shows about the test as it is now.
struct DocumentChecks {
    std::vector<std::string> summary;  // the lowest and highest score, when a run can end
    std::optional<int> lowest;
    std::optional<int> highest;
    std::vector<DocumentFinding> findings;  // texts that cannot be written, the checker's findings, what does not fit
    std::string trialRefusal;               // why a trial run would fail, empty when it can run
};

using FitMeasure = std::function<std::vector<FitShortfall>(const TestRecord& question)>;

// Runs the checker on the records in memory, as it runs on a test file, and
// measures each question in the question window.
DocumentChecks CheckDocument(const TestDocument& document, const FitMeasure& fit);

}  // namespace quorvel::editor
