// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/question_fit.h"

#include "engine/run.h"
#include "windows/form3.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace quorvel::editor {

// Finds what a question would lose on screen by laying it out in a real question window and
// comparing the sizes there. Measure makes the window at the first question and uses it again for
// later ones; it returns the text's shortfall first, then those of the answers in order, and
// nothing for what fits. FitMessage turns one shortfall into a sentence. The window is deleted
// here; if it is already gone, the QPointer is null and the delete does nothing.
QuestionFit::~QuestionFit() { delete window_.data(); }

std::vector<FitShortfall> QuestionFit::Measure(const TestRecord& question) {
    if (!window_) window_ = new Form3;
    Form3& window = *window_;
    // Until this call the reused window still holds the question measured before, so it comes
    // ahead of any measuring.
    window.present(question, 1);

    std::vector<FitShortfall> shortfalls;
    QLabel* label = window.Label1;
    // The height the wrapped text needs at the width the label has now.
    const int needed = label->heightForWidth(label->width());
    if (needed > label->height()) {
        shortfalls.push_back({0, needed, label->height(), label->fontMetrics().lineSpacing()});
    }
    const QRadioButton* options[] = {window.Option1, window.Option2, window.Option3, window.Option4};
    // Only the answers the window shows are measured; positions count from 1, the array from 0.
    for (int position = 1; position <= ShownAnswerCount(question.Count); ++position) {
        // An option does not wrap: its text gets what the style leaves beside the round mark.
        const QRadioButton* option = options[position - 1];
        QStyleOptionButton style;
        // Takes over the option's rectangle, font and state, without which the style would have no
        // width to divide.
        style.initFrom(option);
        style.text = option->text();
        const int room = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option).width();
        const int wanted = option->fontMetrics().horizontalAdvance(option->text());
        if (wanted > room) shortfalls.push_back({position, wanted, room, 0});
    }
    return shortfalls;
}

namespace {

// "4 строки", "11 пикселей": a number with its noun in the form Russian wants.
std::string Counted(int n, const char* one, const char* few, const char* many) {
    // The last two digits go first, as 11 to 14 break the rule of the last one: 21 takes `one`, 11
    // and 112 take `many`, 23 takes `few`.
    const int tens = n % 100;
    const int units = n % 10;
    const char* noun = (tens >= 11 && tens <= 14) ? many : units == 1 ? one : (units >= 2 && units <= 4) ? few : many;
    return std::to_string(n) + " " + noun;
}

std::string Pixels(int n) { return Counted(n, "пиксель", "пикселя", "пикселей"); }

}  // namespace

std::string FitMessage(const std::string& questionName, const FitShortfall& s) {
    const int missing = s.neededPx - s.availablePx;
    if (s.position == 0) {
        // A shortfall filled in without a line height has 0 there, which would divide by zero
        // below.
        const int height = s.lineHeightPx > 0 ? s.lineHeightPx : 1;
        // The label's own margins make a few pixels beyond whole lines.
        const int lines = (s.neededPx + height / 2) / height;
        // Rounded down, as a line cut in part is not counted as seen. With lines of 16 pixels, 83
        // needed and 70 available give 5 lines, 4 of them visible, and 13 pixels missing.
        const int shown = s.availablePx / height;
        return questionName + ": текст вопроса не помещается в окне вопроса: он занимает " +
               Counted(lines, "строку", "строки", "строк") + ", а видно " + std::to_string(shown) + "; не хватает " +
               Pixels(missing) + " по высоте.";
    }
    return questionName + ", ответ " + std::to_string(s.position) +
           ": текст не помещается в окне вопроса: он шире своего места на " + Pixels(missing) +
           ", и его конец не виден.";
}

}  // namespace quorvel::editor
