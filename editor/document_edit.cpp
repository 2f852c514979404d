// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/document_edit.h"

#include <utility>

namespace quorvel::editor {

namespace {
constexpr int kTypingId = 1;
}

DocumentEdit::DocumentEdit(const QString& text, TestDocument before, TestDocument after, Part part, int typingKey,
                           Apply apply)
    : QUndoCommand(text),
      before_(std::move(before)),
      after_(std::move(after)),
      part_(part),
      typingKey_(typingKey),
      apply_(std::move(apply)) {}

void DocumentEdit::undo() { apply_(before_, part_); }

void DocumentEdit::redo() { apply_(after_, part_); }

int DocumentEdit::id() const { return typingKey_ < 0 ? -1 : kTypingId; }

bool DocumentEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const DocumentEdit*>(other);
    if (next->typingKey_ != typingKey_ || !(next->part_ == part_)) return false;
    after_ = next->after_;
    return true;
}

}  // namespace quorvel::editor
