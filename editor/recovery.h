// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "shared/expected.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>

namespace quorvel::editor {

// What the editor needs to go on with unsaved work: the document and the file
// it belongs to, with that file's bytes as they were when it was opened.
struct Work {
    TestDocument document;
    std::string path;       // UTF-8; empty for a test never saved
    bool source = false;    // the file is a text source, not a test file
    std::string diskBytes;  // the file as it was opened or last saved

    friend bool operator==(const Work&, const Work&) = default;
};

std::string RecoveryBytes(const Work& work);
Expected<Work> ParseRecoveryBytes(std::string_view bytes);

// The recovery copy of one editor: a file in the recovery folder, locked while
// the editor runs, so that the next editor knows which copies were left by an
// editor that crashed or was killed.
class RecoveryCopy {
public:
    // `folder` empty: $XDG_DATA_HOME/quorvel/recovery.
    explicit RecoveryCopy(QString folder = {});
    ~RecoveryCopy();

    static QString DefaultFolder();
    const QString& folder() const { return folder_; }

    // The copies of editors that no longer run, newest first.
    QStringList Orphans() const;
    // Goes on writing into an orphan (one that is restored) instead of a new copy.
    void Adopt(const QString& path);
    // Writes the copy through the atomic writer.
    Expected<void> Write(const Work& work);
    // Removes the copy: the work is saved, or dropped on purpose.
    void Remove();
    // Whether a copy is on the disk.
    bool Exists() const;
    const QString& path() const { return path_; }

private:
    void Claim();

    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace quorvel::editor
