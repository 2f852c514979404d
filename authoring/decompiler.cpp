// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/decompiler.h"

#include "authoring/source_format.h"
#include "authoring/source_text.h"
#include "engine/run.h"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// "Вопрос: text", or "Вопрос = "text"" for a text that the short form cannot hold.
std::string TextLine(std::string_view head, const std::string& text) {
    // Text that is not plain is written in quotes after "=". An empty plain text leaves just the
    // colon, with no blank at the end of the line.
    if (!IsPlainText(text)) return std::string(head) + " = " + QuotedText(text) + "\n";
    return std::string(head) + ":" + (text.empty() ? "" : " ") + text + "\n";
}

std::string NumberLine(std::string_view head, int number) {
    return std::string(head) + ": " + std::to_string(number) + "\n";
}

std::string FieldHead(std::string_view name) { return std::string(kFieldWord) + " " + std::string(name); }

void PutQuestion(std::string& out, const TestRecord& r) {
    out += "\n" + TextLine(kQuestionWord, r.MainText);
    int answers = 1;  // a question has at least one
    for (int position = 1; position <= 4; ++position) {
        // Remembers the last position with a text or points. Empty answers before it are still
        // written, because the order of the lines gives the positions: with answers 1 and 3 filled
        // and nothing else set, the second line is "(0)".
        if (!AnswerAt(r, position).empty() || PointsAt(r, position) != 0) answers = position;
    }
    for (int position = 1; position <= answers; ++position) {
        const std::string& text = AnswerAt(r, position);
        const std::string points = std::to_string(PointsAt(r, position));
        if (IsPlainText(text)) {
            out += "(" + points + ")" + (text.empty() ? "" : " ") + text + "\n";
        } else {
            out += std::string(kAnswerWord) + " (" + points + ") = " + QuotedText(text) + "\n";
        }
    }
    // Written just when the record's Count differs from the number of answer lines above, such as
    // a Count of 4 with two answers.
    if (r.Count != answers) out += NumberLine(kShownAnswersWords, r.Count);
}

// ": text" when the short form, cut at its first three blanks, gives the
// pieces; else "= "text"" when one quoted text does; else the four pieces.
std::string ResultTail(const std::array<std::string, 4>& pieces) {
    const std::string joined = pieces[0] + " " + pieces[1] + " " + pieces[2] + " " + pieces[3];
    // Drops the blanks that empty last pieces leave behind. When there is nothing but blanks, the
    // search finds no position, and adding 1 wraps it to 0, which gives an empty text.
    const std::string trimmed = joined.substr(0, joined.find_last_not_of(' ') + 1);
    for (const std::string& text : {trimmed, joined}) {
        // Splits the candidate again and takes it only if the same four pieces come back, so the
        // single text loses nothing. The shorter, trimmed one is tried first.
        if (SplitResultText(text) != pieces) continue;
        if (IsPlainText(text)) return ":" + (text.empty() ? "" : " " + text);
        return " = " + QuotedText(text);
    }
    // Reached when neither joined text splits back into the pieces, for instance because blanks
    // inside a piece move the cuts. Each piece is then quoted on its own.
    std::string quoted = " =";
    for (const auto& piece : pieces) quoted += " " + QuotedText(piece);
    return quoted;
}

// The band and the four answers go on the result line. The remaining fields get lines of their
// own, and only when they are not empty or zero.
void PutResult(std::string& out, const TestRecord& r) {
    out += ResultSourceLine(r) + "\n";
    if (!r.MainText.empty()) out += TextLine(FieldHead("MainText"), r.MainText);
    if (r.Count != 0) out += NumberLine(FieldHead("Count"), r.Count);
    if (r.Points3 != 0) out += NumberLine(FieldHead("Points3"), r.Points3);
    if (r.Points4 != 0) out += NumberLine(FieldHead("Points4"), r.Points4);
}

void PutHeader(std::string& out, const TestRecord& r, std::size_t questions) {
    out += TextLine(kTitleWord, r.MainText);
    // Without it the header counts the questions, and a test has one at least.
    if (questions == 0 || static_cast<std::size_t>(r.Count) != questions || r.Count < 0) {
        // Keeps a count that the question lines would not give, such as 5 in a header followed by
        // just 3 question records.
        out += NumberLine(kQuestionCountWords, r.Count);
    }
    static constexpr std::array<std::string_view, 4> kAnswers = {"Answer1", "Answer2", "Answer3", "Answer4"};
    static constexpr std::array<std::string_view, 4> kPoints = {"Points1", "Points2", "Points3", "Points4"};
    for (int position = 1; position <= 4; ++position) {
        if (!AnswerAt(r, position).empty()) out += TextLine(FieldHead(kAnswers[position - 1]), AnswerAt(r, position));
    }
    for (int position = 1; position <= 4; ++position) {
        if (PointsAt(r, position) != 0) out += NumberLine(FieldHead(kPoints[position - 1]), PointsAt(r, position));
    }
}

}  // namespace

// The record's Points2 is excluded, while the ".." form includes its end: Points1 0 and Points2 5
// give "0..4". A band that holds no score has no such form, so 5 and 5 are written "[5, 5)", which
// keeps both numbers.
std::string ResultSourceLine(const TestRecord& r) {
    const std::string band = r.Points1 < r.Points2
                                 ? std::to_string(r.Points1) + ".." + std::to_string(r.Points2 - 1)
                                 : "[" + std::to_string(r.Points1) + ", " + std::to_string(r.Points2) + ")";
    return std::string(kResultWord) + " " + band + ResultTail({r.Answer1, r.Answer2, r.Answer3, r.Answer4});
}

// Writes the header, the questions and the results in record order, leaving out fields whose
// values the source form implies. The empty check must come first, as the header is read from
// records[0].
Expected<std::string> DecompiledSource(const std::vector<TestRecord>& records) {
    if (records.empty()) return Unexpected(std::string("в файле нет ни одной записи, даже заголовка."));
    if (!RecordsFit(records.size())) {
        return Unexpected("в файле " + std::to_string(records.size()) +
                          " записей, а исходный текст описывает не "
                          "больше " +
                          std::to_string(kMostTestRecords) + ": номера записей 16-битные.");
    }
    // The header's count is capped by the records present: a header asking for 10 questions in a
    // file of 4 records gives 3. Records after the questions are written as results.
    const std::size_t questions =
        std::min(records.size() - 1, static_cast<std::size_t>(QuestionRecordCount(records[0].Count)));
    std::string out;
    PutHeader(out, records[0], questions);
    for (std::size_t k = 1; k <= questions; ++k) PutQuestion(out, records[k]);
    // PutQuestion starts with an empty line of its own, but PutResult does not, so one is put here
    // before the whole group, and only when there are results.
    if (questions + 1 < records.size()) out += "\n";
    for (std::size_t k = questions + 1; k < records.size(); ++k) PutResult(out, records[k]);
    return out;
}

}  // namespace quorvel
