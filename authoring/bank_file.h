// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "authoring/question_bank.h"
#include "shared/expected.h"

#include <optional>
#include <string>

namespace quorvel {

struct ImportOptions {
    std::optional<BankFormat> format;        // else told by the file's extension or content
    std::optional<std::string> resultsPath;  // a source of "Результат" lines; else bands that tell the score
    std::optional<std::string> title;        // else the bank's file name without its extension
    bool strict = false;                     // a question that cannot be imported fails the whole import
};

// A bank made into a test, and what of it the test does not hold.
struct BankImport {
    TestSource source;    // the questions that could be imported; none when none could
    BankReading reading;  // its `skipped` has also the questions the test file cannot hold
};

// The test of the question bank at `bankPath`, taking every question it can;
// or, in Russian, why there is none: the bank or the results file cannot be
// read, is not text or has no known format, the results have errors. The
// title is not checked (TitleProblem).
Expected<BankImport> ImportBank(const std::string& bankPath, const ImportOptions& options);

// What an import tells on standard error: a line "FILE:LINE: reason" for each
// question skipped, one for each question changed, then the summary.
std::string ImportReportText(const std::string& bankPath, const BankImport& imported);

// Builds the test file `outPath` from the question bank at `bankPath` and
// gives the report of what it took. Nothing is written, and the error says
// why, when no question could be imported, when one could not under
// `strict`, or when the title cannot be the test's; the file is replaced whole
// or not at all, and it is refused when it is the bank or the results file.
Expected<BankImport> ImportTestFile(const std::string& bankPath, const std::string& outPath,
                                    const ImportOptions& options);

}  // namespace quorvel
