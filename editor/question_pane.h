// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/fields.h"
#include "engine/record_format.h"

#include <QWidget>

#include <array>

class EditorTest;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace quorvel::editor {

// The fields of one question: its text, the bytes its texts have left, how
// many answers it shows, and each answer's text and points.
class QuestionPane : public QWidget {
    Q_OBJECT

public:
    explicit QuestionPane(QWidget* parent = nullptr);

    // Shows a question's fields as they are in the record; emits nothing.
    void showRecord(const TestRecord& question);
    void setReadOnly(bool readOnly);
    void focusText(Qt::FocusReason reason);
    // The fields in the order Tab walks them.
    QWidgetList tabOrder() const;

signals:
    // The author changed a field: the change to make to the question shown.
    void edited(const FieldEdit& edit);

private:
    friend class ::EditorTest;

    QPlainTextEdit* text_;
    QLabel* left_;
    QSpinBox* count_;
    std::array<QLabel*, 4> answerCaptions_;
    std::array<QLineEdit*, 4> answers_;
    std::array<QLabel*, 4> pointsCaptions_;
    std::array<QSpinBox*, 4> points_;
    bool showing_ = false;
};

}  // namespace quorvel::editor
