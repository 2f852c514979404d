// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"
#include "shared/expected.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The source of a test: plain UTF-8 text that a person writes by hand and
// `quorvel-tst build` turns into a test file. One line holds one thing:
//
//   # a comment (so is a blank line)
//   Тест: the title
//   Вопрос: the text of a question
//   (2) an answer of the question above, worth 2 points (1 to 4 answers)
//   Результат 0..4: the result text for a score from 0 to 4, both included
//
// Blanks and tabs around a line are ignored. Results are kept in their order,
// which decides between overlapping bands: the last one that holds the score wins.

struct SourceAnswer {
    std::int16_t points = 0;
    std::string text;

    friend bool operator==(const SourceAnswer&, const SourceAnswer&) = default;
};

struct SourceQuestion {
    int line = 0;  // of its "Вопрос:" line
    std::string text;
    std::vector<SourceAnswer> answers;  // 1 to 4

    friend bool operator==(const SourceQuestion&, const SourceQuestion&) = default;
};

// A result band: the scores from `low` to `high`, both included.
struct SourceResult {
    int line = 0;
    std::int16_t low = 0;
    std::int16_t high = 0;
    std::string text;

    friend bool operator==(const SourceResult&, const SourceResult&) = default;
};

struct TestSource {
    std::string title;
    std::vector<SourceQuestion> questions;
    std::vector<SourceResult> results;

    friend bool operator==(const TestSource&, const TestSource&) = default;
};

// Why a source cannot be built: the line (from 1) and what is wrong there, in
// Russian, without the file's name.
struct SourceError {
    int line = 0;
    std::string message;
};

// Reads a source from memory. Gives the first error when the source is not
// a test that the file format can hold: every text must have a Windows-1251
// form, the texts of one record must fit in it, every number in 16 bits.
Expected<TestSource, SourceError> ParseTestSource(std::string_view text);

// "«name», строка 12: message", for the person who wrote the source.
std::string SourceErrorText(const std::string& sourceName, const SourceError& error);

// The four pieces of a result record that hold a result text: the text is cut
// at its first three blanks, so the pieces joined by blanks (ResultText) give
// it back. A text with fewer blanks leaves the last pieces empty.
std::array<std::string, 4> SplitResultText(std::string_view text);

// The records of the test file: the header, the questions, the results (UTF-8 texts).
std::vector<TestRecord> TestSourceRecords(const TestSource& source);

// The whole test file, 800 bytes a record.
std::string TestFileBytes(const TestSource& source);

}  // namespace quorvel
