// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// What the editor's fields share: how a text goes between a field and a
// record, and how a field shows what the test file cannot hold.

#include <QList>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace quorvel::editor {

// The text of an edit with line breaks as the test file keeps them.
std::string TextOfEdit(const QPlainTextEdit* edit);

// Paints a field whose text Windows-1251 cannot hold, and says why in its tooltip.
void MarkCodePage(QWidget* field, const std::string& text);

// Shows how many bytes the texts of a record have left, once they are few or over.
void ShowBytesLeft(QLabel* label, int left);

// Changes a field only when it shows something else, so that the cursor stays where it is.
void SetTextIfOther(QLineEdit* edit, const QString& text);
void SetValueIfOther(QSpinBox* box, int value);

// A caption that screen readers read as it is shown.
QLabel* Caption(const QString& text, QWidget* parent);

// Sends the undo and redo keys pressed in these fields to the editor's
// history instead of the field's own; the filter belongs to `owner`.
void RouteHistoryKeys(QObject* owner, const QList<QWidget*>& fields);

}  // namespace quorvel::editor
