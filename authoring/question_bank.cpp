// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/question_bank.h"

#include "authoring/reachable_scores.h"
#include "authoring/source_text.h"
#include "shared/int16.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvel {

namespace {

constexpr std::string_view kOnlyChoice = "; в тест переводятся только вопросы с выбором одного из 2-4 ответов.";

// Blanks, tabs and line breaks, which a bank takes alike between words.
bool IsBankBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Line breaks and runs of blanks inside a text of a bank become one blank.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const bool blank = IsBankBlank(c);
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// ---- GIFT

// A question of a GIFT file: its text from its first line to the blank line after it.
struct GiftChunk {
    int line = 0;
    std::string text;  // lines joined with "\n", comments left out
};

bool IsGiftSpecial(char c) { return c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':'; }

// Where the first of `chars` stands in `s` from `from`, not escaped by a backslash.
std::size_t FindUnescaped(std::string_view s, std::string_view chars, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (chars.find(s[i]) != std::string_view::npos) {
            return i;
        }
    }
    return std::string_view::npos;
}

// The text with GIFT's escapes resolved: \~ \= \# \{ \} \: and \\ stand for the character, \n for a line break.
std::string GiftText(std::string_view s) {
    std::string text;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (IsGiftSpecial(s[i + 1]) || s[i + 1] == '\\')) {
            text += s[++i];
        } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            text += "\r\n";
            ++i;
        } else {
            text += s[i];
        }
    }
    // A line break written as \n stays; those of the file do not.
    std::string line;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        line.append(start == 0 ? "" : "\r\n").append(OneLine(std::string_view(text).substr(start, end - start)));
        start = end + 2;
    }
    return line;
}

// "[html]" and its kin before a question text.
std::string_view WithoutTextFormat(std::string_view s) {
    for (const std::string_view format : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
        if (s.starts_with(format)) return Trim(s.substr(format.size()));
    }
    return s;
}

std::vector<GiftChunk> GiftChunks(std::string_view text) {
    std::vector<GiftChunk> chunks;
    GiftChunk chunk;
    int depth = 0;  // inside braces a blank line does not end the question
    int lineNo = 0;
    for (bool more = true; more;) {
        const std::string_view line = NextLine(text, more);
        ++lineNo;
        const std::string_view trimmed = Trim(line);
        if (trimmed.starts_with("//") || trimmed.starts_with("$CATEGORY:")) continue;
        if (trimmed.empty() && depth == 0) {
            if (!chunk.text.empty()) chunks.push_back(std::move(chunk));
            chunk = GiftChunk{};
            continue;
        }
        if (chunk.text.empty()) chunk.line = lineNo;
        chunk.text.append(chunk.text.empty() ? "" : "\n").append(line);
        for (std::size_t i = FindUnescaped(line, "{}"); i != std::string_view::npos;
             i = FindUnescaped(line, "{}", i + 1)) {
            depth += line[i] == '{' ? 1 : -1;
        }
        depth = std::max(depth, 0);
    }
    if (!chunk.text.empty()) chunks.push_back(std::move(chunk));
    return chunks;
}

