// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/fields.h"

#include "authoring/character_names.h"
#include "engine/record_format.h"
#include "shared/cp1251.h"
#include "windows/utf8_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVariant>

namespace quorvel::editor {

using ui::FromUtf8;
using ui::ToUtf8;

namespace {

// A counter shows once a text has fewer bytes left than this.
constexpr int kBytesLeftShown = 100;

// Undo and redo keys go to the editor's history, not to the field's own.
class HistoryKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt offers a key to the focused widget as ShortcutOverride before it looks for a
        // shortcut, and a text field that accepts the offer takes its own undo or redo.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The keypad flag is dropped so that it cannot spoil the exact comparison of modifiers
            // below.
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            const bool history = key->key() == Qt::Key_Z && (modifiers == Qt::ControlModifier ||
                                                             modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
            if (history || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                // Returning true hides the offer from the field, and leaving the event ignored
                // lets the key go on to the window's undo and redo actions.
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::string TextOfEdit(const QPlainTextEdit* edit) {
    // A plain text edit gives its line breaks as a lone \n, so "a\nb" becomes "a\r\nb".
    return ToUtf8(edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
}

void MarkCodePage(QWidget* field, const std::string& text) {
    const auto encoded = EncodeCp1251(text);
    QString why;
    if (!encoded) {
        why = FromUtf8(UnwritableCharacterText(text, encoded.error(), ColumnOf(text, encoded.error().offset)));
        why[0] = why[0].toUpper();
    }
    // The property is the mark's last state. It reads as false on a field never marked, so
    // writable text there returns early, and typing does not set the style sheet again for
    // nothing.
    if (field->property("codePageMiss").toBool() == !encoded && field->toolTip() == why) return;
    field->setProperty("codePageMiss", !encoded);
    field->setStyleSheet(encoded ? QString() : QStringLiteral("background-color: #ffd6d6;"));
    field->setToolTip(why);
    field->setAccessibleDescription(why);
}

void ShowBytesLeft(QLabel* label, int left) {
    label->setVisible(left < kBytesLeftShown);
    // With 99 left the counter appears, at 100 it is hidden, and at -5 it reports 5 bytes too
    // many.
    label->setText(left >= 0 ? QStringLiteral("Осталось байт: %1 из %2").arg(left).arg(kRecordTextBytes)
                             : QStringLiteral("Лишних байт: %1 — сократите тексты").arg(-left));
    label->setStyleSheet(left < 0 ? QStringLiteral("color: #b00000;") : QString());
    label->setAccessibleName(label->text());
}

void SetTextIfOther(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    edit->setText(text);
    // setText() leaves the cursor at the end. A focused field is left so, since the user may be
    // typing there.
    if (!edit->hasFocus()) edit->setCursorPosition(0);  // a long text shows its start
}

void SetValueIfOther(QSpinBox* box, int value) {
    if (box->value() != value) box->setValue(value);
}

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    return label;
}

void RouteHistoryKeys(QObject* owner, const QList<QWidget*>& fields) {
    auto* keys = new HistoryKeys(owner);
    for (QWidget* field : fields) {
        field->installEventFilter(keys);
        // Keys can reach an inner widget rather than the field itself, as with a spin box's line
        // edit. Only children that exist at this call get the filter.
        for (QWidget* inner : field->findChildren<QWidget*>()) inner->installEventFilter(keys);
    }
}

}  // namespace quorvel::editor
