// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form3.h"

#include "links/web_links.h"
#include "windows/lifetime.h"
#include "windows/twips.h"
#include "windows/utf8_text.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace quorvel::ui;

namespace {

// From the press of next on this question on, the label advertises the
// astrology program; from the press on the second one, the test editor.
constexpr int kFirstAdvertQuestion = 5;
constexpr int kSecondAdvertQuestion = 10;

const QColor kAdvertColour(0x00, 0x00, 0xFF);

// A button caption shows "&" as it is, not as the mark of a shortcut key.
QString LiteralCaption(const std::string& text) { return FileText(text).replace('&', QLatin1String("&&")); }

}  // namespace

Form3::Form3() : FixedWindow("Form3", 9435, 4500) {
    Label1 = PlainLabel("Вопрос", this);
    Place(Label1, 360, 240, 7935, 615);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame1 = new QGroupBox("Выберите вариант ответа", this);
    Place(Frame1, 360, 1200, 8895, 2295);

    answers_ = new QButtonGroup(this);
    answers_->setExclusive(true);
    const int tops[] = {360, 840, 1320, 1800};
    QRadioButton** members[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(Frame1);
        Place(option, 240, tops[i], 8535, 375);
        answers_->addButton(option, i + 1);
        *members[i] = option;
    }

    Label2 = new ClickLabel("Выберите вариант ответа и нажмите кнопку Далее", this);
    Place(Label2, 360, 3720, 5415, 495);
    Label2->setWordWrap(true);
    Label2->setToolTip("Нажмите здесь для перехода по ссылке");
    Label2->setOpensPage(false);
    OnSignal(Label2, &ClickLabel::clicked, [this] { openAdvertisedPages(); });

    Command1 = new QPushButton("Далее >>", this);
    Place(Command1, 7440, 3720, 1455, 495);
    OnClick(Command1, [this] { next(); });

    NameForScreenReaders(Label1, Label1->text());
    NameForScreenReaders(Label2, Label2->text());
    NameForScreenReaders(Frame1, Frame1->title());
    NameForScreenReaders(Command1, Command1->text());
    // The question comes between the next button and the answers: it takes the
    // focus only when a new question is shown, and Tab goes on to the answers.
    SetTabOrder({Command1, Label1, Option1, Option2, Option3, Option4});
}

void Form3::present(const quorvel::TestRecord& question, int questionNo) {
    questionNo_ = questionNo;
    Label2->setOpensPage(questionNo_ >= kFirstAdvertQuestion);
    const int shown = quorvel::ShownAnswerCount(question.Count);
    Option4->setVisible(shown >= 4);
    Option3->setVisible(shown >= 3);
    for (int position = 1; position <= 4; ++position) {
        QRadioButton* option = options()[position - 1];
        const std::string& answer = quorvel::AnswerAt(question, position);
        option->setText(LiteralCaption(answer));
        NameForScreenReaders(option, FileText(answer));
    }
    Label1->setText(FileText(question.MainText));
    NameForScreenReaders(Label1, Label1->text());
    keepAnswersReachable();
    announceQuestion();
}

void Form3::keepAnswersReachable() {
    // Qt lets Tab into the group only at its checked option; when that one is
    // hidden, every shown option takes Tab, until another is chosen.
    const std::array<QRadioButton*, 4> all = options();
    const auto checked = std::find_if(all.begin(), all.end(), [](const QRadioButton* o) { return o->isChecked(); });
    const bool hiddenChoice = checked != all.end() && !(*checked)->isVisibleTo(this);
    if (checked == all.end()) return;
    for (QRadioButton* option : all) {
        const bool takesTab = hiddenChoice ? option->isVisibleTo(this) : option == *checked;
        const int policy = takesTab ? (option->focusPolicy() | Qt::TabFocus) : (option->focusPolicy() & ~Qt::TabFocus);
        option->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
    }
}

void Form3::announceQuestion() {
    // A screen reader speaks what takes the focus: once the window is open,
    // each new question takes it, also one worded like the last. Tab goes on
    // to the answers and back to the next button.
    if (!isVisible()) return;
    // Next pressed without the focus, as a reader's action presses it: the
    // focus comes to the question anew.
    if (Label1->hasFocus()) Label1->clearFocus();
    Label1->setFocus(Qt::OtherFocusReason);
}

void Form3::next() {
    if (questionNo_ >= kFirstAdvertQuestion) {
        SetColours(Label2, QColor(), kAdvertColour);
        Label2->setText("Программа Orbelin for Windows - Ваш гороскоп и прогноз бесплатно!");
    }
    if (questionNo_ >= kSecondAdvertQuestion) {
        Label2->setText("К программе выпущен редактор тестов! Скачай его прямо сейчас!");
    }
    NameForScreenReaders(Label2, Label2->text());

    quorvel::AnswerSelection selected{};
    for (int i = 0; i < 4; ++i) selected[i] = options()[i]->isChecked();
    emit nextPressed(selected);
}

void Form3::openAdvertisedPages() {
    if (questionNo_ >= kFirstAdvertQuestion) quorvel::OpenWebPage("orbelin.htm");
    if (questionNo_ >= kSecondAdvertQuestion) quorvel::OpenWebPage("test_ed.htm");
}
