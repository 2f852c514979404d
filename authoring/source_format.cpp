// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/source_format.h"

#include "shared/cp1251.h"
#include "shared/int16.h"
#include "shared/quoted.h"

#include <optional>
#include <stdexcept>

namespace quorvel {

namespace {

constexpr std::string_view kTitleWord = "Тест";
constexpr std::string_view kQuestionWord = "Вопрос";
constexpr std::string_view kResultWord = "Результат";
// Record numbers are 16-bit: the run fails on a record after this one.
constexpr std::size_t kMostRecords = kInt16Max;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The start of a line for a message: at most 40 characters, cut between characters.
std::string Excerpt(std::string_view line) {
    std::size_t end = 0;
    for (int characters = 0; end < line.size() && characters < 40; ++characters) {
        ++end;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    }
    return Quoted(std::string(line.substr(0, end)) + (end < line.size() ? "…" : ""));
}

// `line` without the keyword `word` and the colon after it (blanks allowed
// between them), or nothing when the line does not start so.
std::optional<std::string_view> AfterKeyword(std::string_view line, std::string_view word) {
    if (!line.starts_with(word)) return std::nullopt;
    const std::string_view rest = Trim(line.substr(word.size()));
    if (!rest.starts_with(':')) return std::nullopt;
    return Trim(rest.substr(1));
}

// A decimal integer with an optional sign, as written in a source, that fits
// in 16 bits; or what is wrong with it, `what` naming it in the message.
Expected<std::int16_t> ParseInt16(std::string_view text, const std::string& what) {
    const std::string_view s = Trim(text);
    std::string_view digits = s;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const bool integer = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!integer) return Unexpected(what + " " + Excerpt(s) + " - не целое число.");
    long long value = 0;  // kept from growing far past 16 bits
    for (const char c : digits) {
        if (value <= kInt16Max + 1) value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < kInt16Min || value > kInt16Max) {
        return Unexpected(what + " " + Excerpt(s) + " вне пределов от " + std::to_string(kInt16Min) + " до " +
                          std::to_string(kInt16Max) + ".");
    }
    return static_cast<std::int16_t>(value);
}

// The record of a question: its answers in positions 1 up, Count their number.
TestRecord QuestionRecordOf(const SourceQuestion& question) {
    TestRecord r;
    r.MainText = question.text;
    r.Count = static_cast<std::int16_t>(question.answers.size());
    const std::array<std::string*, 4> texts = {&r.Answer1, &r.Answer2, &r.Answer3, &r.Answer4};
    const std::array<std::int16_t*, 4> points = {&r.Points1, &r.Points2, &r.Points3, &r.Points4};
    for (std::size_t k = 0; k < question.answers.size() && k < texts.size(); ++k) {
        *texts[k] = question.answers[k].text;
        *points[k] = question.answers[k].points;
    }
    return r;
}

// The record of a result: the text in four pieces, Points1..Points2 the band
// with its upper limit excluded, as the file keeps it.
TestRecord ResultRecordOf(const SourceResult& result) {
    auto pieces = SplitResultText(result.text);
    TestRecord r;
    r.Answer1 = std::move(pieces[0]);
    r.Answer2 = std::move(pieces[1]);
    r.Answer3 = std::move(pieces[2]);
    r.Answer4 = std::move(pieces[3]);
    r.Points1 = result.low;
    r.Points2 = static_cast<std::int16_t>(result.high + 1);
    return r;
}

class SourceParser {
public:
    Expected<TestSource, SourceError> Parse(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the mark some editors put first
        while (!failed_) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            if (line.ends_with('\r')) line.remove_suffix(1);
            ++lineNo_;
            ReadLine(Trim(line));
            if (end == std::string_view::npos) break;
            text.remove_prefix(end + 1);
        }
        if (!failed_) FinishQuestion();
        if (!failed_) FinishSource();
        if (failed_) return Unexpected(error_);
        return std::move(source_);
    }

private:
    void Fail(int line, std::string message) {
        if (failed_) return;
        failed_ = true;
        error_ = SourceError{line, std::move(message)};
    }
    void Fail(std::string message) { Fail(lineNo_, std::move(message)); }

