// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/document_edit.h"
#include "editor/question_fit.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::editor {

struct DocumentFinding {
    Part part;         // what a double-click selects
    std::string text;  // one line, in Russian, in the words of the editor's form

    friend bool operator==(const DocumentFinding&, const DocumentFinding&) = default;
};

// The findings of a check in their order: texts that cannot be written and
// empty texts, in the order of the parts; then the checker's findings; then
// what does not fit the question window. The checker's are one list shared by
// every check until a number or the order of the records changes, so that a
// check after typing copies none of them.
class FindingList {
public:
    std::size_t size() const { return texts_.size() + Shared().size() + fit_.size(); }
    bool empty() const { return size() == 0; }
    const DocumentFinding& operator[](std::size_t i) const;

    friend bool operator==(const FindingList& a, const FindingList& b);

private:
    friend class DocumentChecker;
    const std::vector<DocumentFinding>& Shared() const;

    std::vector<DocumentFinding> texts_;
    std::shared_ptr<const std::vector<DocumentFinding>> checker_;
    std::vector<DocumentFinding> fit_;
};

// What the checks pane shows about the test as it is now.
struct DocumentChecks {
    std::vector<std::string> summary;  // the lowest and highest score, when a run can end
    std::optional<int> lowest;
    std::optional<int> highest;
    FindingList findings;
    std::string trialRefusal;  // why a trial run would fail, empty when it can run

    friend bool operator==(const DocumentChecks&, const DocumentChecks&) = default;
};

using FitMeasure = std::function<std::vector<FitShortfall>(const TestRecord& question)>;

// Checks the test as the checker checks a test file, on the numbers of the
// records in memory, and measures each question in the question window.
// What costs per record (encoding its texts, measuring a question) is kept for
// each record and done again only for those a change touched, as told; the
// checker's findings, which come from the numbers of every record, are kept
// until a change touches a number or the order of the records.
class DocumentChecker {
public:
    explicit DocumentChecker(FitMeasure fit = {});

    // The document changed so.
    void Spliced(const DocumentSplice& change);
    // Another document: nothing is known of it but, when `textsFit`, that
    // every text can be written, as for a test just read from its file.
    void Reset(bool textsFit = false);

    DocumentChecks Check(const TestDocument& document);

private:
    struct Notes {
        std::optional<bool> encodes;
        std::optional<std::vector<FitShortfall>> fit;
    };
    Notes& NotesOf(const TestDocument& document, const Part& part);
    // The checker's findings in the editor's words, the summary, and why a trial would fail.
    struct Numbers {
        std::vector<std::string> summary;
        std::optional<int> lowest;
        std::optional<int> highest;
        std::shared_ptr<const std::vector<DocumentFinding>> findings;
        std::string trialRefusal;
    };
    const Numbers& NumbersOf(const TestDocument& document);

    FitMeasure fit_;
    bool textsFit_ = false;
    Notes header_;
    std::vector<Notes> questions_;
    std::vector<Notes> bands_;
    std::optional<Numbers> numbers_;
};

// The checks of a document at once, with nothing kept.
DocumentChecks CheckDocument(const TestDocument& document, const FitMeasure& fit);

}  // namespace quorvel::editor
