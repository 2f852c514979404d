// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class EditorTest;
class QGridLayout;
class QLabel;
class QPlainTextEdit;

namespace quorvel::editor {

// The keys of the texts typed into, so that typing into one makes one undo step.
enum TypingKey {
    kNoMerge = -1,
    kTitleKey = 1,
    kQuestionKey,
    kAnswerKey,       // + position - 1
    kPointsKey = 10,  // + position - 1
    kLowKey = 20,
    kHighKey,
    kBandKey,
};

// The text of a record that the typing key names, as the author types it;
// nothing for a key of a number.
std::optional<std::string> TypedText(const TestRecord& record, int typingKey);

// An edit the author made in a field of the record a pane shows: the undo
// step's text, the typing key it merges by, and the change to that record.
struct FieldEdit {
    QString what;
    int typingKey = kNoMerge;
    std::function<void(TestRecord&)> change;
};

// The fields of one record, with its long text among them. The pane shows
// the record it is given and tells by `edited` of each change the author
// makes, which the window makes to the document as one undo step.
class RecordPane : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Shows the record's fields as they are in it; emits nothing.
    virtual void showRecord(const TestRecord& record) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    // The fields in the order Tab walks them.
    virtual QWidgetList tabOrder() const = 0;
    void focusText(Qt::FocusReason reason);

signals:
    void edited(const FieldEdit& edit);

protected:
    // The long text named `name` in three rows of the grid from `row` on, as
    // wide as `columns`: its caption, the text, and the bytes the record has left.
    void addText(QGridLayout* grid, int row, int columns, const QString& name);

    QPlainTextEdit* text_ = nullptr;
    QLabel* left_ = nullptr;
    // Set while the pane shows a record, when the fields' own signals tell no edit.
    bool showing_ = false;

private:
    friend class ::EditorTest;
};

}  // namespace quorvel::editor
