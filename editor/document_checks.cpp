// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/document_checks.h"

#include "authoring/checker.h"
#include "engine/byte_source.h"
#include "engine/record_file.h"

namespace quorvel::editor {

DocumentChecks CheckDocument(const TestDocument& document, const FitMeasure& fit) {
    DocumentChecks checks;
    for (TextProblem& problem : document.TextProblems()) {
        checks.findings.push_back({problem.part, std::move(problem.message)});
    }
    if (!checks.findings.empty()) {
        checks.trialRefusal = checks.findings.front().text;
    } else {
        const std::string bytes = *document.FileBytes();
        const MemorySource source(bytes);
        const CheckReport report = CheckTestFile(TestFile(source, "тест"));
        checks.summary = CheckReportLines(CheckReport{report.lowest, report.highest, {}});
        checks.lowest = report.lowest;
        checks.highest = report.highest;
        for (const Finding& finding : report.findings) {
            checks.findings.push_back({document.PartOfRecord(finding.record), finding.text});
            // The run ends such a test with an error, which would end the editor too.
            if ((finding.kind == FindingKind::ScoreOverflow || finding.kind == FindingKind::RecordNumberOverflow ||
                 finding.kind == FindingKind::EmptyFile) &&
                checks.trialRefusal.empty()) {
                checks.trialRefusal = finding.text;
            }
        }
    }
    if (fit) {
        for (std::size_t i = 0; i < document.questions.size(); ++i) {
            const Part part{PartKind::Question, static_cast<int>(i)};
            for (const FitShortfall& shortfall : fit(document.questions[i].fields)) {
                checks.findings.push_back({part, FitMessage(PartName(part), shortfall)});
            }
        }
    }
    return checks;
}

}  // namespace quorvel::editor
