// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "authoring/source_format.h"
#include "shared/expected.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Question banks that teachers keep for other programs, in the Moodle GIFT
// format and the Aiken format, read as multiple-choice questions and made into
// the source of a test.

struct BankAnswer {
    double weight = 0;  // in percent of the question: 100 for a right answer, 0 for a wrong one
    std::string text;

    friend bool operator==(const BankAnswer&, const BankAnswer&) = default;
};

struct BankQuestion {
    int line = 0;  // where the question starts
    std::string text;
    std::vector<BankAnswer> answers;  // 2 to 4

    friend bool operator==(const BankQuestion&, const BankQuestion&) = default;
};

enum class BankFormat { Gift, Aiken };

// "gift" or "aiken"; nothing for another name.
std::optional<BankFormat> BankFormatNamed(std::string_view name);

// The format of a bank by its extension (".gift") or, failing that, by its
// content: an "ANSWER:" line makes it Aiken, braces GIFT.
std::optional<BankFormat> BankFormatOf(std::string_view text, std::string_view extension);

// The multiple-choice questions of a bank, or every question that cannot be
// imported, with its line.
Expected<std::vector<BankQuestion>, SourceErrors> ReadBank(std::string_view text, BankFormat format);

// The step of the points: the smallest whole number from 1 to 100 that makes
// every weight of the bank, times it and divided by 100, whole (to within a
// thousandth, so that 33.33333 is a third); 100 when none does.
int PointStep(const std::vector<BankQuestion>& questions);

// The test of the questions: an answer of weight W gives round(W * step / 100)
// points. Its results are `results` when given, else bands that tell the score.
// Gives the errors of questions that the test file cannot hold.
Expected<TestSource, SourceErrors> BankTestSource(const std::string& title, const std::vector<BankQuestion>& questions,
                                                  const std::optional<std::vector<SourceResult>>& results);

}  // namespace quorvel
