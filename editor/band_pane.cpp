// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/band_pane.h"

#include "editor/document.h"
#include "editor/fields.h"
#include "engine/run.h"
#include "shared/int16.h"
#include "windows/utf8_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace quorvel::editor {

using ui::FileText;

// Builds the form for one result band and turns each change in it into an edit, sent through the
// edited signal as a label, a key and a function that applies the change to a record. showRecord
// goes the other way, from record to fields, and raises showing_ meanwhile so that the values it
// sets are not sent back as edits.
BandPane::BandPane(QWidget* parent) : RecordPane(parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(Caption(QStringLiteral("Сумма баллов от:"), this), 0, 0);
    low_ = new QSpinBox(this);
    low_->setRange(kInt16Min, kInt16Max);
    low_->setAccessibleName(QStringLiteral("Сумма баллов от"));
    grid->addWidget(low_, 0, 1);
    grid->addWidget(Caption(QStringLiteral("до (включительно):"), this), 0, 2);
    high_ = new QSpinBox(this);
    // The record holds one more than the score shown here, so the range stops one short of the
    // 16-bit maximum: 32766 is stored as 32767, and 32767 would not fit after the addition.
    high_->setRange(kInt16Min, kInt16Max - 1);
    high_->setAccessibleName(QStringLiteral("Сумма баллов до, включительно"));
    grid->addWidget(high_, 0, 3);
    addText(grid, 1, 5, QStringLiteral("Текст результата"));
    grid->setColumnStretch(4, 1);
    // tabOrder reads the field pointers, so this has to wait until all the fields are made.
    RouteHistoryKeys(this, tabOrder());

    connect(low_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int low) {
        if (showing_) return;
        emit edited({QStringLiteral("Нижняя граница результата"), kLowKey,
                     [low](TestRecord& r) { r.Points1 = static_cast<std::int16_t>(low); }});
    });
    connect(high_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int high) {
        if (showing_) return;
        emit edited({QStringLiteral("Верхняя граница результата"), kHighKey,
                     [high](TestRecord& r) { r.Points2 = static_cast<std::int16_t>(high + 1); }});
    });
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        // The text is captured now, so applying the edit does not depend on what the field holds
        // by then.
        emit edited({QStringLiteral("Текст результата"), kBandKey,
                     [text = TextOfEdit(text_)](TestRecord& r) { SetBandText(r, text); }});
    });
}

void BandPane::showRecord(const TestRecord& band) {
    const QScopedValueRollback<bool> showing(showing_, true);
    SetValueIfOther(low_, BandLow(band));
    SetValueIfOther(high_, BandHigh(band));
    // What the author typed stays, cursor and all, while it makes the same record.
    TestRecord typed = band;
    // The copy starts equal to the band and only its text pieces are replaced, so a difference
    // below can come only from the text.
    SetBandText(typed, TextOfEdit(text_));
    if (!(typed == band)) text_->setPlainText(FileText(BandText(band)));
    MarkCodePage(text_, ResultText(band));
    ShowBytesLeft(left_, BytesLeft(band));
}

void BandPane::setReadOnly(bool readOnly) {
    low_->setReadOnly(readOnly);
    high_->setReadOnly(readOnly);
    text_->setReadOnly(readOnly);
}

QWidgetList BandPane::tabOrder() const { return {low_, high_, text_}; }

}  // namespace quorvel::editor
