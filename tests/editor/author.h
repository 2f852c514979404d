// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/part_lists.h"
#include "editor/prompts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel::testing {

// The author's answers to the editor, given in advance, and what the editor
// asked and said.
struct Author {
    editor::Prompts::Answer unsaved = editor::Prompts::Answer::Cancel;
    bool overwrite = false;
    bool restore = true;
    bool deleteCopy = true;
    bool dropComments = true;
    QString savePath;
    QString openPath;
    QStringList asked;     // every question, in order
    QStringList messages;  // every message shown
    // Runs while the editor asks whether to restore, as another editor would.
    std::function<void()> duringRestore;

    editor::Prompts prompts() {
        editor::Prompts p;
        p.unsavedChanges = [this](const QString& name) {
            asked << "unsaved " + name;
            return unsaved;
        };
        p.overwriteChanged = [this](const QString& path) {
            asked << "overwrite " + path;
            return overwrite;
        };
        p.restoreWork = [this](const QString& description) {
            asked << "restore " + description;
            if (duringRestore) duringRestore();
            return restore;
        };
        p.deleteWork = [this](const QString& description) {
            asked << "delete " + description;
            return deleteCopy;
        };
        p.dropComments = [this](const QString& path) {
            asked << "drop comments " + path;
            return dropComments;
        };
        p.openPath = [this](QWidget*) { return openPath; };
        p.savePath = [this](QWidget*, const QString&, const QString&) { return savePath; };
        p.inform = [this](QWidget*, const QString& text) { messages << text; };
        return p;
    }
};

// The first row of a list of the editor (its findings) that contains text, or -1.
inline int RowContaining(const editor::ListView* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->text(i).contains(text)) return i;
    }
    return -1;
}

}  // namespace quorvel::testing
