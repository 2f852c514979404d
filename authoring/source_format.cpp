// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/source_format.h"

#include "authoring/character_names.h"
#include "authoring/source_text.h"
#include "engine/run.h"
#include "shared/cp1251.h"
#include "shared/int16.h"
#include "shared/quoted.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quorvel {

namespace {

// A line of the form KEYWORD ARGUMENT DELIMITER REST, the delimiter being the
// first ':' or '=' after the keyword: ":" is followed by a text as it stands,
// "=" by texts in quotes.
struct KeywordLine {
    std::string_view argument;  // trimmed
    char delimiter = ':';
    std::string_view rest;  // trimmed
};

std::optional<KeywordLine> SplitKeywordLine(std::string_view line, std::string_view word) {
    if (!line.starts_with(word)) return std::nullopt;
    const std::string_view after = line.substr(word.size());
    const std::size_t at = after.find_first_of(":=");
    if (at == std::string_view::npos) return std::nullopt;
    return KeywordLine{Trim(after.substr(0, at)), after[at], Trim(after.substr(at + 1))};
}

// A keyword line without an argument, such as "Вопрос: text".
std::optional<KeywordLine> AfterKeyword(std::string_view line, std::string_view word) {
    auto keyed = SplitKeywordLine(line, word);
    if (!keyed || !keyed->argument.empty()) return std::nullopt;
    return keyed;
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

// The one text after a delimiter: as it stands after ":", in quotes after "=".
Expected<std::string> LineText(const KeywordLine& keyed) {
    if (keyed.delimiter == ':') return std::string(keyed.rest);
    auto texts = UnquotedTexts(keyed.rest);
    if (!texts) return Unexpected(std::move(texts).error());
    if (texts->size() != 1) return Unexpected(std::string("после «=» нужен один текст в кавычках."));
    return std::move(texts->front());
}

TestRecord HeaderRecord(const TestSource& source) {
    TestRecord header = source.unused;
    header.MainText = source.title;
    header.Count = source.questionCount.value_or(static_cast<std::int16_t>(source.questions.size()));
    return header;
}

// The record of a result: the text in four pieces, Points1..Points2 the band
// with its upper limit excluded, as the file keeps it.
TestRecord ResultRecordOf(const SourceResult& result) {
    auto pieces = result.pieces.value_or(SplitResultText(result.text));
    TestRecord r = result.unused;
    for (int position = 1; position <= 4; ++position) AnswerAt(r, position) = std::move(pieces[position - 1]);
    r.Points1 = result.low;
    r.Points2 = result.limit.value_or(static_cast<std::int16_t>(result.high + 1));
    return r;
}

enum class RecordKind { None, Header, Question, Result };

// The fields that a "Поле" line may set, by the record it follows.
struct UnusedField {
    std::string_view name;
    RecordKind kind;
    std::string TestRecord::*text = nullptr;  // or:
    std::int16_t TestRecord::*number = nullptr;
};

constexpr UnusedField kUnusedFields[] = {
    {"Answer1", RecordKind::Header, &TestRecord::Answer1, nullptr},
    {"Answer2", RecordKind::Header, &TestRecord::Answer2, nullptr},
    {"Answer3", RecordKind::Header, &TestRecord::Answer3, nullptr},
    {"Answer4", RecordKind::Header, &TestRecord::Answer4, nullptr},
    {"Points1", RecordKind::Header, nullptr, &TestRecord::Points1},
    {"Points2", RecordKind::Header, nullptr, &TestRecord::Points2},
    {"Points3", RecordKind::Header, nullptr, &TestRecord::Points3},
    {"Points4", RecordKind::Header, nullptr, &TestRecord::Points4},
    {"MainText", RecordKind::Result, &TestRecord::MainText, nullptr},
    {"Count", RecordKind::Result, nullptr, &TestRecord::Count},
    {"Points3", RecordKind::Result, nullptr, &TestRecord::Points3},
    {"Points4", RecordKind::Result, nullptr, &TestRecord::Points4},
};

std::string UnusedFieldNames(RecordKind kind) {
    std::string names;
    for (const auto& field : kUnusedFields) {
        if (field.kind == kind) names.append(names.empty() ? "" : ", ").append(field.name);
    }
    return names;
}

// The keyword that the line starts with in another case, with what follows it
// up to its delimiter: "Вопрос:" for "вопрос: text".
std::optional<std::string> MistypedKeyword(std::string_view line) {
    const std::string folded = FoldCase(line);
    const auto start = [&](std::string_view word) -> std::optional<std::string> {
        if (!std::string_view(folded).starts_with(FoldCase(word))) return std::nullopt;
        const std::string_view after = line.substr(word.size());
        const std::size_t at = after.find_first_of(":=");
        if (at == std::string_view::npos) return std::nullopt;
        const std::string_view argument = after.substr(0, at);
        const bool fits = word == kResultWord   ? true
                          : word == kFieldWord  ? !argument.empty() && IsBlank(argument.front())
                          : word == kAnswerWord ? Trim(argument).starts_with('(')
                                                : Trim(argument).empty();
        std::string keyword = std::string(word) + std::string(argument) + after[at];
        if (!fits || line.starts_with(keyword)) return std::nullopt;
        return keyword;
    };
    for (const auto word :
         {kTitleWord, kQuestionWord, kQuestionCountWords, kShownAnswersWords, kFieldWord, kAnswerWord, kResultWord}) {
        if (auto found = start(word)) return found;
    }
    return std::nullopt;
}

class SourceParser {
public:
    explicit SourceParser(bool resultsOnly, bool draft = false) : resultsOnly_(resultsOnly), draft_(draft) {}

    // A draft's faults against the limits of the file, which did not fail it.
    SourceErrors TakeLimits() { return std::move(limits_); }

    Expected<TestSource, SourceErrors> Parse(std::string_view text) {
        text = WithoutByteOrderMark(text);
        for (bool more = true; more;) {
            const std::string_view line = NextLine(text, more);
            ++lineNo_;
            line_ = line;
            ReadLine(Trim(line));
        }
        FinishRecord();
        // What the source as a whole lacks comes after the mistakes of its lines, which may be its cause.
        if (!resultsOnly_) FinishSource();
        if (!errors_.empty()) return Unexpected(std::move(errors_));
        return std::move(source_);
    }

private:
    // The mistakes of lines, which a record may find at its first line, are kept in the order of their lines.
    void Fail(int line, std::string message) { errors_.AddByLine(SourceError{line, std::move(message)}); }
    void Fail(std::string message) { Fail(lineNo_, std::move(message)); }
    // What the source as a whole lacks, after the mistakes of its lines.
    void FailSource(int line, std::string message) { errors_.Add(SourceError{line, std::move(message)}); }
    // What the test file cannot hold, which a draft keeps apart and reads on.
    void FailLimit(int line, std::string message) {
        (draft_ ? limits_ : errors_).AddByLine(SourceError{line, std::move(message)});
    }

    void ReadLine(std::string_view line) {
        if (line.empty() || line.starts_with('#')) return;
        if (const auto encoded = EncodeCp1251(line); !encoded && encoded.error().character.empty()) {
            return Fail("строка не в кодировке UTF-8; сохраните файл в UTF-8.");
        }
        if (resultsOnly_ && !line.starts_with(kResultWord) && !line.starts_with(kFieldWord)) {
            return Fail("в файле результатов могут быть только строки «Результат 0..4: текст», их строки «Поле» "
                        "и комментарии; а здесь " +
                        Excerpt(line) + ".");
        }
        if (line.starts_with('(')) return ReadAnswer(line.substr(1), false);
        if (const auto title = AfterKeyword(line, kTitleWord)) return ReadTitle(*title);
        if (const auto question = AfterKeyword(line, kQuestionWord)) return ReadQuestion(*question);
        if (const auto count = AfterKeyword(line, kQuestionCountWords)) return ReadQuestionCount(*count);
        if (const auto shown = AfterKeyword(line, kShownAnswersWords)) return ReadShownAnswers(*shown);
        if (const auto field = SplitKeywordLine(line, kFieldWord); field && IsBlank(line[kFieldWord.size()])) {
            return ReadField(*field);
        }
        if (line.starts_with(kAnswerWord) && Trim(line.substr(kAnswerWord.size())).starts_with('(')) {
            return ReadAnswer(Trim(line.substr(kAnswerWord.size())).substr(1), true);
        }
        if (line.starts_with(kResultWord)) return ReadResult(line.substr(kResultWord.size()));
        if (const auto keyword = MistypedKeyword(line)) {
            return Fail("непонятная строка " + Excerpt(line) + "; может быть, " + Quoted(*keyword) + "?");
        }
        Fail("непонятная строка " + Excerpt(line) +
             ". Строка может быть такой: «Тест: название», «Вопрос: текст», «(1) ответ», "
             "«Результат 0..4: текст», «# комментарий» или пустой.");
    }

    // The text, when it has a Windows-1251 form; fails on this line and gives nothing when not (a draft
    // names the character on this line and keeps the text).
    std::optional<std::string> CheckedText(Expected<std::string> text) {
        if (!text) {
            Fail(text.error());
            return std::nullopt;
        }
        const auto encoded = EncodeCp1251(*text);
        if (!encoded) {
            // The first such character of the line is the one: the text is the line's first that holds one.
            const std::size_t at =
                encoded.error().character.empty() ? std::string::npos : line_.find(encoded.error().character);
            const int column = at == std::string::npos ? ColumnOf(*text, encoded.error().offset) : ColumnOf(line_, at);
            FailLimit(lineNo_, UnwritableCharacterText(*text, encoded.error(), column));
            if (!draft_) return std::nullopt;
            recordMissed_ = true;
        }
        return std::move(text).value();
    }

    // Starts the record of a line; the "Поле" lines below it add to it.
    void OpenRecord(RecordKind kind) {
        open_ = kind;
        openLine_ = lineNo_;
        fieldsGiven_.clear();
    }

    void ReadTitle(const KeywordLine& keyed) {
        FinishRecord();
        if (titleLine_ != 0) {
            return Fail("второе название теста; оно уже задано в строке " + std::to_string(titleLine_) + ".");
        }
        titleLine_ = lineNo_;
        source_.title = CheckedText(LineText(keyed)).value_or("");
        OpenRecord(RecordKind::Header);
    }

    void ReadQuestion(const KeywordLine& keyed) {
        FinishRecord();
        CountRecord();
        // Kept even with a faulty text, so that its answers do not fail too.
        source_.questions.push_back(SourceQuestion{lineNo_, CheckedText(LineText(keyed)).value_or(""), {}});
        OpenRecord(RecordKind::Question);
    }

    // The number after a keyword with ":".
    std::optional<std::int16_t> Number(const KeywordLine& keyed, const std::string& what) {
        if (keyed.delimiter != ':') {
            Fail(what + " пишется после двоеточия: «" + what + ": 3».");
            return std::nullopt;
        }
        const auto number = ParseInt16(keyed.rest, what);
        if (!number) Fail(number.error());
        return number ? std::optional(*number) : std::nullopt;
    }

    void ReadQuestionCount(const KeywordLine& keyed) {
        if (questionCountLine_ != 0) {
            return Fail("второе число вопросов; оно уже задано в строке " + std::to_string(questionCountLine_) + ".");
        }
        const auto count = Number(keyed, std::string(kQuestionCountWords));
        if (!count) return;
        questionCountLine_ = lineNo_;
        source_.questionCount = *count;
    }

    void ReadShownAnswers(const KeywordLine& keyed) {
        if (open_ != RecordKind::Question) {
            return Fail(std::string(kShownAnswersWords) + " пишется под вопросом, среди его ответов.");
        }
        auto& question = source_.questions.back();
        if (question.count)
            return Fail("у вопроса из строки " + std::to_string(question.line) +
                        " уже задано, "
                        "сколько ответов показать.");
        question.count = Number(keyed, std::string(kShownAnswersWords));
    }

    // "Поле NAME: value" for a field that the record above does not use otherwise.
    void ReadField(const KeywordLine& keyed) {
        if (open_ == RecordKind::None) return;  // its record failed, or there is none: said already
        const auto found = std::find_if(std::begin(kUnusedFields), std::end(kUnusedFields), [&](const UnusedField& f) {
            return f.kind == open_ && f.name == keyed.argument;
        });
        if (found == std::end(kUnusedFields)) {
            const std::string names = UnusedFieldNames(open_);
            return Fail("поле " + Excerpt(keyed.argument) + " нельзя задать для записи из строки " +
                        std::to_string(openLine_) +
                        (names.empty() ? ": у вопроса все поля задают его строки."
                                       : "; у неё задаются только поля " + names + "."));
        }
        if (std::find(fieldsGiven_.begin(), fieldsGiven_.end(), found->name) != fieldsGiven_.end()) {
            return Fail("поле " + std::string(found->name) + " уже задано для записи из строки " +
                        std::to_string(openLine_) + ".");
        }
        fieldsGiven_.push_back(found->name);
        TestRecord& record = open_ == RecordKind::Header ? source_.unused : source_.results.back().unused;
        if (found->number != nullptr) {
            if (const auto number = Number(keyed, "поле " + std::string(found->name)))
                record.*(found->number) = *number;
        } else if (auto text = CheckedText(LineText(keyed))) {
            record.*(found->text) = std::move(*text);
        }
    }

    // "POINTS) text" of "(POINTS) text", or "POINTS): text" and "POINTS) = "text"" of "Ответ (POINTS)".
    void ReadAnswer(std::string_view line, bool longForm) {
        const std::size_t close = line.find(')');
        std::optional<std::string> text;  // also tells that the line so far is right
        const auto points = close == std::string_view::npos ? Expected<std::int16_t>(0)
                                                            : ParseInt16(line.substr(0, close), "баллы ответа");
        if (close == std::string_view::npos) {
            Fail("после баллов ответа нет закрывающей скобки: ответ пишется так: «(1) текст ответа».");
        } else if (!points) {
            Fail(points.error());
        } else if (!longForm) {
            text = CheckedText(std::string(Trim(line.substr(close + 1))));
        } else if (const auto keyed = SplitKeywordLine(line, line.substr(0, close + 1));
                   keyed && keyed->argument.empty()) {
            text = CheckedText(LineText(*keyed));
        } else {
            Fail("ответ пишется так: «Ответ (1): текст» или «Ответ (1) = \"текст\"».");
        }
        if (open_ != RecordKind::Question) {
            if (text) Fail("ответ не относится ни к одному вопросу: выше него нужна строка «Вопрос: текст».");
            return;
        }
        auto& question = source_.questions.back();
        if (question.answers.size() == 4) {
            return Fail("пятый ответ: у вопроса из строки " + std::to_string(question.line) +
                        " может быть не больше четырёх ответов.");
        }
        question.answers.push_back(SourceAnswer{points.value_or(0), text.value_or("")});
    }

    // "LOW..HIGH: text" or "[LOW, LIMIT): text" after the word "Результат", or "=" and quoted texts.
    void ReadResult(std::string_view rest) {
        FinishRecord();
        const std::size_t at = rest.find_first_of(":=");
        const std::string_view band = Trim(rest.substr(0, at));
        const std::size_t dots = band.find("..");
        const bool raw = band.starts_with('[') && band.ends_with(')') && band.find(',') != std::string_view::npos;
        if (at == std::string_view::npos || (dots == std::string_view::npos && !raw)) {
            return Fail("результат пишется так: «Результат 0..4: текст», где 0 и 4 - наименьший и "
                        "наибольший балл, при которых он показывается.");
        }
        SourceResult result{lineNo_, 0, 0, {}};
        if (raw) {
            const std::string_view inside = band.substr(1, band.size() - 2);
            const std::size_t comma = inside.find(',');
            const auto low = ParseInt16(inside.substr(0, comma), "нижняя граница результата");
            if (!low) return Fail(low.error());
            const auto limit = ParseInt16(inside.substr(comma + 1), "предел результата");
            if (!limit) return Fail(limit.error());
            result.low = *low;
            result.limit = *limit;
        } else {
            const auto low = ParseInt16(band.substr(0, dots), "нижняя граница результата");
            if (!low) return Fail(low.error());
            const auto high = ParseInt16(band.substr(dots + 2), "верхняя граница результата");
            if (!high) return Fail(high.error());
            if (*high == kInt16Max) {
                // The file keeps the limit above the band, which must fit in 16 bits too.
                return Fail("верхняя граница результата " + std::to_string(*high) +
                            " слишком велика: она может "
                            "быть не больше " +
                            std::to_string(kInt16Max - 1) +
                            "; предел 32767 пишется так: "
                            "«Результат [0, 32767): текст».");
            }
            if (*low > *high) {
                return Fail("нижняя граница результата " + std::to_string(*low) + " больше верхней " +
                            std::to_string(*high) + ": такой результат не покажется никогда.");
            }
            result.low = *low;
            result.high = *high;
        }
        if (!ReadResultText(rest.substr(at), result)) return;
        CountRecord();
        source_.results.push_back(std::move(result));
        OpenRecord(RecordKind::Result);
    }

    // ": text", "= "text"" or "= "piece" "piece" "piece" "piece"".
    bool ReadResultText(std::string_view delimited, SourceResult& result) {
        const std::string_view rest = Trim(delimited.substr(1));
        if (delimited.front() == ':') {
            auto text = CheckedText(std::string(rest));
            if (text) result.text = std::move(*text);
            return text.has_value();
        }
        auto texts = UnquotedTexts(rest);
        if (!texts) {
            Fail(texts.error());
            return false;
        }
        if (texts->size() == 1) {
            auto text = CheckedText(std::move(texts->front()));
            if (text) result.text = std::move(*text);
            return text.has_value();
        }
        if (texts->size() != 4) {
            Fail("после «=» у результата нужен один текст в кавычках или четыре его части: "
                 "«= \"a\" \"b\" \"c\" \"d\"».");
            return false;
        }
        std::array<std::string, 4> pieces;
        for (std::size_t k = 0; k < 4; ++k) {
            auto piece = CheckedText(std::move((*texts)[k]));
            if (!piece) return false;
            pieces[k] = std::move(*piece);
        }
        result.text = pieces[0] + " " + pieces[1] + " " + pieces[2] + " " + pieces[3];
        result.pieces = std::move(pieces);
        return true;
    }

    // Counts the record of a new question or result; fails, once, when the file
    // would hold more records than their 16-bit numbers reach.
    void CountRecord() {
        if (RecordsFit(RecordCount(source_) + 1) || tooManyRecords_) return;
        tooManyRecords_ = true;
        Fail("слишком много вопросов и результатов: в файле теста может быть не больше " +
             std::to_string(kMostTestRecords) + " записей вместе с заголовком.");
    }

    // The record of the lines above is complete: checked whole, at its first line.
    void FinishRecord() {
        const RecordKind kind = std::exchange(open_, RecordKind::None);
        if (kind == RecordKind::Header) {
            CheckRecordSize(HeaderRecord(source_), openLine_, "название теста");
        } else if (kind == RecordKind::Result) {
            CheckRecordSize(ResultRecordOf(source_.results.back()), openLine_, "текст результата");
        } else if (kind == RecordKind::Question) {
            const SourceQuestion& question = source_.questions.back();
            if (question.answers.empty()) {
                Fail(question.line, "у вопроса нет ни одного ответа; ответы пишутся под ним так: «(1) текст».");
            }
            CheckRecordSize(QuestionRecord(question), question.line, "вопрос со всеми ответами");
        }
        recordMissed_ = false;
    }

    void CheckRecordSize(const TestRecord& record, int line, const std::string& what) {
        // A draft's record with a character the code page lacks is named once, at that character.
        if (recordMissed_) return;
        if (auto problem = RecordProblem(record, what)) FailLimit(line, std::move(*problem));
    }

    void FinishSource() {
        if (titleLine_ == 0) return FailSource(1, "нет названия теста: добавьте строку «Тест: название».");
        const std::size_t questions = source_.questions.size();
        if (!source_.questionCount) {
            if (questions == 0) FailSource(titleLine_, "в тесте нет ни одного вопроса.");
            return;
        }
        // The run takes the records after the header as questions up to the count, as QuestionRecordCount says.
        const auto declared = static_cast<std::size_t>(QuestionRecordCount(*source_.questionCount));
        if (questions > declared || (!source_.results.empty() && questions != declared)) {
            FailSource(questionCountLine_, "число вопросов " + std::to_string(*source_.questionCount) +
                                               ": программа "
                                               "возьмёт за вопросы " +
                                               std::to_string(declared) +
                                               " записей после заголовка, а вопросов в тексте " +
                                               std::to_string(questions) +
                                               (source_.results.empty() ? "." : ", и за ними идут результаты."));
        }
    }

private:
    const bool resultsOnly_;
    const bool draft_;
    TestSource source_;
    SourceErrors errors_;
    SourceErrors limits_;
    bool recordMissed_ = false;  // a text of the open record, kept in a draft, has no Windows-1251 form
    int lineNo_ = 0;
    std::string_view line_;  // the line read, as it stands
    int titleLine_ = 0;
    int questionCountLine_ = 0;
    bool tooManyRecords_ = false;
    RecordKind open_ = RecordKind::None;  // the record that the lines below add to
    int openLine_ = 0;
    std::vector<std::string_view> fieldsGiven_;  // its "Поле" lines
};

}  // namespace

Expected<TestSource, SourceErrors> ParseTestSource(std::string_view text) { return SourceParser(false).Parse(text); }

Expected<SourceDraft, SourceErrors> ParseTestSourceDraft(std::string_view text) {
    SourceParser parser(false, true);
    Expected<TestSource, SourceErrors> parsed = parser.Parse(text);
    if (!parsed) return Unexpected(std::move(parsed).error());
    return SourceDraft{std::move(parsed).value(), parser.TakeLimits()};
}

Expected<std::vector<SourceResult>, SourceErrors> ParseResultsSource(std::string_view text) {
    auto parsed = SourceParser(true).Parse(text);
    if (!parsed) return Unexpected(std::move(parsed).error());
    return std::move(parsed->results);
}

std::string SourceErrorText(const std::string& sourceName, const SourceError& error) {
    return sourceName + ":" + std::to_string(error.line) + ": " + error.message;
}

void SourceErrors::Add(SourceError error) { Insert(shown_.size(), std::move(error)); }

void SourceErrors::AddByLine(SourceError error) {
    const auto after = std::upper_bound(shown_.begin(), shown_.end(), error.line,
                                        [](int line, const SourceError& kept) { return line < kept.line; });
    Insert(static_cast<std::size_t>(after - shown_.begin()), std::move(error));
}

void SourceErrors::AddFirst(SourceError error) { Insert(0, std::move(error)); }

void SourceErrors::Insert(std::size_t at, SourceError error) {
    if (shown_.size() == kShownSourceErrors) {
        // Full: the error, or the last one kept when the error comes before it, joins the rest.
        ++unshown_;
        if (at == shown_.size()) return;
        shown_.pop_back();
    }
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(at), std::move(error));
}

