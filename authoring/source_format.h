// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"
#include "shared/expected.h"
#include "shared/int16.h"

#include <array>
#include <cstdint>
#include <optional>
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
//
// What a test file can hold beyond that has exact forms, which `quorvel-tst
// source` writes where it must (docs/authoring.md describes them): a text in
// quotes after "=" instead of ":" (`Вопрос = "  text\r\n"`, `Ответ (2) = ""`),
// a raw band `Результат [low, limit): …`, the four pieces of a result
// (`Результат 0..4 = "a b" "" "c" "d"`), the Count of a question
// (`Ответов показать: 3`) and of the header (`Число вопросов: 0`), and the
// fields a header or a result does not use (`Поле Points3: 5`).

inline constexpr std::string_view kTitleWord = "Тест";
inline constexpr std::string_view kQuestionWord = "Вопрос";
inline constexpr std::string_view kAnswerWord = "Ответ";
inline constexpr std::string_view kResultWord = "Результат";
inline constexpr std::string_view kQuestionCountWords = "Число вопросов";
inline constexpr std::string_view kShownAnswersWords = "Ответов показать";
inline constexpr std::string_view kFieldWord = "Поле";

struct SourceAnswer {
    std::int16_t points = 0;
    std::string text;

    friend bool operator==(const SourceAnswer&, const SourceAnswer&) = default;
};

struct SourceQuestion {
    int line = 0;  // of its "Вопрос:" line
    std::string text;
    std::vector<SourceAnswer> answers;                 // 1 to 4
    std::optional<std::int16_t> count = std::nullopt;  // "Ответов показать:"; else the number of answers

    friend bool operator==(const SourceQuestion&, const SourceQuestion&) = default;
};

// A result band: the scores from `low` to `high`, both included.
struct SourceResult {
    int line = 0;
    std::int16_t low = 0;
    std::int16_t high = 0;
    std::string text;
    // The raw band [low, limit): Points2 as written; `high` does not count then.
    std::optional<std::int16_t> limit = std::nullopt;
    // The four pieces as written, which the record holds instead of `text` cut at its blanks.
    std::optional<std::array<std::string, 4>> pieces = std::nullopt;
    // MainText, Count, Points3 and Points4, which a result does not use otherwise.
    TestRecord unused = {};

    friend bool operator==(const SourceResult&, const SourceResult&) = default;
};

struct TestSource {
    std::string title;
    std::vector<SourceQuestion> questions;
    std::vector<SourceResult> results;
    std::optional<std::int16_t> questionCount = std::nullopt;  // "Число вопросов:"; else the number of questions
    // Answer1..Answer4 and Points1..Points4 of the header, which the program does not use.
    TestRecord unused = {};

    friend bool operator==(const TestSource&, const TestSource&) = default;
};

// Record numbers are 16-bit, so a test file holds at most this many records,
// its header included: a run fails on a record after them.
inline constexpr std::size_t kMostTestRecords = kInt16Max;

// Whether a test file can hold `records` records, its header included.
constexpr bool RecordsFit(unsigned long long records) { return records <= kMostTestRecords; }

// The records of the test file that the source makes: the header, a question each and a result each.
std::size_t RecordCount(const TestSource& source);

// Why a source cannot be built: the line (from 1) and what is wrong there, in
// Russian, without the file's name.
struct SourceError {
    int line = 0;
    std::string message;
};

// At most this many errors of a source are shown, then a line saying how many were left out.
inline constexpr std::size_t kShownSourceErrors = 20;

// The mistakes of a source: the first kShownSourceErrors of them, which are
// shown, and the count of the rest, which are not kept, so that a long file of
// bad lines takes no more memory than a short one.
class SourceErrors {
public:
    // After all the errors so far.
    void Add(SourceError error);
    // After those on its line or above, before those below it: errors added
    // this way alone come in the order of their lines, as a stable sort gives.
    void AddByLine(SourceError error);
    // Before all the errors so far.
    void AddFirst(SourceError error);

    // The errors kept, which are the first ones.
    std::size_t size() const { return shown_.size(); }
    bool empty() const { return shown_.empty(); }
    const SourceError& front() const { return shown_.front(); }
    const SourceError& operator[](std::size_t k) const { return shown_[k]; }
    std::vector<SourceError>::const_iterator begin() const { return shown_.begin(); }
    std::vector<SourceError>::const_iterator end() const { return shown_.end(); }
    // The errors after them, counted and not kept.
    std::size_t unshown() const { return unshown_; }

private:
    void Insert(std::size_t at, SourceError error);

    std::vector<SourceError> shown_;
    std::size_t unshown_ = 0;
};

// Reads a source from memory. Gives its errors when the source is not a test
// that the file format can hold: every text must have a Windows-1251 form, the
// texts of one record must fit in it, every number in 16 bits.
Expected<TestSource, SourceErrors> ParseTestSource(std::string_view text);

// A source read as a draft: one whose only faults are what the test file
// cannot hold (a character Windows-1251 lacks, the texts of a record too long)
// is read all the same, those faults beside it, so that it can be mended; any
// other fault fails it as ParseTestSource does.
struct SourceDraft {
    TestSource source;
    SourceErrors limits;
};
Expected<SourceDraft, SourceErrors> ParseTestSourceDraft(std::string_view text);

// A source of results alone: comments, "Результат" lines and their "Поле" lines.
Expected<std::vector<SourceResult>, SourceErrors> ParseResultsSource(std::string_view text);

// "name:12: message", which editors and terminals link to the line.
std::string SourceErrorText(const std::string& sourceName, const SourceError& error);

// One such line an error kept, then a line saying how many were left out.
std::string SourceErrorsText(const std::string& sourceName, const SourceErrors& errors);

// The four pieces of a result record that hold a result text: the text is cut
// at its first three blanks, so the pieces joined by blanks (ResultText) give
// it back. A text with fewer blanks leaves the last pieces empty.
std::array<std::string, 4> SplitResultText(std::string_view text);

// The record of a question: its answers in positions 1 up.
TestRecord QuestionRecord(const SourceQuestion& question);

// Why the record cannot be written, in Russian, `what` naming it ("вопрос со
// всеми ответами"): a character without a Windows-1251 form, or texts too long.
std::optional<std::string> RecordProblem(const TestRecord& record, const std::string& what);

// Whether the first bytes of a file of `size` bytes look like the source text of
// a test rather than a test file: UTF-8 text that starts with "Тест:" or "#",
// or any such text in a file that is not a whole number of records.
bool LooksLikeTestSource(std::string_view head, long long size);

// The records of the test file: the header, the questions, the results (UTF-8 texts).
std::vector<TestRecord> TestSourceRecords(const TestSource& source);

// The whole test file, 800 bytes a record.
std::string TestFileBytes(const TestSource& source);

}  // namespace quorvel
