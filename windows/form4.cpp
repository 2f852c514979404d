// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form4.h"

#include "links/web_links.h"
#include "program/module1.h"
#include "windows/fonts.h"
#include "windows/lifetime.h"
#include "windows/twips.h"

#include <QPlainTextEdit>

using namespace quorvel::ui;

// Builds the results window once, in its constructor: a text box with a fixed vertical scroll bar
// and, under it, a link label that opens a web page. The box starts empty, and
// RunWindows::SetResultText fills it before the window is shown.
Form4::Form4() : FixedWindow("Результаты тестирования", 6510, 4185) {
    Text1 = new QPlainTextEdit(this);
    Place(Text1, 120, 120, 6255, 3615);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the link instead of typing a tab character.
    Text1->setTabChangesFocus(true);
    QFont font = DesignFont("Times New Roman", 14.25);
    // The size the user set; a size no font can take keeps the designed one.
    if (Модуль1::FontSize > 0) font.setPointSize(Модуль1::FontSize);
    Text1->setFont(font);
    NameForScreenReaders(Text1, "Результаты тестирования");

    Label1 = new ClickLabel("Волнует конкретный вопрос? Задай его астрологу - узнай верный ответ!", this);
    Place(Label1, 240, 3840, 5895, 255);
    SetColours(Label1, QColor(), QColor(0x00, 0x00, 0xFF));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(DesignFont("MS Sans Serif", 8.25, false, false, true));
    OnSignal(Label1, &ClickLabel::clicked, [] { quorvel::OpenWebPage("horar.htm"); });
    NameForScreenReaders(Label1, Label1->text());

    // Link labels are added after the listed controls by SetTabOrder itself.
    SetTabOrder({Text1});
}
