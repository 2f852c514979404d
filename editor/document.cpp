// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/document.h"

#include "authoring/checker.h"
#include "engine/byte_source.h"
#include "engine/record_file.h"
#include "engine/run.h"
#include "shared/int16.h"
#include "shared/quoted.h"

#include <algorithm>

namespace quorvel::editor {

namespace {

// Every character Windows-1251 holds takes one byte, so a text that can be
// written takes as many bytes as it has characters.
int CharacterCount(std::string_view utf8) {
    return static_cast<int>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string FieldName(const Part& part, const std::string& field) {
    switch (part.kind) {
        case PartKind::Question:
            if (field == "MainText") return "текст вопроса";
            return "ответ " + field.substr(field.size() - 1);
        case PartKind::Band: return "текст результата";
        default:
            if (field == "MainText") return "название теста";
            return "поле " + field + " заголовка";
    }
}

// What the record holds, for the message about a record too long.
std::string RecordWhat(const Part& part) {
    return part.kind == PartKind::Question ? "вопрос со всеми ответами"
           : part.kind == PartKind::Band   ? "результат"
                                           : "заголовок";
}

// The bytes of one record: those it was read from while its fields are as read.
Expected<std::string, RecordEncodingError> RecordBytes(const DocumentRecord& record, const TestRecord& fields) {
    if (!record.original.empty()) {
        const auto read = DecodeTestRecord(record.original);
        if (read && *read == fields) return record.original;
    }
    return EncodeTestRecord(fields);
}

}  // namespace

Part TestDocument::PartOfRecord(long long n) const {
    const auto questionCount = static_cast<long long>(questions.size());
    if (n == 1) return {PartKind::Title, 0};
    if (n >= 2 && n < 2 + questionCount) return {PartKind::Question, static_cast<int>(n - 2)};
    if (n >= 2 + questionCount && n < 2 + questionCount + static_cast<long long>(bands.size())) {
        return {PartKind::Band, static_cast<int>(n - 2 - questionCount)};
    }
    return {};
}

long long TestDocument::RecordOf(const Part& part) const {
    switch (part.kind) {
        case PartKind::Title: return 1;
        case PartKind::Question: return 2 + part.index;
        case PartKind::Band: return 2 + static_cast<long long>(questions.size()) + part.index;
        default: return 0;
    }
}

std::vector<TestRecord> TestDocument::Records() const {
    std::vector<TestRecord> records;
    records.reserve(1 + questions.size() + bands.size());
    records.push_back(header.fields);
    records.front().Count = static_cast<std::int16_t>(std::min<std::size_t>(questions.size(), kInt16Max));
    for (const auto& question : questions) records.push_back(question.fields);
    for (const auto& band : bands) records.push_back(band.fields);
    return records;
}

std::vector<TextProblem> TestDocument::TextProblems() const {
    std::vector<TextProblem> problems;
    const std::vector<TestRecord> records = Records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Part part = PartOfRecord(static_cast<long long>(i) + 1);
        const std::optional<std::string> problem = RecordProblem(records[i], RecordWhat(part));
        if (!problem) continue;
        std::string where = PartName(part);
        const auto encoded = EncodeTestRecord(records[i]);  // to name the text that holds the character
        if (!encoded && !encoded.error().field.empty()) where += ", " + FieldName(part, encoded.error().field);
        problems.push_back({part, where + ": " + *problem});
    }
    return problems;
}

Expected<std::string, TextProblem> TestDocument::FileBytes() const {
    const std::vector<TestRecord> records = Records();
    std::string bytes;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DocumentRecord& record = i == 0                  ? header
                                       : i <= questions.size() ? questions[i - 1]
                                                               : bands[i - 1 - questions.size()];
        const auto encoded = RecordBytes(record, records[i]);
        if (!encoded) return Unexpected(TextProblems().front());
        bytes += *encoded;
    }
    return bytes;
}

TestDocument NewDocument() {
    TestDocument document;
    document.questions.push_back(NewQuestion());
    return document;
}

OpenedFile DocumentFromFileBytes(std::string_view bytes, const std::string& name) {
    OpenedFile opened;
    const MemorySource source(bytes);
    const TestFile file(source, name);
    for (const Finding& finding : CheckTestFile(file).findings) {
        if (finding.kind == FindingKind::EmptyFile || finding.kind == FindingKind::DamagedRecord ||
            finding.kind == FindingKind::QuestionCount) {
            opened.damage.push_back(finding.text);
        }
    }

    std::vector<DocumentRecord> records;
    for (long long n = 1; n <= file.RecordCount(); ++n) {
        DocumentRecord record;
        record.original = std::string(bytes.substr(static_cast<std::size_t>((n - 1) * kRecordSize), kRecordSize));
        if (auto fields = DecodeTestRecord(record.original)) record.fields = std::move(*fields);
        records.push_back(std::move(record));
    }
    TestDocument& document = opened.document;
    if (records.empty()) return opened;
    document.header = std::move(records.front());
    const auto questions = std::min<std::size_t>(QuestionRecordCount(document.header.fields.Count), records.size() - 1);
    document.questions.assign(records.begin() + 1, records.begin() + 1 + static_cast<std::ptrdiff_t>(questions));
    document.bands.assign(records.begin() + 1 + static_cast<std::ptrdiff_t>(questions), records.end());
    return opened;
}

TestDocument DocumentFromSource(const TestSource& source) {
    TestDocument document;
    const std::vector<TestRecord> records = TestSourceRecords(source);
    document.header.fields = records.front();
    for (std::size_t i = 1; i < records.size(); ++i) {
        (i <= source.questions.size() ? document.questions : document.bands).push_back({records[i], {}});
    }
    return document;
}

DocumentRecord NewQuestion() {
    DocumentRecord question;
    question.fields.Count = 2;
    return question;
}

DocumentRecord NewBand(int low, int high) {
    DocumentRecord band;
    band.fields.Points1 = static_cast<std::int16_t>(low);
    band.fields.Points2 = static_cast<std::int16_t>(high + 1);
    return band;
}

int BytesLeft(const TestRecord& record) {
    return kRecordTextBytes - CharacterCount(record.MainText) - CharacterCount(record.Answer1) -
           CharacterCount(record.Answer2) - CharacterCount(record.Answer3) - CharacterCount(record.Answer4);
}

std::string BandText(const TestRecord& band) {
    std::string text = ResultText(band);
    // An empty piece at the end leaves the blank that joins it on.
    for (int position = 4; position >= 2 && AnswerAt(band, position).empty(); --position) text.pop_back();
    return text;
}

void SetBandText(TestRecord& band, std::string_view text) {
    auto pieces = SplitResultText(text);
    for (int position = 1; position <= 4; ++position) AnswerAt(band, position) = std::move(pieces[position - 1]);
}

int AnswerCount(const TestRecord& question) { return ShownAnswerCount(question.Count); }

void SetAnswerCount(TestRecord& question, int count) {
    question.Count = static_cast<std::int16_t>(count);
    // Answers 1 and 2 are always shown; those past the count are not, and go.
    for (int position = std::max(count + 1, 3); position <= 4; ++position) {
        AnswerAt(question, position).clear();
        PointsAt(question, position) = 0;
    }
}

std::string PartName(const Part& part) {
    switch (part.kind) {
        case PartKind::Title: return "Заголовок";
        case PartKind::Question: return "Вопрос " + std::to_string(part.index + 1);
        case PartKind::Band: return "Результат " + std::to_string(part.index + 1);
        default: return "Тест";
    }
}

}  // namespace quorvel::editor
