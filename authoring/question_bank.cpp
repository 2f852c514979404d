// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/question_bank.h"

#include "authoring/character_names.h"
#include "authoring/html_text.h"
#include "authoring/reachable_scores.h"
#include "authoring/source_text.h"
#include "shared/int16.h"

#include <algorithm>
#include <array>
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

// "[html]" and its kin, which may stand before a question's text and before
// each answer: the mark is taken off `s`, and whether it was "[html]".
enum class TextFormat { None, Html, Other };

TextFormat TakeTextFormat(std::string_view& s) {
    for (const std::string_view format : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
        if (s.starts_with(format)) {
            s = Trim(s.substr(format.size()));
            return format == "[html]" ? TextFormat::Html : TextFormat::Other;
        }
    }
    return TextFormat::None;
}

// The plain text of a piece of a GIFT question, in the format it is written in.
std::string GiftPlainText(std::string_view s, TextFormat format) {
    std::string text = GiftText(s);
    return format == TextFormat::Html ? PlainTextOfHtml(text) : text;
}

// Blanks and line breaks at both ends taken off.
std::string_view TrimBank(std::string_view s) {
    while (!s.empty() && IsBankBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBankBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<GiftChunk> GiftChunks(std::string_view text, BankDropped& dropped) {
    std::vector<GiftChunk> chunks;
    GiftChunk chunk;
    int depth = 0;  // inside braces a blank line does not end the question
    int lineNo = 0;
    for (bool more = true; more;) {
        const std::string_view line = NextLine(text, more);
        ++lineNo;
        const std::string_view trimmed = Trim(line);
        if (trimmed.starts_with("//")) continue;
        if (trimmed.starts_with("$CATEGORY:")) {
            ++dropped.categories;
            continue;
        }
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
    std::string_view number = TrimBank(text);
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

// Where the general feedback "####" of the answers starts, or their end.
std::size_t GeneralFeedback(std::string_view block) {
    for (std::size_t at = FindUnescaped(block, "#"); at != std::string_view::npos;
         at = FindUnescaped(block, "#", at + 1)) {
        if (block.substr(at, 4) == "####") return at;
    }
    return block.size();
}

// A question as read, or why it cannot be imported.
struct GiftRead {
    BankQuestion question;
    BankDropped dropped;
    bool severalRight = false;  // no "=" and more than one positive weight
};

Expected<GiftRead, std::string> GiftQuestion(const GiftChunk& chunk) {
    GiftRead read;
    std::string_view s = TrimBank(chunk.text);
    if (s.starts_with("::")) {
        const std::size_t close = s.find("::", 2);
        if (close == std::string_view::npos) return Unexpected(std::string("название вопроса не закрыто «::»."));
        s = TrimBank(s.substr(close + 2));
        ++read.dropped.names;
    }
    const TextFormat format = TakeTextFormat(s);
    read.dropped.formats += format == TextFormat::None ? 0 : 1;
    const std::size_t open = FindUnescaped(s, "{");
    const std::size_t close = open == std::string_view::npos ? open : FindUnescaped(s, "}", open + 1);
    if (open == std::string_view::npos) {
        return Unexpected("у вопроса " + Excerpt(OneLine(s)) + " нет ответов в фигурных скобках" +
                          std::string(kOnlyChoice));
    }
    if (close == std::string_view::npos) return Unexpected(std::string("ответы вопроса не закрыты скобкой «}»."));
    // The blank stands where the answers stood, with what is around them as it is.
    const std::string_view after = s.substr(close + 1);
    const std::string text = TrimBank(after).empty() ? std::string(TrimBank(s.substr(0, open)))
                                                     : std::string(s.substr(0, open)) + "_____" + std::string(after);
    BankQuestion& question = read.question;
    question = BankQuestion{chunk.line, GiftPlainText(text, format), {}};

    std::string_view block = TrimBank(s.substr(open + 1, close - open - 1));
    if (const std::size_t general = GeneralFeedback(block); general < block.size()) {
        read.dropped.feedback += TrimBank(block.substr(general + 4)).empty() ? 0 : 1;
        block = TrimBank(block.substr(0, general));
    }
    const std::string folded = FoldCase(TrimBank(block.substr(0, FindUnescaped(block, "#"))));
    const auto refuse = [&](std::string_view kind) {
        return Unexpected("вопрос " + Excerpt(question.text) + " - " + std::string(kind) + std::string(kOnlyChoice));
    };
    if (block.empty()) return refuse("эссе");
    if (block.starts_with('#')) return refuse("числовой");
    if (folded == "t" || folded == "f" || folded == "true" || folded == "false") return refuse("«верно или неверно»");
    if (block.find("->") != std::string_view::npos) return refuse("на соответствие");

    bool wrong = false;  // a "~" answer: all "=" make a short-answer question
    bool right = false;  // an "=" answer
    int positive = 0;
    for (std::size_t at = FindUnescaped(block, "=~"); at != std::string_view::npos;) {
        const std::size_t next = FindUnescaped(block, "=~", at + 1);
        std::string_view entry = TrimBank(block.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        TextFormat answerFormat = TakeTextFormat(entry);
        auto weight = GiftWeight(entry);
        if (!weight) return Unexpected(weight.error());
        entry = TrimBank(entry);
        if (answerFormat == TextFormat::None) answerFormat = TakeTextFormat(entry);
        read.dropped.formats += answerFormat == TextFormat::None ? 0 : 1;
        wrong = wrong || block[at] == '~';
        right = right || block[at] == '=';
        const double given = weight->value_or(block[at] == '=' ? 100 : 0);
        positive += given > 0 ? 1 : 0;
        const std::size_t feedback = FindUnescaped(entry, "#");
        if (feedback != std::string_view::npos && !TrimBank(entry.substr(feedback + 1)).empty()) {
            ++read.dropped.feedback;
        }
        // An answer's text takes the question's format unless it has its own.
        const TextFormat textFormat = answerFormat == TextFormat::None ? format : answerFormat;
        question.answers.push_back(BankAnswer{given, GiftPlainText(TrimBank(entry.substr(0, feedback)), textFormat)});
        at = next;
    }
    if (!wrong) return refuse("с кратким ответом");
    if (question.answers.size() < 2 || question.answers.size() > 4) {
        return Unexpected("у вопроса " + Excerpt(question.text) + " " + std::to_string(question.answers.size()) +
                          " ответов" + std::string(kOnlyChoice));
    }
    read.severalRight = !right && positive > 1;
    return read;
}

// ---- Aiken

// The Latin letter of an option's letter: A to Z, or the Cyrillic А, В, С
// and Д that stand on a Russian keyboard where A, B, C and D are thought to be.
std::optional<std::pair<char, std::size_t>> AikenLetter(std::string_view line) {
    if (!line.empty() && line[0] >= 'A' && line[0] <= 'Z') return std::pair(line[0], std::size_t{1});
    static constexpr std::pair<std::string_view, char> kCyrillic[] = {{"\xD0\x90", 'A'},
                                                                      {"\xD0\x92", 'B'},
                                                                      {"\xD0\xA1", 'C'},
                                                                      {"\xD0\x94", 'D'}};
    for (const auto& [letter, latin] : kCyrillic) {
        if (line.starts_with(letter)) return std::pair(latin, letter.size());
    }
    return std::nullopt;
}

// An option: "B. text", "B) text", and where `next` is the letter that comes
// next, also "B.text" and the Cyrillic letters: the letter and the text.
std::optional<std::pair<char, std::string_view>> AikenOption(std::string_view line, char next) {
    const auto letter = AikenLetter(line);
    if (!letter) return std::nullopt;
    const auto [latin, size] = *letter;
    if (line.size() <= size + 1 || (line[size] != '.' && line[size] != ')')) return std::nullopt;
    const std::string_view text = Trim(line.substr(size + 1));
    const bool strict = size == 1 && IsBlank(line[size + 1]);
    if (text.empty() || (!strict && latin != next)) return std::nullopt;
    return std::pair(latin, text);
}

class AikenReader {
public:
    BankReading Read(std::string_view text) {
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
            } else if (const auto option = AikenOption(line, static_cast<char>('A' + options_.size()));
                       option && !question_.text.empty()) {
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
        return std::move(reading_);
    }

private:
    void Fail(std::string message) {
        reading_.skipped.Add(SourceError{question_.text.empty() ? lineNo_ : question_.line, std::move(message)});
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
        const auto latin = AikenLetter(letter);
        const std::size_t at = latin && latin->second == letter.size() ? std::string_view(options_).find(latin->first)
                                                                       : std::string_view::npos;
        if (at == std::string_view::npos)
            return Fail("в строке ANSWER нет буквы одного из ответов " + Excerpt(letter) + ".");
        question_.answers[at].weight = 100;
        reading_.questions.push_back(std::move(question_));
        Reset();
    }

    int lineNo_ = 0;
    bool skipping_ = false;
    BankQuestion question_;
    std::string options_;  // the letters so far
    BankReading reading_;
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

bool LooksLikeBank(std::string_view text) {
    bool first = true;
    std::string_view rest = text;
    for (bool more = true; more;) {
        const std::string_view line = Trim(NextLine(rest, more));
        if (line.empty()) continue;
        if (first && line.starts_with('#')) return false;
        first = false;
        for (const std::string_view word : {kTitleWord, kQuestionWord}) {
            if (line.starts_with(word) && Trim(line.substr(word.size())).starts_with(':')) return false;
        }
    }
    return BankFormatOf(text, "").has_value();
}

namespace {

constexpr const char* kNotText = "сохраните файл как текст в UTF-8.";

// The lines of a bank that hold a NUL byte, which no text may hold, or bytes
// that are not UTF-8, as a file in Windows-1251 has.
SourceErrors NotTextLines(std::string_view text) {
    SourceErrors errors;
    int lineNo = 0;
    for (bool more = true; more;) {
        const std::string_view line = NextLine(text, more);
        ++lineNo;
        if (line.find('\0') != std::string_view::npos) {
            errors.Add(
                SourceError{lineNo, std::string("в строке нулевой байт, которого не бывает в тексте: ") + kNotText});
        } else if (!IsUtf8(line)) {
            errors.Add(SourceError{lineNo, std::string("строка не в кодировке UTF-8 (может быть, в Windows-1251); ") +
                                               kNotText});
        }
    }
    return errors;
}

// Whether the bytes start as text in UTF-16 does: NUL bytes, as the high
// byte of ASCII characters is, all in even places or all in odd ones, and
// more than a stray one.
bool LooksLikeUtf16(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 64);
    std::array<int, 2> nul = {0, 0};
    for (std::size_t k = 0; k < head.size(); ++k) nul[k % 2] += head[k] == '\0' ? 1 : 0;
    return std::min(nul[0], nul[1]) == 0 && std::max(nul[0], nul[1]) >= 2;
}

// The UTF-8 text of UTF-16 bytes after their byte-order mark; nothing when
// they are not UTF-16.
std::optional<std::string> Utf8OfUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const auto unit = [&](std::size_t k) {
        const auto first = static_cast<unsigned char>(bytes[k]);
        const auto second = static_cast<unsigned char>(bytes[k + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
        char32_t c = unit(k);
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (k + 2 >= bytes.size()) return std::nullopt;
            const char32_t low = unit(k + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            k += 2;
        }
        AppendUtf8(text, c);
    }
    return text;
}

}  // namespace

Expected<std::string, SourceErrors> BankText(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (little || bytes.starts_with("\xFE\xFF")) {
        auto text = Utf8OfUtf16(bytes.substr(2), !little);
        if (!text) {
            SourceErrors errors;
            errors.Add(
                SourceError{1, std::string("файл начинается меткой UTF-16, но дальше не текст в UTF-16; ") + kNotText});
            return Unexpected(std::move(errors));
        }
        bytes = *text;
        if (SourceErrors bad = NotTextLines(bytes); !bad.empty()) return Unexpected(std::move(bad));
        return std::move(*text);
    }
    bytes = WithoutByteOrderMark(bytes);
    if (LooksLikeUtf16(bytes)) {
        SourceErrors errors;
        errors.Add(SourceError{1, std::string("файл, похоже, в UTF-16 без метки порядка байтов; ") + kNotText});
        return Unexpected(std::move(errors));
    }
    if (SourceErrors bad = NotTextLines(bytes); !bad.empty()) return Unexpected(std::move(bad));
    return std::string(bytes);
}

Expected<BankReading, SourceErrors> ReadBank(std::string_view bytes, BankFormat format) {
    auto text = BankText(bytes);
    if (!text) return Unexpected(std::move(text).error());
    if (format == BankFormat::Aiken) return AikenReader().Read(*text);
    BankReading reading;
    for (const GiftChunk& chunk : GiftChunks(*text, reading.dropped)) {
        auto read = GiftQuestion(chunk);
        if (!read) {
            reading.skipped.Add(SourceError{chunk.line, std::move(read).error()});
            continue;
        }
        if (read->severalRight) {
            ++reading.changed;
            reading.notes.Add(
                SourceError{chunk.line,
                            "у вопроса " + Excerpt(read->question.text) +
                                " нет ответа «=», а верных ответов несколько (в Moodle можно отметить несколько): "
                                "он импортирован как вопрос с выбором одного ответа, веса ответов стали баллами."});
        }
        reading.dropped.feedback += read->dropped.feedback;
        reading.dropped.formats += read->dropped.formats;
        reading.dropped.names += read->dropped.names;
        reading.questions.push_back(std::move(read->question));
    }
    return reading;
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

std::optional<std::string> TitleProblem(const std::string& title) {
    TestRecord header;
    header.MainText = title;
    return RecordProblem(header, "название теста");
}

TestSource BankTestSource(const std::string& title, const std::vector<BankQuestion>& questions,
                          const std::optional<std::vector<SourceResult>>& results, SourceErrors& skipped) {
    const int step = PointStep(questions);
    bool rightAnswers = step == 1;  // every answer right or wrong: a point is a right answer
    TestSource source;
    source.title = title;
    int low = 0;
    int high = 0;
    RunScores run;
    // The header, and one record each result.
    const std::size_t otherRecords = 1 + (results ? results->size() : 0);
    for (const BankQuestion& question : questions) {
        SourceQuestion q{question.line, question.text, {}};
        int least = 0;
        int most = 0;
        bool right = true;
        for (const BankAnswer& answer : question.answers) {
            const auto points = static_cast<int>(std::lround(answer.weight * step / 100));
            right = right && (points == 0 || points == 1);
            least = std::min(least, points);
            most = std::max(most, points);
            q.answers.push_back(SourceAnswer{static_cast<std::int16_t>(points), answer.text});
        }
        if (auto problem = RecordProblem(QuestionRecord(q), "вопрос со всеми ответами")) {
            skipped.AddByLine(SourceError{question.line, std::move(*problem)});
            continue;
        }
        if (high + most > kInt16Max - 1 || low + least < kInt16Min) {
            skipped.AddByLine(SourceError{question.line, "сумма баллов с этим вопросом может выйти за пределы от " +
                                                             std::to_string(kInt16Min) + " до " +
                                                             std::to_string(kInt16Max - 1) + "."});
            continue;
        }
        // Bands of the score are about a tenth of the questions at most, which leaves room enough.
        if (!RecordsFit(otherRecords + source.questions.size() + 1 + (results ? 0 : kMostSingleBands))) {
            skipped.AddByLine(SourceError{question.line, "слишком много вопросов: в файле теста может быть не больше " +
                                                             std::to_string(kMostTestRecords) +
                                                             " записей вместе с заголовком и результатами."});
            continue;
        }
        low += least;
        high += most;
        rightAnswers = rightAnswers && right;
        // The bands follow the sums, which stay within 16 bits as the sum of the most points does.
        if (!results) static_cast<void>(run.Press(QuestionRecord(q)));
        source.questions.push_back(std::move(q));
    }
    source.results = results ? *results : ScoreBands(run.Scores(), high, rightAnswers);
    return source;
}

namespace {

// "3 вопроса" and the like: the noun after a number, by Russian rules.
std::string Counted(std::size_t n, const char* one, const char* few, const char* many) {
    const std::size_t tens = n % 100;
    const std::size_t units = n % 10;
    const char* noun = tens >= 11 && tens <= 14 ? many : units == 1 ? one : units >= 2 && units <= 4 ? few : many;
    return std::to_string(n) + " " + noun;
}

}  // namespace

std::string ImportSummary(const BankReading& reading, std::size_t imported) {
    std::string summary = "Импортировано вопросов: " + std::to_string(imported) +
                          ", пропущено: " + std::to_string(ErrorCount(reading.skipped));
    if (reading.changed > 0) {
        summary += ", с несколькими верными ответами импортированы как вопросы с выбором одного: " +
                   std::to_string(reading.changed);
    }
    std::string dropped;
    const auto drop = [&](int count, const char* one, const char* few, const char* many) {
        if (count > 0) dropped.append(dropped.empty() ? "" : ", ").append(Counted(count, one, few, many));
    };
    const BankDropped& d = reading.dropped;
    drop(d.feedback, "отзыв", "отзыва", "отзывов");
    drop(d.categories, "категория", "категории", "категорий");
    drop(d.formats, "пометка формата текста", "пометки формата текста", "пометок формата текста");
    drop(d.names, "название вопроса", "названия вопросов", "названий вопросов");
    summary += dropped.empty() ? "." : "; отброшено то, чему в тесте нет места: " + dropped + ".";
    return summary;
}

}  // namespace quorvel