std::string SourceErrorsText(const std::string& sourceName, const SourceErrors& errors) {
    std::string text;
    for (const SourceError& error : errors) {
        text.append(text.empty() ? "" : "\n").append(SourceErrorText(sourceName, error));
    }
    if (errors.unshown() > 0) {
        text += "\n" + sourceName + ": ещё ошибок, не показанных здесь: " + std::to_string(errors.unshown()) + ".";
    }
    return text;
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

TestRecord QuestionRecord(const SourceQuestion& question) {
    TestRecord r;
    r.MainText = question.text;
    r.Count = question.count.value_or(static_cast<std::int16_t>(question.answers.size()));
    for (std::size_t k = 0; k < question.answers.size() && k < 4; ++k) {
        const int position = static_cast<int>(k) + 1;
        AnswerAt(r, position) = question.answers[k].text;
        PointsAt(r, position) = question.answers[k].points;
    }
    return r;
}

std::optional<std::string> RecordProblem(const TestRecord& record, const std::string& what) {
    const auto bytes = EncodeTestRecord(record);
    if (bytes) return std::nullopt;
    if (const std::string& field = bytes.error().field; !field.empty()) {
        const std::string& text = field == "MainText" ? record.MainText : AnswerAt(record, field.back() - '0');
        return UnwritableCharacterText(text, bytes.error().miss, ColumnOf(text, bytes.error().miss.offset));
    }
    return what + " не помещается в запись файла теста: в ней " + std::to_string(kRecordTextBytes) +
           " байт для текстов, а нужно " + std::to_string(bytes.error().textBytes) + "; сократите текст.";
}

bool LooksLikeTestSource(std::string_view head, long long size) {
    head = WithoutByteOrderMark(head);
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\t' && c != '\r' && c != '\n') || b == 0x7F) return false;
    }
    // The head may end inside a character.
    if (const auto encoded = EncodeCp1251(head);
        !encoded && encoded.error().character.empty() && encoded.error().offset + 4 <= head.size()) {
        return false;
    }
    const std::size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    bool more = false;
    std::string_view rest = head.substr(start);
    const std::string_view first = NextLine(rest, more);
    return first.starts_with('#') || AfterKeyword(first, kTitleWord) || size % kRecordSize != 0;
}

std::size_t RecordCount(const TestSource& source) { return 1 + source.questions.size() + source.results.size(); }

std::vector<TestRecord> TestSourceRecords(const TestSource& source) {
    std::vector<TestRecord> records;
    records.reserve(RecordCount(source));
    records.push_back(HeaderRecord(source));
    for (const auto& question : source.questions) records.push_back(QuestionRecord(question));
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