    void ReadLine(std::string_view line) {
        if (line.empty() || line.starts_with('#')) return;
        if (const auto encoded = EncodeCp1251(line); !encoded && encoded.error().character.empty()) {
            return Fail("строка не в кодировке UTF-8; сохраните файл в UTF-8.");
        }
        if (line.starts_with('(')) return ReadAnswer(line);
        if (const auto title = AfterKeyword(line, kTitleWord)) return ReadTitle(*title);
        if (const auto question = AfterKeyword(line, kQuestionWord)) return ReadQuestion(*question);
        if (line.starts_with(kResultWord)) return ReadResult(line.substr(kResultWord.size()));
        Fail("непонятная строка " + Excerpt(line) +
             ". Строка может быть такой: «Тест: название», «Вопрос: текст», «(1) ответ», "
             "«Результат 0..4: текст», «# комментарий» или пустой.");
    }

    // Whether the text has a Windows-1251 form; fails on this line when not.
    bool CheckText(std::string_view text) {
        const auto encoded = EncodeCp1251(text);
        if (!encoded) Fail("символ " + Quoted(encoded.error().character) + " нельзя записать в кодировке Windows-1251.");
        return encoded.has_value();
    }

    void ReadTitle(std::string_view title) {
        FinishQuestion();
        if (titleLine_ != 0) {
            return Fail("второе название теста; оно уже задано в строке " + std::to_string(titleLine_) + ".");
        }
        if (!CheckText(title)) return;
        titleLine_ = lineNo_;
        source_.title = title;
        TestRecord header;
        header.MainText = source_.title;
        CheckRecordSize(header, lineNo_, "название теста");
    }

    void ReadQuestion(std::string_view text) {
        FinishQuestion();
        if (!CheckText(text) || !CountRecord()) return;
        source_.questions.push_back(SourceQuestion{lineNo_, std::string(text), {}});
        openQuestion_ = true;
        CheckQuestionSize();
    }

    void ReadAnswer(std::string_view line) {
        const std::size_t close = line.find(')');
        if (close == std::string_view::npos) {
            return Fail("после баллов ответа нет закрывающей скобки: ответ пишется так: «(1) текст ответа».");
        }
        const std::string_view text = Trim(line.substr(close + 1));
        const auto points = ParseInt16(line.substr(1, close - 1), "баллы ответа");
        if (!points) return Fail(points.error());
        if (!CheckText(text)) return;
        if (!openQuestion_) {
            return Fail("ответ не относится ни к одному вопросу: выше него нужна строка «Вопрос: текст».");
        }
        auto& answers = source_.questions.back().answers;
        if (answers.size() == 4) {
            return Fail("пятый ответ: у вопроса из строки " + std::to_string(source_.questions.back().line) +
                        " может быть не больше четырёх ответов.");
        }
        answers.push_back(SourceAnswer{*points, std::string(text)});
        CheckQuestionSize();
    }

    // "LOW..HIGH: text" after the word "Результат".
    void ReadResult(std::string_view rest) {
        FinishQuestion();
        const std::size_t colon = rest.find(':');
        const std::string_view band = rest.substr(0, colon);
        const std::size_t dots = band.find("..");
        if (colon == std::string_view::npos || dots == std::string_view::npos) {
            return Fail("результат пишется так: «Результат 0..4: текст», где 0 и 4 - наименьший и "
                        "наибольший балл, при которых он показывается.");
        }
        const auto low = ParseInt16(band.substr(0, dots), "нижняя граница результата");
        if (!low) return Fail(low.error());
        const auto high = ParseInt16(band.substr(dots + 2), "верхняя граница результата");
        if (!high) return Fail(high.error());
        if (*high == kInt16Max) {
            // The file keeps the limit above the band, which must fit in 16 bits too.
            return Fail("верхняя граница результата " + std::to_string(*high) + " слишком велика: она может быть "
                        "не больше " + std::to_string(kInt16Max - 1) + ".");
        }
        if (*low > *high) {
            return Fail("нижняя граница результата " + std::to_string(*low) + " больше верхней " +
                        std::to_string(*high) + ": такой результат не покажется никогда.");
        }
        const std::string_view text = Trim(rest.substr(colon + 1));
        if (!CheckText(text) || !CountRecord()) return;
        source_.results.push_back(SourceResult{lineNo_, *low, *high, std::string(text)});
        CheckRecordSize(ResultRecordOf(source_.results.back()), lineNo_, "текст результата");
    }