// A decimal number with an optional sign and fraction ("-33.333"), blanks
// allowed around it; nothing for another form, such as hex or an exponent.
std::optional<double> DecimalNumber(std::string_view text) {
    const std::size_t first = std::find_if_not(text.begin(), text.end(), IsBankBlank) - text.begin();
    const std::size_t last = std::find_if_not(text.rbegin(), text.rend(), IsBankBlank).base() - text.begin();
    std::string_view number = text.substr(first, last > first ? last - first : 0);
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+')) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    if (whole.size() + fraction.size() == 0 || !digits(whole) || !digits(fraction)) return std::nullopt;
    double value = 0;
    // from_chars reads the form checked above whatever the locale.
    if (std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed).ptr !=
        number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// A weight "%50%" at the start of an answer, or nothing.
Expected<std::optional<double>> GiftWeight(std::string_view& entry) {
    if (!entry.starts_with('%')) return std::optional<double>();
    const std::size_t close = entry.find('%', 1);
    const auto weight = close == std::string_view::npos ? std::nullopt : DecimalNumber(entry.substr(1, close - 1));
    if (!weight || !(*weight >= -100 && *weight <= 100)) {
        return Unexpected("вес ответа " +
                          Excerpt(entry.substr(0, close == std::string_view::npos ? entry.size() : close + 1)) +
                          " - не число процентов от -100 до 100.");
    }
    entry.remove_prefix(close + 1);
    return std::optional<double>(*weight);
}

Expected<BankQuestion, std::string> GiftQuestion(const GiftChunk& chunk) {
    std::string_view s = Trim(chunk.text);
    if (s.starts_with("::")) {
        const std::size_t close = s.find("::", 2);
        if (close == std::string_view::npos) return Unexpected(std::string("название вопроса не закрыто «::»."));
        s = Trim(s.substr(close + 2));
    }
    const std::size_t open = FindUnescaped(s, "{");
    const std::size_t close = open == std::string_view::npos ? open : FindUnescaped(s, "}", open + 1);
    if (open == std::string_view::npos) {
        return Unexpected("у вопроса " + Excerpt(OneLine(s)) + " нет ответов в фигурных скобках" +
                          std::string(kOnlyChoice));
    }
    if (close == std::string_view::npos) return Unexpected(std::string("ответы вопроса не закрыты скобкой «}»."));
    const std::string before = GiftText(Trim(WithoutTextFormat(Trim(s.substr(0, open)))));
    const std::string after = GiftText(Trim(s.substr(close + 1)));
    BankQuestion question{chunk.line, after.empty() ? before : before + " _____ " + after, {}};
    const std::string_view block = Trim(s.substr(open + 1, close - open - 1));
    const std::string folded = FoldCase(Trim(block.substr(0, FindUnescaped(block, "#"))));
    const auto refuse = [&](std::string_view kind) {
        return Unexpected("вопрос " + Excerpt(question.text) + " - " + std::string(kind) + std::string(kOnlyChoice));
    };
    if (block.empty()) return refuse("эссе");
    if (block.starts_with('#')) return refuse("числовой");
    if (folded == "t" || folded == "f" || folded == "true" || folded == "false") return refuse("«верно или неверно»");
    if (block.find("->") != std::string_view::npos) return refuse("на соответствие");

    bool wrong = false;  // a "~" answer: all "=" make a short-answer question
    for (std::size_t at = FindUnescaped(block, "=~"); at != std::string_view::npos;) {
        const std::size_t next = FindUnescaped(block, "=~", at + 1);
        std::string_view entry = Trim(block.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        auto weight = GiftWeight(entry);
        if (!weight) return Unexpected(weight.error());
        wrong = wrong || block[at] == '~';
        const double given = weight->value_or(block[at] == '=' ? 100 : 0);
        question.answers.push_back(BankAnswer{given, GiftText(Trim(entry.substr(0, FindUnescaped(entry, "#"))))});
        at = next;
    }
    if (!wrong) return refuse("с кратким ответом");
    if (question.answers.size() < 2 || question.answers.size() > 4) {
        return Unexpected("у вопроса " + Excerpt(question.text) + " " + std::to_string(question.answers.size()) +
                          " ответов" + std::string(kOnlyChoice));
    }
    return question;
}

// ---- Aiken

// "B. text" or "B) text": the letter and the text.
std::optional<std::pair<char, std::string_view>> AikenOption(std::string_view line) {
    if (line.size() < 3 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')') || !IsBlank(line[2])) {
        return std::nullopt;
    }
    return std::pair(line[0], Trim(line.substr(3)));
}

class AikenReader {
public:
    Expected<std::vector<BankQuestion>, SourceErrors> Read(std::string_view text) {
        for (bool more = true; more;) {
            const std::string_view line = Trim(NextLine(text, more));
            const int lineNo = ++lineNo_;
            if (skipping_) {
                // The rest of a question refused already, up to its end.
                skipping_ = !line.empty() && !line.starts_with("ANSWER:");
                continue;
            }
            if (line.empty()) {
                if (!options_.empty()) Fail("после ответов вопроса нет строки «ANSWER: буква».");
                continue;
            }
            if (line.starts_with("ANSWER:")) {
                Answer(Trim(line.substr(7)));
            } else if (const auto option = AikenOption(line); option && !question_.text.empty()) {
                Option(option->first, option->second);
            } else if (options_.empty()) {
                if (question_.text.empty()) question_.line = lineNo;
                question_.text.append(question_.text.empty() ? "" : " ").append(line);
            } else {
                Fail("после ответов вопроса нет строки «ANSWER: буква».");
                question_.line = lineNo;
                question_.text = line;
            }
        }
        if (!question_.text.empty()) Fail("после ответов вопроса нет строки «ANSWER: буква».");
        if (!errors_.empty()) return Unexpected(std::move(errors_));
        return std::move(questions_);
    }

private:
    void Fail(std::string message) {
        errors_.Add(SourceError{question_.text.empty() ? lineNo_ : question_.line, std::move(message)});
        Reset();
    }
    void Reset() {
        question_ = BankQuestion{};
        options_.clear();
    }

    void Option(char letter, std::string_view text) {
        if (letter != static_cast<char>('A' + options_.size())) {
            skipping_ = true;
            return Fail("ответ " + std::string(1, letter) + " стоит не по порядку: ждали " +
                        std::string(1, static_cast<char>('A' + options_.size())) + ".");
        }
        options_.push_back(letter);
        question_.answers.push_back(BankAnswer{0, std::string(text)});
    }

    void Answer(std::string_view letter) {
        if (question_.text.empty()) return Fail("строка ANSWER без вопроса над ней.");
        const std::size_t size = question_.answers.size();
        if (size < 2 || size > 4) {
            return Fail("у вопроса " + Excerpt(question_.text) + " " + std::to_string(size) + " ответов" +
                        std::string(kOnlyChoice));
        }
        const std::size_t at = letter.size() == 1 ? std::string_view(options_).find(letter[0]) : std::string_view::npos;
        if (at == std::string_view::npos)
            return Fail("в строке ANSWER нет буквы одного из ответов " + Excerpt(letter) + ".");
        question_.answers[at].weight = 100;
        questions_.push_back(std::move(question_));
        Reset();
    }

    int lineNo_ = 0;
    bool skipping_ = false;
    BankQuestion question_;
    std::string options_;  // the letters so far
    std::vector<BankQuestion> questions_;
    SourceErrors errors_;
};

// ---- The test

bool IsWhole(double x) { return std::abs(x - std::round(x)) <= 0.001; }

// One band a reachable score while they are few, else ranges of about a tenth.
constexpr int kMostSingleBands = 21;
constexpr int kRangeBands = 10;

// The bands of the reachable scores, which run from `low` to `high`.
std::vector<SourceResult> ScoreBands(const ReachableScores& reachable, int high, bool rightAnswers) {
    const std::vector<int> scores = reachable.Scores();
    const std::string of = " из " + std::to_string(high) + ".";
    const std::string what = rightAnswers ? "Правильных ответов: " : "Набрано баллов: ";
    const std::size_t width = scores.size() <= kMostSingleBands ? 1 : (scores.size() + kRangeBands - 1) / kRangeBands;
    std::vector<SourceResult> bands;
    for (std::size_t k = 0; k < scores.size(); k += width) {
        const int from = scores[k];
        const int to = scores[std::min(scores.size(), k + width) - 1];
        const std::string text = from == to ? what + std::to_string(from) + of
                                            : what + "от " + std::to_string(from) + " до " + std::to_string(to) + of;
        bands.push_back(SourceResult{0, static_cast<std::int16_t>(from), static_cast<std::int16_t>(to), text});
    }
    return bands;
}

}  // namespace

