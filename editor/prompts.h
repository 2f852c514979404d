// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorvel::editor {

// How the editor asks the author things. The defaults show dialogs; tests
// answer instead.
struct Prompts {
    enum class Answer { Save, Discard, Cancel };
    // Unsaved changes before the test is closed or replaced.
    std::function<Answer(const QString& name)> unsavedChanges;
    // The file changed on disk since it was opened: write over it anyway?
    std::function<bool(const QString& path)> overwriteChanged;
    // Work left by an editor that did not end cleanly: restore it?
    std::function<bool(const QString& description)> restoreWork;
    // The same work, not restored: delete its copy (or keep it for the next start)?
    std::function<bool(const QString& description)> deleteWork;
    // Before a source is written without the comments of the one opened: go on?
    std::function<bool(const QString& path)> dropComments;
    // A file to open, or to save to (`filter` names the kind); empty when cancelled.
    std::function<QString(QWidget* parent)> openPath;
    std::function<QString(QWidget* parent, const QString& filter, const QString& suggested)> savePath;
    // A message the author must read (a failed save, a refused trial).
    std::function<void(QWidget* parent, const QString& text)> inform;
};
Prompts DialogPrompts();

// The file dialogs' filters for a test file and for a text source.
QString TestFileFilter();
QString SourceFileFilter();

}  // namespace quorvel::editor
