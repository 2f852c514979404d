// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/fields.h"
#include "engine/record_format.h"

#include <QWidget>

class EditorTest;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace quorvel::editor {

// The fields of one result band: the lowest and highest score it shows for,
// both included, its text, and the bytes its texts have left.
class BandPane : public QWidget {
    Q_OBJECT

public:
    explicit BandPane(QWidget* parent = nullptr);

    // Shows a band's fields as they are in the record; emits nothing.
    void showRecord(const TestRecord& band);
    void setReadOnly(bool readOnly);
    void focusText(Qt::FocusReason reason);
    // The fields in the order Tab walks them.
    QWidgetList tabOrder() const;

signals:
    // The author changed a field: the change to make to the band shown.
    void edited(const FieldEdit& edit);

private:
    friend class ::EditorTest;

    QSpinBox* low_;
    QSpinBox* high_;
    QPlainTextEdit* text_;
    QLabel* left_;
    bool showing_ = false;
};

}  // namespace quorvel::editor
