// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/gift_export.h"

#include "authoring/decompiler.h"
#include "engine/run.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace quorvel {

namespace {

// The grades Moodle accepts between 0 and 100 %, as fractions of the full
// grade, and as Moodle writes them.
struct Grade {
    long long numerator;
    long long denominator;
    const char* percent;
};
// Grades run from the largest down, which NearestInnerGrade relies on to settle ties. 0 and 100
// are absent, so points that are neither zero nor as large as the largest never get either weight.
constexpr Grade kInnerGrades[] = {
    {9, 10, "90"},      {5, 6, "83.33333"}, {4, 5, "80"},  {3, 4, "75"},       {7, 10, "70"},
    {2, 3, "66.66667"}, {3, 5, "60"},       {1, 2, "50"},  {2, 5, "40"},       {1, 3, "33.33333"},
    {3, 10, "30"},      {1, 4, "25"},       {1, 5, "20"},  {1, 6, "16.66667"}, {1, 7, "14.28571"},
    {1, 8, "12.5"},     {1, 9, "11.11111"}, {1, 10, "10"}, {1, 20, "5"},
};

// The grade nearest to size ÷ largest (0 < size < largest); of two as near, the larger.
const char* NearestInnerGrade(long long size, long long largest) {
    const Grade* best = &kInnerGrades[0];
    // |size/largest − n/d| compared as |size·d − n·largest| / d, the common largest left out.
    const auto distance = [&](const Grade& g) { return std::llabs(size * g.denominator - g.numerator * largest); };
    for (const Grade& g : kInnerGrades) {
        // The fractions are compared crosswise, so no rounding enters. For 9 of 20 points, 50 % is
        // off by |9·2 − 1·20| = 2 over 2 and 40 % by |9·5 − 2·20| = 5 over 5; 5·2 < 2·5 is false,
        // so 50 stays. With < the earlier, larger grade wins a tie.
        if (distance(g) * best->denominator < distance(*best) * g.denominator) best = &g;
    }
    return best->percent;
}

// A text that GIFT would read as a format mark and, at the start of a
// question's line, as a comment or a category: "[plain]" before it keeps it
// the text.
std::string Marked(const std::string& escaped, bool startsALine) {
    // GiftEscaped leaves square brackets alone, so marks are guarded here. A text that itself
    // begins with "[plain]" needs another before it: the reader takes off one and keeps the rest
    // as text.
    std::vector<std::string_view> starts = {"[html]", "[moodle]", "[plain]", "[markdown]"};
    if (startsALine) starts.insert(starts.end(), {"//", "$CATEGORY"});
    for (const std::string_view start : starts) {
        if (escaped.starts_with(start)) return "[plain]" + escaped;
    }
    return escaped;
}

std::string OneLineComment(const std::string& text) {
    std::string line;
    // A line break left in would end the comment, and the rest of the text would be read as part
    // of a question.
    for (const char c : text) line += c == '\r' || c == '\n' ? ' ' : c;
    return line;
}

}  // namespace

std::string GiftAnswerMark(std::int16_t points, const std::vector<std::int16_t>& all, bool firstOfMost) {
    const auto [least, most] = std::minmax_element(all.begin(), all.end());
    // This test comes before the one for zero: where all answers are worth 0, they are also the
    // most, and one must still get "=". `all` must hold at least one value, as the iterators are
    // dereferenced.
    if (points == *most) return firstOfMost ? "=" : "~%100%";
    if (points == 0) return "~";
    const long long largest = std::max(std::llabs(*least), std::llabs(*most));
    // Widened before the sign is dropped, so that -32768 has a size too.
    const long long size = std::llabs(points);
    const std::string sign = points < 0 ? "-" : "";
    if (size == largest) return "~%" + sign + "100%";
    // Here 0 < size < largest, as NearestInnerGrade requires. With points 2 and -1, the -1 has
    // size 1 of 2 and becomes "~%-50%".
    return "~%" + sign + NearestInnerGrade(size, largest) + "%";
}

std::string GiftEscaped(const std::string& text) {
    std::string escaped;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            escaped += "\\n";
            continue;
        }
        // The backslash is escaped as well, so a backslash and an "n" typed in the text are not
        // read back as a line break.
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string GiftBankText(const std::vector<TestRecord>& records) {
    if (records.empty()) return {};
    // The count in the header is capped by the records there are, so a header that promises more
    // cannot lead past the end.
    const std::size_t questions =
        std::min(records.size() - 1, static_cast<std::size_t>(QuestionRecordCount(records[0].Count)));
    std::string out = "// " + OneLineComment(records[0].MainText) + "\n";
    if (questions + 1 < records.size()) {
        out += "//\n// Результаты теста; в Moodle их нет, а quorvel-tst import --results берёт их из таких строк:\n";
        for (std::size_t k = questions + 1; k < records.size(); ++k) {
            out += "// " + OneLineComment(ResultSourceLine(records[k])) + "\n";
        }
    }
    for (std::size_t k = 1; k <= questions; ++k) {
        const TestRecord& r = records[k];
        const int shown = ShownAnswerCount(r.Count);
        std::vector<std::int16_t> points;
        for (int position = 1; position <= shown; ++position) points.push_back(PointsAt(r, position));
        // The empty line before each question ends the one above it for a reader of the bank.
        out += "\n" + Marked(GiftEscaped(r.MainText), true) + " {\n";
        bool mostWritten = false;
        for (int position = 1; position <= shown; ++position) {
            const std::int16_t p = PointsAt(r, position);
            const bool most = p == *std::max_element(points.begin(), points.end());
            // Only the first answer with the most points gets "=": points 2, 2, 0 give "=",
            // "~%100%", "~".
            out += "\t" + GiftAnswerMark(p, points, most && !mostWritten) +
                   Marked(GiftEscaped(AnswerAt(r, position)), false) + "\n";
            mostWritten = mostWritten || most;
        }
        out += "}\n";
    }
    return out;
}

}  // namespace quorvel
