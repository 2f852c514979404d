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
};

// Builds the test file `outPath` from the question bank at `bankPath`. The file
// is replaced whole or, on any error, left as it was; the errors name the file
// and the line of each question that cannot be imported. The file is refused
// when it is the bank or the results file itself.
Expected<void> ImportTestFile(const std::string& bankPath, const std::string& outPath, const ImportOptions& options);

}  // namespace quorvel
