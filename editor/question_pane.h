// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/record_pane.h"

#include <array>

class EditorTest;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quorvel::editor {

// The fields of one question: its text, the bytes its texts have left, how
// many answers it shows (2 to 4), and each answer's text and points.
class QuestionPane : public RecordPane {
    Q_OBJECT

public:
    explicit QuestionPane(QWidget* parent = nullptr);

    void showRecord(const TestRecord& question) override;
    void setReadOnly(bool readOnly) override;
    QWidgetList tabOrder() const override;

private:
    friend class ::EditorTest;

    QSpinBox* count_;
    std::array<QLabel*, 4> answerCaptions_;
    std::array<QLineEdit*, 4> answers_;
    std::array<QLabel*, 4> pointsCaptions_;
    std::array<QSpinBox*, 4> points_;
};

}  // namespace quorvel::editor
