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
#include <future>
#include <iterator>
#include <memory>
#include <thread>

namespace quorvel::editor {

namespace {

// Every character Windows-1251 holds takes one byte, so a text that can be
// written takes as many bytes as it has characters.
int CharacterCount(std::string_view utf8) {
    return static_cast<int>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Where a text stands, as the editor's form names it: "Вопрос 2, ответ 3".
std::string TextName(const Part& part, const std::string& field) {
    if (part.kind != PartKind::Question) return PartName(part);
    return PartName(part) + ", " + (field == "MainText" ? "текст вопроса" : "ответ " + field.substr(field.size() - 1));
}

// What the record holds, for the message about a record too long.
std::string RecordWhat(const Part& part) {
    return part.kind == PartKind::Question ? "Вопрос " + std::to_string(part.index + 1) + " со всеми ответами"
           : part.kind == PartKind::Band ? PartName(part) + ": текст результата"
                                         : "Название теста";
}

// Every character of `text` that Windows-1251 lacks, each once, in «», in the order they come.
std::string MissingCharacters(std::string_view text) {
    std::vector<std::string> missing;
    while (!text.empty()) {
        const auto encoded = EncodeCp1251(text);
        if (encoded) break;
        const Cp1251Miss& miss = encoded.error();
        std::size_t length = miss.character.size();
        if (length == 0) break;  // no UTF-8: the fields never hold such bytes
        if (std::find(missing.begin(), missing.end(), Quoted(miss.character)) == missing.end()) {
            missing.push_back(Quoted(miss.character));
        }
        text.remove_prefix(miss.offset + length);
    }
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    return (missing.size() == 1 ? "символ " : "символы ") + names;
}

// Whether `bytes` are what the fields found in them encode to: all 800 bytes,
// the fields one after another and zeros after the last.
bool EncodesTo(const RecordFields& fields, std::string_view bytes) {
    if (bytes.size() != static_cast<std::size_t>(kRecordSize)) return false;
    const std::size_t end = kFixedFieldBytes + fields.MainText.size() + fields.Answer1.size() + fields.Answer2.size() +
                            fields.Answer3.size() + fields.Answer4.size();
    return end <= bytes.size() &&
           std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end(), [](char c) { return c == 0; });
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

const DocumentRecord& TestDocument::RecordAt(const Part& part) const {
    if (part.kind == PartKind::Question) return questions[static_cast<std::size_t>(part.index)];
    if (part.kind == PartKind::Band) return bands[static_cast<std::size_t>(part.index)];
    return header;
}

std::vector<TextProblem> TestDocument::TextProblems() const {
    std::vector<TextProblem> problems;
    const long long records = 1 + static_cast<long long>(questions.size() + bands.size());
    for (long long n = 1; n <= records; ++n) {
        const Part part = PartOfRecord(n);
        if (auto problem = RecordTextProblem(part, RecordAt(part).fields)) problems.push_back(std::move(*problem));
    }
    return problems;
}

std::optional<TextProblem> RecordTextProblem(const Part& part, const TestRecord& record) {
    const auto encoded = EncodeTestRecord(record);
    if (encoded) return std::nullopt;
    const RecordEncodingError& error = encoded.error();
    if (error.field.empty()) {
        return TextProblem{part, RecordWhat(part) + " длиннее, чем помещается в запись файла теста: в ней " +
                                     std::to_string(kRecordTextBytes) + " символов для текстов, а набрано " +
                                     std::to_string(error.textBytes) + "; сократите текст."};
    }
    // Every text that holds such characters, with all of them at once; a band's pieces as the one text it shows.
    std::vector<std::pair<std::string, std::string>> texts;
    if (part.kind == PartKind::Band) {
        texts.emplace_back("MainText", ResultText(record));
    } else {
        texts = {{"MainText", record.MainText},
                 {"Answer1", record.Answer1},
                 {"Answer2", record.Answer2},
                 {"Answer3", record.Answer3},
                 {"Answer4", record.Answer4}};
    }
    std::string message;
    for (const auto& [field, text] : texts) {
        if (EncodeCp1251(text)) continue;
        if (!message.empty()) message += ' ';
        message +=
            TextName(part, field) + ": " + MissingCharacters(text) + " нельзя записать в кодировке Windows-1251.";
    }
    return TextProblem{part, message};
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
    // Bytes in memory are all there: nothing can fail to be read.
    return std::move(DocumentFromRecords(MemorySource(bytes), name)).value();
}

Expected<OpenedFile> DocumentFromRecords(const ByteSource& source, const std::string& name) {
    constexpr const char* kShrank = "он стал короче, пока его читали";
    OpenedFile opened;
    const long long size = source.size();
    const TestFile file(source, name);
    const auto count = static_cast<std::size_t>(file.RecordCount());
    TestDocument& document = opened.document;
    // What each reader found: whether every record's fields were, and why a read failed.
    struct Run {
        bool whole = true;
        std::string failure;
    };
    // Records [from, to) read a block at a time into one buffer, each decoded from
    // there straight into its place, so the bytes are never held whole.
    constexpr std::size_t kBlockRecords = 160;
    const auto decodeRun = [&](std::size_t from, std::size_t to, auto slot) {
        Run run;
        const std::size_t blockRecords = std::min(kBlockRecords, to - from);
        const auto buffer = std::make_unique_for_overwrite<char[]>(blockRecords * kRecordSize);
        for (std::size_t block = from; block < to; block += kBlockRecords) {
            const auto offset = static_cast<long long>(block * kRecordSize);
            const auto wanted = static_cast<std::size_t>(
                std::min<long long>(static_cast<long long>(std::min(kBlockRecords, to - block) * kRecordSize),
                                    size - offset));
            const Expected<std::size_t> got = source.ReadAt(offset, buffer.get(), wanted);
            if (!got) return Run{false, got.error()};
            if (*got < wanted) return Run{false, kShrank};
            const std::string_view bytes(buffer.get(), wanted);
            for (std::size_t i = block; i < std::min(to, block + kBlockRecords); ++i) {
                DocumentRecord& record = slot(i);
                const std::string_view read = bytes.substr((i - block) * kRecordSize, kRecordSize);
                const auto fields = FindRecordFields(read);
                if (fields) record.fields = DecodeRecordFields(*fields);
                // Bytes the fields give back need not be kept: most records of most files.
                if (!fields || !EncodesTo(*fields, read)) record.original = std::string(read);
                run.whole = bool(fields) && run.whole;
            }
        }
        return run;
    };
    Run header;
    if (count != 0) header = decodeRun(0, 1, [&](std::size_t) -> DocumentRecord& { return document.header; });
    if (!header.failure.empty()) return Unexpected(header.failure);
    bool whole = header.whole;  // every record's fields were found
    const std::size_t questions =
        count == 0 ? 0 : std::min<std::size_t>(QuestionRecordCount(document.header.fields.Count), count - 1);
    document.questions.resize(questions);
    document.bands.resize(count == 0 ? 0 : count - 1 - questions);
    const auto slot = [&](std::size_t i) -> DocumentRecord& {
        return i <= questions ? document.questions[i - 1] : document.bands[i - 1 - questions];
    };
    // Each record is decoded on its own, so a large test is decoded by several threads, each a run of records.
    const auto decode = [&](std::size_t from, std::size_t to) { return decodeRun(from, to, slot); };
    constexpr std::size_t kRecordsPerThread = 2000;
    const std::size_t rest = count == 0 ? 0 : count - 1;
    const std::size_t threads =
        std::clamp<std::size_t>(rest / kRecordsPerThread, 1,
                                std::max(1U, std::min(4U, std::thread::hardware_concurrency())));
    std::vector<std::future<Run>> runs;
    const std::size_t step = (rest + threads - 1) / threads;
    for (std::size_t from = 1 + step; from < count; from += step) {
        runs.push_back(std::async(std::launch::async, decode, from, std::min(count, from + step)));
    }
    std::vector<Run> done;
    if (count > 1) done.push_back(decode(1, std::min(count, 1 + step)));
    for (std::future<Run>& run : runs) done.push_back(run.get());
    for (const Run& run : done) {
        if (!run.failure.empty()) return Unexpected(run.failure);
        whole = run.whole && whole;
    }
    // What the checker says of damage, named as it names it; a whole file with the questions
    // its header counts has none.
    const bool counted = count != 0 && document.header.fields.Count >= 1 &&
                         QuestionRecordCount(document.header.fields.Count) + 1 <= file.RecordCount();
    if (!whole || !counted) {
        // Only here are the bytes held whole: the checker reads them again, as it reads any file.
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const Expected<std::size_t> got = source.ReadAt(0, bytes.data(), bytes.size());
        if (!got) return Unexpected(got.error());
        if (*got < bytes.size()) return Unexpected(std::string(kShrank));
        const MemorySource held(bytes);
        const TestFile heldFile(held, name);
        for (const Finding& finding : CheckTestFile(heldFile, BandTexts::Left).findings) {
            if (finding.kind == FindingKind::EmptyFile || finding.kind == FindingKind::DamagedRecord ||
                finding.kind == FindingKind::QuestionCount) {
                opened.damage.push_back(finding.text);
            }
        }
    }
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
        case PartKind::Title: return "Название теста";
        case PartKind::Question: return "Вопрос " + std::to_string(part.index + 1);
        case PartKind::Band: return "Результат " + std::to_string(part.index + 1);
        default: return "Тест";
    }
}

}  // namespace quorvel::editor
