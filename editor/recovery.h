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

// What tells the bytes of a file as the editor opened or last saved it from
// any other bytes in its place, without keeping them: their size and digest,
// and for a source whether it has comment lines, which the editor does not keep.
struct DiskFile {
    long long size = 0;
    int digestKind = 0;  // the QCryptographicHash algorithm of `digest`
    std::string digest;  // empty for no bytes
    bool comments = false;

    static DiskFile Of(std::string_view bytes, bool source);
    // Whether these are the bytes the file held.
    bool Holds(std::string_view bytes) const;

    friend bool operator==(const DiskFile&, const DiskFile&) = default;
};

// What the editor needs to go on with unsaved work: the document and the file
// it belongs to, with what tells that file's bytes as they were when it was opened.
struct Work {
    TestDocument document;
    std::string path;     // UTF-8; empty for a test never saved
    bool source = false;  // the file is a text source, not a test file
    DiskFile disk;        // the file as it was opened or last saved

    friend bool operator==(const Work&, const Work&) = default;
};

std::string RecoveryBytes(const Work& work);
Expected<Work> ParseRecoveryBytes(std::string_view bytes);
// The copy in the file at `path`, read without waiting on it and refused by its
// size before it is read; or why not, in Russian, for the end of a sentence.
Expected<Work> ReadRecoveryFile(const QString& path);

// The largest recovery copy read back: the file it belongs to, as large as a
// source may be, and a document of as many records as a test file holds, each
// with its texts three bytes a character and its bytes as they were read.
long long MostRecoveryBytes();

// The recovery copy of one editor: a file in the recovery folder, locked while
// the editor runs, so that the next editor knows which copies were left by an
// editor that crashed or was killed. A copy belongs to the one editor that
// holds its lock: no other offers, restores or removes it. The folder and the
// copies are for the user alone.
class RecoveryCopy {
public:
    // `folder` empty: $XDG_DATA_HOME/quorvel/recovery.
    explicit RecoveryCopy(QString folder = {});
    ~RecoveryCopy();

    static QString DefaultFolder();
    const QString& folder() const { return folder_; }

    // The copies in the folder other than this editor's own, newest first,
    // whatever they are: the caller takes each (Take) before it reads it.
    QStringList Candidates() const;
    // Takes the lock of a candidate, which it holds until the copy is adopted,
    // released or removed; false when another editor holds it.
    bool Take(const QString& path);
    // The copy taken becomes this editor's own: it goes on writing into it.
    void Adopt();
    // Leaves the copy taken where it is, for another editor to offer.
    void Release();
    // Removes the copy taken: its work is dropped on purpose.
    void Discard();

    // Writes the copy through the atomic writer.
    Expected<void> Write(const Work& work);
    // Removes the copy: the work is saved, or dropped on purpose.
    void Remove();
    // Whether a copy is on the disk.
    bool Exists() const;
    const QString& path() const { return path_; }

private:
    Expected<void> Claim();

    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    QString takenPath_;
    std::unique_ptr<QLockFile> taken_;
};

}  // namespace quorvel::editor
