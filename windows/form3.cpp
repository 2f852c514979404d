// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form3.h"

#include "links/web_links.h"
#include "windows/lifetime.h"
#include "windows/twips.h"
#include "windows/utf8_text.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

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
    OnSignal(Label2, &ClickLabel::clicked, [this] { openAdvertisedPages(); });

    Command1 = new QPushButton("Далее >>", this);
    Place(Command1, 7440, 3720, 1455, 495);
    OnClick(Command1, [this] { next(); });

    NameForScreenReaders(Label1, Label1->text());
    NameForScreenReaders(Label2, Label2->text());
    NameForScreenReaders(Frame1, Frame1->title());
    NameForScreenReaders(Command1, Command1->text());
    SetTabOrder({Command1, Option1, Option2, Option3, Option4});
}

void Form3::present(const quorvel::TestRecord& question, int questionNo) {
    questionNo_ = questionNo;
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
    announceQuestion();
}

void Form3::announceQuestion() {
    // The focus stays on the next button, so that Space goes on answering;
    // its description carries the question, and a reader speaks a changed
    // description of the control with the focus. A question worded like the
    // last one is announced too.
    Command1->setAccessibleDescription(Label1->text());
    QAccessibleEvent changed(Command1, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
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
