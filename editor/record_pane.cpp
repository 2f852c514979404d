// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/record_pane.h"

#include "editor/document.h"
#include "editor/fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace quorvel::editor {

// Holds what the record panes share: the way from a typing key back to the text it names, and the
// long text field with its caption and counter.
std::optional<std::string> TypedText(const TestRecord& record, int typingKey) {
    if (typingKey == kTitleKey || typingKey == kQuestionKey) return record.MainText;
    // The four answer keys run from 3 to 6, so key 5 is position 3.
    if (typingKey >= kAnswerKey && typingKey < kAnswerKey + 4) return AnswerAt(record, typingKey - kAnswerKey + 1);
    if (typingKey == kBandKey) return BandText(record);
    return std::nullopt;
}

// A pane must have called addText before this, as text_ is null until then.
void RecordPane::focusText(Qt::FocusReason reason) { text_->setFocus(reason); }

void RecordPane::addText(QGridLayout* grid, int row, int columns, const QString& name) {
    auto* caption = Caption(name + QLatin1Char(':'), this);
    grid->addWidget(caption, row, 0, 1, columns);
    text_ = new QPlainTextEdit(this);
    caption->setBuddy(text_);
    // Otherwise Tab would put a tab character into the text instead of moving on.
    text_->setTabChangesFocus(true);
    text_->setAccessibleName(name);
    grid->addWidget(text_, row + 1, 0, 1, columns);
    // Stays empty until the pane's showRecord fills it.
    left_ = new QLabel(this);
    grid->addWidget(left_, row + 2, 0, 1, columns);
}

}  // namespace quorvel::editor