    // Counts the record of a new question or result; fails when the file would
    // hold more records than their 16-bit numbers reach.
    bool CountRecord() {
        if (1 + source_.questions.size() + source_.results.size() < kMostRecords) return true;
        Fail("слишком много вопросов и результатов: в файле теста может быть не больше " +
             std::to_string(kMostRecords) + " записей вместе с заголовком.");
        return false;
    }

    void FinishQuestion() {
        if (!openQuestion_) return;
        openQuestion_ = false;
        const SourceQuestion& question = source_.questions.back();
        if (question.answers.empty()) {
            Fail(question.line, "у вопроса нет ни одного ответа; ответы пишутся под ним так: «(1) текст».");
        }
    }

    // Checked as the question grows, so that errors come in the order of the lines.
    void CheckQuestionSize() {
        const SourceQuestion& question = source_.questions.back();
        CheckRecordSize(QuestionRecordOf(question), question.line, "вопрос со всеми ответами");
    }

    // Its texts have passed CheckText, so only their size can keep the record from being written.
    void CheckRecordSize(const TestRecord& record, int line, const std::string& what) {
        const auto bytes = EncodeTestRecord(record);
        if (bytes) return;
        Fail(line, what + " не помещается в запись файла теста: в ней " + std::to_string(kRecordTextBytes) +
                       " байт для текстов, а нужно " + std::to_string(bytes.error().textBytes) +
                       "; сократите текст.");
    }

    void FinishSource() {
        if (titleLine_ == 0) return Fail(1, "нет названия теста: добавьте строку «Тест: название».");
        if (source_.questions.empty()) return Fail(titleLine_, "в тесте нет ни одного вопроса.");
    }

private:
    TestSource source_;
    SourceError error_;
    bool failed_ = false;
    int lineNo_ = 0;
    int titleLine_ = 0;
    bool openQuestion_ = false;  // answers may follow the last question
};

}  // namespace

Expected<TestSource, SourceError> ParseTestSource(std::string_view text) {
    return SourceParser().Parse(text);
}

std::string SourceErrorText(const std::string& sourceName, const SourceError& error) {
    return Quoted(sourceName) + ", строка " + std::to_string(error.line) + ": " + error.message;
}

std::array<std::string, 4> SplitResultText(std::string_view text) {
    std::array<std::string, 4> pieces;
    std::size_t k = 0;
    for (std::size_t blank; k < 3 && (blank = text.find(' ')) != std::string_view::npos; ++k) {
        pieces[k] = text.substr(0, blank);
        text.remove_prefix(blank + 1);
    }
    pieces[k] = text;
    return pieces;
}

std::vector<TestRecord> TestSourceRecords(const TestSource& source) {
    std::vector<TestRecord> records;
    records.reserve(1 + source.questions.size() + source.results.size());
    TestRecord header;
    header.MainText = source.title;
    header.Count = static_cast<std::int16_t>(source.questions.size());
    records.push_back(std::move(header));
    for (const auto& question : source.questions) records.push_back(QuestionRecordOf(question));
    for (const auto& result : source.results) records.push_back(ResultRecordOf(result));
    return records;
}

std::string TestFileBytes(const TestSource& source) {
    std::string bytes;
    for (const auto& record : TestSourceRecords(source)) {
        const auto recordBytes = EncodeTestRecord(record);
        // ParseTestSource lets through only sources whose records fit.
        if (!recordBytes) throw std::logic_error("a record of the test source does not fit its 800 bytes");
        bytes += *recordBytes;
    }
    return bytes;
}

}  // namespace quorvel