std::optional<BankFormat> BankFormatNamed(std::string_view name) {
    if (name == "gift") return BankFormat::Gift;
    if (name == "aiken") return BankFormat::Aiken;
    return std::nullopt;
}

std::optional<BankFormat> BankFormatOf(std::string_view text, std::string_view extension) {
    if (FoldCase(extension) == ".gift") return BankFormat::Gift;
    bool braces = false;
    for (bool more = true; more;) {
        const std::string_view line = Trim(NextLine(text, more));
        if (line.starts_with("ANSWER:")) return BankFormat::Aiken;
        braces = braces || FindUnescaped(line, "{") != std::string_view::npos;
    }
    return braces ? std::optional(BankFormat::Gift) : std::nullopt;
}

namespace {

// The lines of a bank that hold a NUL byte, which no text may hold: a file in
// UTF-16 or not text at all has them on every line.
SourceErrors NulBytes(std::string_view text) {
    SourceErrors errors;
    int lineNo = 0;
    for (bool more = true; more;) {
        const std::string_view line = NextLine(text, more);
        ++lineNo;
        if (line.find('\0') != std::string_view::npos) {
            errors.Add(
                SourceError{lineNo,
                            "в строке нулевой байт, которого не бывает в тексте: сохраните файл как текст в UTF-8."});
        }
    }
    return errors;
}

}  // namespace

