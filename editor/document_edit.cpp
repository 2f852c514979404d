// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/document_edit.h"

#include <algorithm>
#include <utility>

namespace quorvel::editor {

namespace {

// Applies splices to the document and wraps them as Qt undo commands, so that a run of typing
// undoes as one step. TypingRunOf compares a text before and after an edit to find the single
// character that went in or out, and mergeWith uses such runs to decide whether a new command
// joins the last one. A command does not touch the document itself: undo and redo hand a splice to
// the callback it was given.
constexpr int kTypingId = 1;

std::vector<DocumentRecord>& ListOf(TestDocument& document, PartKind list) {
    // Any list but Band ends up at the questions, so a Title splice has to be dealt with before
    // this is called.
    return list == PartKind::Band ? document.bands : document.questions;
}

// Whether `text` is one character of UTF-8, or the line break of a text.
bool OneCharacter(std::string_view text) {
    if (text == "\r\n") return true;
    if (text.empty()) return false;
    const auto lead = static_cast<unsigned char>(text.front());
    // The first byte tells how long the character is. "я" is two bytes and passes, while its first
    // byte alone is refused because the size does not match.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.size() == length;
}

// The start of the character or line break that ends at `end` of `text`, or begins at `start`.
std::size_t BackToCharacter(std::string_view text, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    // A position between the two bytes of a line break moves back before it, so the break is taken
    // as a whole.
    if (at > 0 && text[at] == '\n' && text[at - 1] == '\r') --at;
    return at;
}

}  // namespace

DocumentSplice DocumentSplice::Inverse() const { return DocumentSplice{list, at, inserted, removed}; }

void ApplySplice(TestDocument& document, const DocumentSplice& splice) {
    if (splice.list == PartKind::Title) {
        if (!splice.inserted.empty()) document.header = splice.inserted.front();
        return;
    }
    std::vector<DocumentRecord>& records = ListOf(document, splice.list);
    const auto at = records.begin() + splice.at;
    // Records present on both sides are overwritten in place, and only the difference is erased or
    // inserted. Removing 3 and inserting 1 at position 4 overwrites record 4 and erases 5 and 6.
    // Only the number of removed records is used; their contents are not compared.
    const std::size_t common = std::min(splice.removed.size(), splice.inserted.size());
    std::copy_n(splice.inserted.begin(), common, at);
    if (splice.removed.size() > common) {
        records.erase(at + static_cast<std::ptrdiff_t>(common),
                      at + static_cast<std::ptrdiff_t>(splice.removed.size()));
    } else {
        records.insert(at + static_cast<std::ptrdiff_t>(common),
                       splice.inserted.begin() + static_cast<std::ptrdiff_t>(common), splice.inserted.end());
    }
}

bool TypingRun::Continue(const TypingRun& next) {
    if (next.insert != insert || next.replaced) return false;
    if (insert) {
        // Typing goes on only where the last character ended: a run 5..6 followed by 6..7 becomes
        // 5..7.
        if (next.from != to) return false;
        to = next.to;
        return true;
    }
    if (next.to == from) {  // Backspace
        from = next.from;
        return true;
    }
    // Delete takes out characters at a fixed position, so from stays as it is. to is not widened,
    // as neither deletion test reads it from this run.
    return next.from == from;  // Delete
}

std::optional<TypingRun> TypingRunOf(std::string_view before, std::string_view after) {
    const std::size_t most = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < most && before[prefix] == after[prefix]) ++prefix;
    // The suffix may not reach into the prefix. For "aa" becoming "aaa" the prefix takes 2 bytes,
    // none are left for the suffix, and the inserted text is the last "a".
    std::size_t suffix = 0;
    while (suffix < most - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
    // Where the texts part, on a boundary of characters, so that an "я" typed after an "ю"
    // is not taken for a change of their shared first byte.
    prefix = BackToCharacter(before.size() >= after.size() ? before : after, prefix);
    // For "cat" becoming "cart" the prefix is 2 and the suffix 1, so nothing is removed, "r" is
    // inserted and the run is 2..3.
    const std::string_view removed = before.substr(prefix, before.size() - suffix - prefix);
    const std::string_view inserted = after.substr(prefix, after.size() - suffix - prefix);
    if (OneCharacter(inserted)) return TypingRun{true, prefix, prefix + inserted.size(), !removed.empty()};
    if (inserted.empty() && OneCharacter(removed)) return TypingRun{false, prefix, prefix + removed.size(), false};
    return std::nullopt;
}

DocumentEdit::DocumentEdit(const QString& text, DocumentSplice change, Part part, int typingKey, Merge merge,
                           std::optional<TypingRun> run, Apply apply)
    : QUndoCommand(text),
      change_(std::move(change)),
      part_(part),
      typingKey_(typingKey),
      merge_(merge),
      run_(run),
      apply_(std::move(apply)) {}

void DocumentEdit::undo() { apply_(change_.Inverse(), part_); }

// QUndoStack calls this when the command is pushed, so the push itself makes the change.
void DocumentEdit::redo() { apply_(change_, part_); }

// Qt never tries to merge commands whose id is -1. The others share one id, and mergeWith does the
// finer sorting.
int DocumentEdit::id() const { return merge_ == Merge::Never ? -1 : kTypingId; }

bool DocumentEdit::mergeWith(const QUndoCommand* other) {
    // Qt calls this only for equal ids, so the cast requires that no other kind of command on the
    // same stack uses kTypingId.
    const auto* next = static_cast<const DocumentEdit*>(other);
    if (next->typingKey_ != typingKey_ || !(next->part_ == part_) || next->merge_ != merge_) return false;
    if (next->change_.list != change_.list || next->change_.at != change_.at || change_.inserted.size() != 1 ||
        next->change_.removed.size() != 1 || next->change_.inserted.size() != 1) {
        return false;
    }
    // Tested last because Continue widens run_ when it agrees; a refusal after it would leave the
    // run covering typing that was not merged.
    if (merge_ == Merge::ByRun && !(run_ && next->run_ && run_->Continue(*next->run_))) return false;
    // The removed record stays that of the first step. A to B followed by B to C becomes A to C,
    // and one undo brings back A.
    change_.inserted = next->change_.inserted;
    return true;
}

}  // namespace quorvel::editor
