// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/question_pane.h"

#include "editor/document.h"
#include "editor/fields.h"
#include "shared/int16.h"
#include "windows/utf8_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace quorvel::editor {

using ui::FileText;
using ui::FromUtf8;
using ui::ToUtf8;

// Lays out the fields of one question and turns what the author does in them into edits.
// showRecord carries a record into the fields; the handlers connected here carry a change back as
// a function to be run on a record, so the pane itself never writes to one. Setting a field from
// code can fire the same signals as typing, so showRecord raises showing_ and the handlers of such
// signals then stay silent. Answers are positions 1 to 4 in a record but 0 to 3 in the arrays.
QuestionPane::QuestionPane(QWidget* parent) : RecordPane(parent) {
    auto* grid = new QGridLayout(this);
    // Takes rows 0 to 2 and makes text_ and left_, which the code below relies on. The count
    // follows in row 3 and the answers in rows 4 to 7.
    addText(grid, 0, 4, QStringLiteral("Текст вопроса"));
    grid->addWidget(Caption(QStringLiteral("Число ответов:"), this), 3, 0);
    count_ = new QSpinBox(this);
    count_->setRange(2, 4);
    count_->setAccessibleName(QStringLiteral("Число ответов"));
    grid->addWidget(count_, 3, 1, Qt::AlignLeft);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        answerCaptions_[i] = Caption(QStringLiteral("Ответ %1:").arg(n), this);
        answerCaptions_[i]->setObjectName(QStringLiteral("answerCaption%1").arg(n));
        grid->addWidget(answerCaptions_[i], 4 + i, 0);
        answers_[i] = new QLineEdit(this);
        answers_[i]->setAccessibleName(QStringLiteral("Ответ %1").arg(n));
        grid->addWidget(answers_[i], 4 + i, 1);
        answerCaptions_[i]->setBuddy(answers_[i]);
        pointsCaptions_[i] = Caption(QStringLiteral("баллы:"), this);
        pointsCaptions_[i]->setObjectName(QStringLiteral("pointsCaption%1").arg(n));
        grid->addWidget(pointsCaptions_[i], 4 + i, 2);
        points_[i] = new QSpinBox(this);
        // The range is that of the record's 16-bit field, so the cast in the handler below loses
        // nothing.
        points_[i]->setRange(kInt16Min, kInt16Max);
        points_[i]->setAccessibleName(QStringLiteral("Баллы ответа %1").arg(n));
        grid->addWidget(points_[i], 4 + i, 3);
        pointsCaptions_[i]->setBuddy(points_[i]);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // Row 8 is empty: it shares the spare height with the question's text, so the answer rows stay
    // close together.
    grid->setRowStretch(8, 1);
    // Comes after the loop, because tabOrder() reads the pointers to all the fields.
    RouteHistoryKeys(this, tabOrder());

    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        // The function holds a copy of the text, not the field, so running it later gives the text
        // as it was at this edit.
        emit edited({QStringLiteral("Текст вопроса"), kQuestionKey,
                     [text = TextOfEdit(text_)](TestRecord& r) { r.MainText = text; }});
    });
    connect(count_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int count) {
        if (showing_) return;
        // With no key to merge by, each change of the count stays an undo step of its own.
        emit edited({QStringLiteral("Число ответов"), kNoMerge, [count](TestRecord& r) { SetAnswerCount(r, count); }});
    });
    for (int position = 1; position <= 4; ++position) {
        const int i = position - 1;
        // textEdited fires only for the author's typing, not for setText, so this handler needs no
        // look at showing_.
        connect(answers_[i], &QLineEdit::textEdited, this, [this, position](const QString& text) {
            // Each answer has its own key, so typing in one does not merge with another: position
            // 3 gives 3 + 2 = 5, which TypedText turns back into position 3.
            emit edited({QStringLiteral("Ответ %1").arg(position), kAnswerKey + position - 1,
                         [position, answer = ToUtf8(text)](TestRecord& r) { AnswerAt(r, position) = answer; }});
        });
        connect(points_[i], qOverload<int>(&QSpinBox::valueChanged), this, [this, position](int points) {
            if (showing_) return;
            emit edited(
                {QStringLiteral("Баллы ответа %1").arg(position), kPointsKey + position - 1,
                 [position, points](TestRecord& r) { PointsAt(r, position) = static_cast<std::int16_t>(points); }});
        });
    }
}

void QuestionPane::showRecord(const TestRecord& question) {
    // Puts the old value back however the function is left.
    const QScopedValueRollback<bool> showing(showing_, true);
    // Setting the text moves the cursor to the start, so it is done only when the text differs;
    // otherwise showing the record again after a keystroke would disturb the typing.
    if (TextOfEdit(text_) != question.MainText) text_->setPlainText(FileText(question.MainText));
    MarkCodePage(text_, question.MainText);
    const int shown = AnswerCount(question);
    SetValueIfOther(count_, shown);
    // Hidden answers are filled too, so that raising the count reveals this record's values and
    // not those of one shown earlier. With a count of 2, rows 3 and 4 vanish along with their
    // captions.
    for (int position = 1; position <= 4; ++position) {
        const int i = position - 1;
        SetTextIfOther(answers_[i], FromUtf8(AnswerAt(question, position)));
        MarkCodePage(answers_[i], AnswerAt(question, position));
        SetValueIfOther(points_[i], PointsAt(question, position));
        const bool visible = position <= shown;
        QWidget* row[] = {answers_[i], points_[i], answerCaptions_[i], pointsCaptions_[i]};
        for (QWidget* field : row) field->setVisible(visible);
    }
    ShowBytesLeft(left_, BytesLeft(question));
}

void QuestionPane::setReadOnly(bool readOnly) {
    // Read-only rather than disabled, so the text can still be selected and copied.
    text_->setReadOnly(readOnly);
    count_->setReadOnly(readOnly);
    for (int i = 0; i < 4; ++i) {
        answers_[i]->setReadOnly(readOnly);
        points_[i]->setReadOnly(readOnly);
    }
}

QWidgetList QuestionPane::tabOrder() const {
    QWidgetList fields{text_, count_};
    // Each answer is followed by its points. Hidden fields are listed as well, since Tab skips
    // them by itself.
    for (int i = 0; i < 4; ++i) fields << answers_[i] << points_[i];
    return fields;
}

}  // namespace quorvel::editor