Expected<std::vector<BankQuestion>, SourceErrors> ReadBank(std::string_view text, BankFormat format) {
    text = WithoutByteOrderMark(text);
    if (SourceErrors nul = NulBytes(text); !nul.empty()) return Unexpected(std::move(nul));
    if (format == BankFormat::Aiken) return AikenReader().Read(text);
    std::vector<BankQuestion> questions;
    SourceErrors errors;
    for (const GiftChunk& chunk : GiftChunks(text)) {
        auto question = GiftQuestion(chunk);
        if (question) {
            questions.push_back(std::move(question).value());
        } else {
            errors.Add(SourceError{chunk.line, std::move(question).error()});
        }
    }
    if (!errors.empty()) return Unexpected(std::move(errors));
    return questions;
}

int PointStep(const std::vector<BankQuestion>& questions) {
    for (int step = 1; step < 100; ++step) {
        const bool whole = std::all_of(questions.begin(), questions.end(), [&](const BankQuestion& q) {
            return std::all_of(q.answers.begin(), q.answers.end(),
                               [&](const BankAnswer& a) { return IsWhole(a.weight * step / 100); });
        });
        if (whole) return step;
    }
    return 100;
}

Expected<TestSource, SourceErrors> BankTestSource(const std::string& title, const std::vector<BankQuestion>& questions,
                                                  const std::optional<std::vector<SourceResult>>& results) {
    SourceErrors errors;
    if (questions.empty()) errors.Add(SourceError{1, "в файле нет ни одного вопроса."});
    const int step = PointStep(questions);
    bool rightAnswers = step == 1;  // every answer right or wrong: a point is a right answer
    TestSource source;
    source.title = title;
    int low = 0;
    int high = 0;
    ReachableScores reachable;  // each question adds the points of one answer, or none
    reachable.Add(0);
    for (const BankQuestion& question : questions) {
        SourceQuestion q{question.line, question.text, {}};
        int least = 0;
        int most = 0;
        for (const BankAnswer& answer : question.answers) {
            const auto points = static_cast<int>(std::lround(answer.weight * step / 100));
            rightAnswers = rightAnswers && (points == 0 || points == 1);
            least = std::min(least, points);
            most = std::max(most, points);
            q.answers.push_back(SourceAnswer{static_cast<std::int16_t>(points), answer.text});
        }
        low += least;
        high += most;
        ReachableScores next = reachable;
        for (const SourceAnswer& answer : q.answers) next |= reachable.Plus(answer.points);
        if (auto problem = RecordProblem(QuestionRecord(q), "вопрос со всеми ответами")) {
            errors.Add(SourceError{question.line, std::move(*problem)});
        }
        if (high > kInt16Max - 1 || low < kInt16Min) {
            errors.Add(SourceError{question.line, "сумма баллов с этим вопросом может выйти за пределы от " +
                                                      std::to_string(kInt16Min) + " до " +
                                                      std::to_string(kInt16Max - 1) + "."});
            break;
        }
        reachable = next;
        source.questions.push_back(std::move(q));
    }
    source.results = results ? *results : ScoreBands(reachable, high, rightAnswers);
    if (!RecordsFit(RecordCount(source))) {
        errors.Add(SourceError{questions.empty() ? 1 : questions.back().line,
                               "слишком много вопросов: в файле теста может быть не больше " +
                                   std::to_string(kMostTestRecords) + " записей вместе с заголовком и результатами."});
    }
    TestRecord header;
    header.MainText = title;
    if (auto problem = RecordProblem(header, "название теста")) errors.AddFirst(SourceError{1, *problem});
    if (!errors.empty()) return Unexpected(std::move(errors));
    return source;
}

}  // namespace quorvel
