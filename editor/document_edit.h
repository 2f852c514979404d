// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"

#include <QString>
#include <QUndoCommand>  // in QtGui from Qt 6 on, in QtWidgets before; both come with the Widgets module

#include <functional>

namespace quorvel::editor {

// One step of the undo history: the whole document before and after it, and
// the part it changed, which undo and redo show again. Typing into one text
// makes one step, not one a character.
class DocumentEdit : public QUndoCommand {
public:
    using Apply = std::function<void(const TestDocument& document, const Part& part)>;

    // `typingKey` names the text being typed into; edits with the same key
    // on the same part merge. Below zero for edits that never merge.
    DocumentEdit(const QString& text, TestDocument before, TestDocument after, Part part, int typingKey, Apply apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    TestDocument before_;
    TestDocument after_;
    Part part_;
    int typingKey_;
    Apply apply_;
};

}  // namespace quorvel::editor
