// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "windows/form5.h"

#include "program/module1.h"
#include "shared/number_text.h"
#include "windows/lifetime.h"
#include "windows/twips.h"
#include "windows/utf8_text.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

using namespace quorvel::ui;

namespace {

constexpr int kSmallestFontSize = 8;
constexpr int kLargestFontSize = 26;

// The size a text asks for, or nothing when it does not fit in 16 bits.
std::optional<std::int16_t> RequestedSize(const QString& text) {
    const auto size = quorvel::TryRoundToInt16(quorvel::ParseLeadingNumber(ToUtf8(text)), "размер шрифта");
    return size ? std::optional<std::int16_t>(*size) : std::nullopt;
}

}  // namespace

Form5::Form5() : FixedWindow("Настройки", 4320, 1470) {
    setBackground(QColor(0x00, 0xC0, 0x00));

    Label1 = PlainLabel("Размер шрифта в окне результатов:", this);
    Place(Label1, 120, 240, 3015, 255);
    SetColours(Label1, QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00));
    NameForScreenReaders(Label1, Label1->text());

    Text1 = new QLineEdit(this);
    Place(Text1, 3240, 240, 855, 285);
    NameForScreenReaders(Text1, Label1->text());

    Command1 = new QPushButton("ОК", this);
    Place(Command1, 3240, 720, 855, 495);
    PaintButton(Command1, QColor(0xFF, 0xFF, 0x00));
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    NameForScreenReaders(Command1, Command1->text());

    SetTabOrder({Text1, Command1});
    OnClick(Command1, [this] { acceptSize(); });

    Text1->setText(FromUtf8(quorvel::FormatNumberText(Модуль1::FontSize)));
}

void Form5::acceptSize() {
    // A refused size leaves the setting as it was, so it is never kept or saved.
    const std::optional<std::int16_t> size = RequestedSize(Text1->text());
    if (!size || *size > kLargestFontSize || *size < kSmallestFontSize) {
        ShowErrorBox("Ошибка", "Введен некорректный размер шрифта!");
        return;
    }
    Модуль1::FontSize = *size;
    close();
}
