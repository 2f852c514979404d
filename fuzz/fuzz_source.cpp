// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Any bytes as the source of `quorvel-tst build`. A source is either refused
// with a line inside it and a message, or it becomes a test file whose records
// read back exactly as the source describes them. The same bytes as a test
// file for `quorvel-tst source`: when every record reads whole, the source
// written builds to the same records, and to the same bytes when the records
// are padded with zeros.

#include "authoring/decompiler.h"
#include "authoring/source_format.h"
#include "engine/record_format.h"
#include "engine/run.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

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
    Check(header.Count == source.questionCount.value_or(static_cast<std::int16_t>(source.questions.size())),
          "the header counts the questions");
    Check(!source.questions.empty() || source.questionCount, "a built test has a question or says it has none");

    for (std::size_t k = 0; k < source.questions.size(); ++k) {
        const SourceQuestion& question = source.questions[k];
        const TestRecord record = RecordAt(bytes, k + 2);
        Check(!question.answers.empty() && question.answers.size() <= 4, "a question has 1 to 4 answers");
        Check(record.MainText == question.text, "a question record holds its text");
        Check(record.Count == question.count.value_or(static_cast<std::int16_t>(question.answers.size())),
              "a question counts its answers unless told otherwise");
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
        Check(record.Points1 == result.low, "a band starts at its lowest score");
        if (result.limit) {
            Check(record.Points2 == *result.limit, "a raw band keeps its limit");
        } else {
            Check(result.low <= result.high, "a band runs upwards");
            Check(record.Points2 == result.high + 1, "a band is stored low, high + 1");
            Check(BandHolds(record, result.low) && BandHolds(record, result.high), "a band holds both its ends");
        }
        if (result.pieces) {
            Check(std::array{record.Answer1, record.Answer2, record.Answer3, record.Answer4} == *result.pieces,
                  "the pieces of a result are kept as written");
        } else {
            // Cut at its first three blanks, a text with fewer comes back with the missing ones at its end.
            const auto blanks = std::min<std::ptrdiff_t>(3, std::count(result.text.begin(), result.text.end(), ' '));
            Check(ResultText(record) == result.text + std::string(3 - blanks, ' '), "the result pieces join back");
        }
    }
}

// The bytes as a test file, written as a source and built again.
void CheckSourceOfFile(std::string_view file) {
    std::vector<TestRecord> records;
    bool zeroPadded = file.size() % kRecordSize == 0;
    for (long long n = 1; n <= fuzz::RecordCountOf(file); ++n) {
        const std::string_view bytes = *fuzz::RecordBytesAt(file, n);
        auto record = DecodeTestRecord(bytes);
        if (!record) return;  // damaged: the tool stops at it
        const auto encoded = EncodeTestRecord(*record);
        Check(encoded.has_value(), "a record read whole can be written again");
        zeroPadded = zeroPadded && *encoded == bytes;
        records.push_back(std::move(record).value());
    }
    const auto source = DecompiledSource(records);
    if (!source) {
        Check(records.empty() || records.size() > 32767, "only an empty file or one of too many records has no source");
        return;
    }
    const auto parsed = ParseTestSource(*source);
    Check(parsed.has_value(), "the source of a test file builds");
    Check(TestSourceRecords(*parsed) == records, "the source of a test file builds to its records");
    if (zeroPadded) Check(TestFileBytes(*parsed) == file, "the source of a test file builds to its bytes");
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
    CheckSourceOfFile(text);
    return 0;
}
