// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Any bytes as the source of `quorvel-tst build`. A source is either refused
// with a line inside it and a message, or it becomes a test file whose records
// read back exactly as the source describes them.

#include "fuzz/fuzz_support.h"
#include "engine/record_format.h"
#include "engine/run.h"
#include "authoring/source_format.h"

#include <algorithm>
#include <string>
#include <variant>

using namespace quorvel;
using fuzz::Check;

namespace {

// Lines end in LF, CR LF or a lone CR.
long LineCount(std::string_view text) {
    long lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

void CheckRefusal(std::string_view text, const SourceErrors& errors) {
    Check(!errors.empty(), "a refusal gives its reasons");
    const long lines = LineCount(text);
    for (const SourceError& error : errors) {
        Check(error.line >= 1 && error.line <= lines, "a refusal names a line of the source");
        Check(!error.message.empty(), "a refusal says what is wrong");
        Check(SourceErrorText("x.txt", error).starts_with("x.txt:" + std::to_string(error.line) + ": "),
              "a refusal names the file and the line");
    }
}

// The record at `n` (from 1) of a built file, which must read whole.
TestRecord RecordAt(const std::string& bytes, std::size_t n) {
    auto decoded = DecodeTestRecord(std::string_view(bytes).substr((n - 1) * kRecordSize, kRecordSize));
    Check(decoded.has_value(), "every built record reads whole");
    return std::move(decoded).value();
}

void CheckBuiltFile(const TestSource& source) {
    const std::string bytes = TestFileBytes(source);
    const std::size_t records = 1 + source.questions.size() + source.results.size();
    Check(bytes.size() == records * kRecordSize, "a test file is 800 bytes a record");

    const TestRecord header = RecordAt(bytes, 1);
    Check(header.MainText == source.title, "the header holds the title");
    Check(header.Count == static_cast<int>(source.questions.size()), "the header counts the questions");
    Check(!source.questions.empty(), "a built test has a question");

    for (std::size_t k = 0; k < source.questions.size(); ++k) {
        const SourceQuestion& question = source.questions[k];
        const TestRecord record = RecordAt(bytes, k + 2);
        Check(!question.answers.empty() && question.answers.size() <= 4, "a question has 1 to 4 answers");
        Check(record.MainText == question.text, "a question record holds its text");
        for (std::size_t a = 0; a < 4; ++a) {
            const int position = static_cast<int>(a) + 1;
            const bool given = a < question.answers.size();
            Check(AnswerAt(record, position) == (given ? question.answers[a].text : ""), "answers keep their order");
            Check(PointsAt(record, position) == (given ? question.answers[a].points : 0), "answers keep their points");
        }
    }
    for (std::size_t r = 0; r < source.results.size(); ++r) {
        const SourceResult& result = source.results[r];
        const TestRecord record = RecordAt(bytes, 2 + source.questions.size() + r);
        Check(result.low <= result.high, "a band runs upwards");
        Check(record.Points1 == result.low && record.Points2 == result.high + 1, "a band is stored low, high + 1");
        Check(BandHolds(record, result.low) && BandHolds(record, result.high), "a band holds both its ends");
        // Cut at its first three blanks, a text with fewer comes back with the missing ones at its end.
        const auto blanks = std::min<std::ptrdiff_t>(3, std::count(result.text.begin(), result.text.end(), ' '));
        Check(ResultText(record) == result.text + std::string(3 - blanks, ' '), "the result pieces join back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = ParseTestSource(text);
    if (parsed) {
        CheckBuiltFile(*parsed);
    } else {
        CheckRefusal(text, parsed.error());
    }
    return 0;
}
