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

// What a test has no place for, left out of the questions imported.
struct BankDropped {
    int feedback = 0;    // feedback after "#" and general feedback after "####"
    int categories = 0;  // "$CATEGORY:" lines
    int formats = 0;     // "[html]", "[plain]", "[moodle]", "[markdown]"
    int names = 0;       // "::name::"

    friend bool operator==(const BankDropped&, const BankDropped&) = default;
};

// A bank as read: what can be imported, and at their lines what cannot.
struct BankReading {
    std::vector<BankQuestion> questions;
    SourceErrors skipped;     // a question that cannot be imported, with the reason
    SourceErrors notes;       // a question imported otherwise than it was meant: several right answers as one
    std::size_t changed = 0;  // the questions of `notes`, counted all
    BankDropped dropped;      // of the questions imported, and the categories of the whole bank
};

// The number of errors, those kept and those counted.
inline std::size_t ErrorCount(const SourceErrors& errors) { return errors.size() + errors.unshown(); }

// The UTF-8 text of a bank's bytes: UTF-8, with or without its byte-order
// mark, or UTF-16 with one. Refuses, with the lines, what is not text: bytes
// that are not UTF-8, NUL bytes.
Expected<std::string, SourceErrors> BankText(std::string_view bytes);

// Whether UTF-8 text reads as a question bank rather than the source of a
// test: it has a known format and no line of a source ("Тест:", "Вопрос:",
// a first line that is a "#" comment).
bool LooksLikeBank(std::string_view text);

// Reads a bank (UTF-8, or UTF-16 with its byte-order mark) as Moodle reads it.
// Refuses the whole bank, with the lines, when it is not text: bytes that are
// not UTF-8, NUL bytes.
Expected<BankReading, SourceErrors> ReadBank(std::string_view text, BankFormat format);

// The step of the points: the smallest whole number from 1 to 100 that makes
// every weight of the bank, times it and divided by 100, whole (to within a
// thousandth, so that 33.33333 is a third); 100 when none does.
int PointStep(const std::vector<BankQuestion>& questions);

// Why `title` cannot be a test's title (a character without a Windows-1251
// form, too long for the header record), in Russian; nothing when it can.
std::optional<std::string> TitleProblem(const std::string& title);

// The test of the questions: an answer of weight W gives round(W * step / 100)
// points. Its results are `results` when given, else bands that tell the score.
// A question that the test file cannot hold (a character, its length, the sum
// of points, the number of records) is left out and added to `skipped`. The
// title must have no TitleProblem.
TestSource BankTestSource(const std::string& title, const std::vector<BankQuestion>& questions,
                          const std::optional<std::vector<SourceResult>>& results, SourceErrors& skipped);

// The one line that sums up an import, in Russian: the questions imported
// (`imported`) and skipped, those changed and what was left out.
std::string ImportSummary(const BankReading& reading, std::size_t imported);

}  // namespace quorvel
