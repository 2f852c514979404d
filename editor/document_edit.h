// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"

#include <QString>
#include <QUndoCommand>  // in QtGui from Qt 6 on, in QtWidgets before; both come with the Widgets module

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quorvel::editor {

// A change of the document as what it replaces: in one list (the questions,
// the bands, or the title's header as a list of one), the records from `at` on
// that it removes and those it puts there. Inserting, deleting, moving and
// editing a record are all of this form, and so is undoing any of them.
struct DocumentSplice {
    PartKind list = PartKind::Question;
    int at = 0;
    std::vector<DocumentRecord> removed;
    std::vector<DocumentRecord> inserted;

    // The same change backwards.
    DocumentSplice Inverse() const;
};

// Makes the change; the records it removes must be in the document.
void ApplySplice(TestDocument& document, const DocumentSplice& splice);

// One key's worth of typing in a text: a character put in (in place of a
// selection, when `replaced`), or one taken out (the span it had, in the text
// before), in bytes of its UTF-8.
struct TypingRun {
    bool insert = true;
    std::size_t from = 0;
    std::size_t to = 0;
    bool replaced = false;  // the typing that follows goes on from it, but it starts a step of its own

    // Whether `next` goes on from here, as typing on or deleting on does;
    // this run then covers both.
    bool Continue(const TypingRun& next);
};

// The run of `after` against `before`, when one character (or a line break)
// went in or out, or took the place of a selection; nothing for a paste or a cut.
std::optional<TypingRun> TypingRunOf(std::string_view before, std::string_view after);

// One step of the undo history: the change, and the part it is about, which
// undo and redo show again. Typing a run of characters into one text makes one
// step; a paste, a jump of the cursor or another field starts the next.
class DocumentEdit : public QUndoCommand {
public:
    using Apply = std::function<void(const DocumentSplice& change, const Part& part)>;

    // How the step merges with the next one on the same part and key.
    enum class Merge {
        Never,
        ByKey,  // always: a number typed digit by digit
        ByRun,  // while the typing runs on
    };

    DocumentEdit(const QString& text, DocumentSplice change, Part part, int typingKey, Merge merge,
                 std::optional<TypingRun> run, Apply apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    DocumentSplice change_;
    Part part_;
    int typingKey_;
    Merge merge_;
    std::optional<TypingRun> run_;
    Apply apply_;
};

}  // namespace quorvel::editor
