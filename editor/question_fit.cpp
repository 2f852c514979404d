// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/question_fit.h"

#include "engine/run.h"
#include "windows/form3.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace quorvel::editor {

QuestionFit::~QuestionFit() { delete window_.data(); }

std::vector<FitShortfall> QuestionFit::measure(const TestRecord& question) {
    if (!window_) window_ = new Form3;
    Form3& window = *window_;
    window.present(question);

    std::vector<FitShortfall> shortfalls;
    QLabel* label = window.Label1;
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height()) {
        shortfalls.push_back({0, needed, label->height(), label->fontMetrics().lineSpacing()});
    }
    const QRadioButton* options[] = {window.Option1, window.Option2, window.Option3, window.Option4};
    for (int position = 1; position <= ShownAnswerCount(question.Count); ++position) {
        // An option does not wrap: its text gets what the style leaves beside the round mark.
        const QRadioButton* option = options[position - 1];
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const int room = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option).width();
        const int wanted = option->fontMetrics().horizontalAdvance(option->text());
        if (wanted > room) shortfalls.push_back({position, wanted, room, 0});
    }
    return shortfalls;
}

std::string FitMessage(const std::string& questionName, const FitShortfall& s) {
    const std::string missing = std::to_string(s.neededPx - s.availablePx);
    if (s.position == 0) {
        const int lines = s.lineHeightPx > 0 ? (s.neededPx + s.lineHeightPx - 1) / s.lineHeightPx : 0;
        const int shown = s.lineHeightPx > 0 ? s.availablePx / s.lineHeightPx : 0;
        return questionName + ": текст вопроса не помещается в окне вопроса: в нём " + std::to_string(lines) +
               " строк(и), а видно " + std::to_string(shown) + "; не хватает " + missing + " пикс. по высоте.";
    }
    return questionName + ", ответ " + std::to_string(s.position) +
           ": текст не помещается в окне вопроса, он шире своего места на " + missing + " пикс.";
}

}  // namespace quorvel::editor
