// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "editor/document.h"
#include "editor/document_edit.h"
#include "shared/expected.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::editor {

// A test file's bytes told a piece at a time by a fast digest of each piece, so
// that the pieces can be read again later and known to be the same bytes.
struct FilePieces {
    static constexpr std::size_t kBytes = 64 * static_cast<std::size_t>(kRecordSize);
    std::vector<std::uint64_t> digests;  // of each kBytes in turn, the last perhaps fewer

    static std::uint64_t DigestOf(std::string_view piece);
    // The file's next bytes: whole pieces, but for the last bytes of the file.
    void Add(std::string_view bytes);
};

// What tells the bytes of a file as the editor opened or last saved it from
// any other bytes in its place, without keeping them: their size and digest,
// and for a source whether it has comment lines, which the editor does not keep.
struct DiskFile {
    // The digest of the pieces' digests (FilePieces), which threads can make a
    // part each, where the others are the QCryptographicHash algorithm of
    // the digest, as copies of earlier editors hold it.
    static constexpr int kPiecesDigest = 0x10000;

    long long size = 0;
    int digestKind = 0;
    std::string digest;  // empty for no bytes
    bool comments = false;

    static DiskFile Of(std::string_view bytes, bool source);
    // The DiskFile of a test file of `size` bytes from its pieces' digests.
    static DiskFile OfPieces(long long size, const FilePieces& pieces);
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

// The largest recovery copy read back: a copy of the first kind, with the file
// it belongs to as large as a source may be, or one of the work alone with as
// many changes after it as the work itself takes; the work a document of as
// many records as a test file holds, each with its texts three bytes a
// character and its bytes as they were read.
long long MostRecoveryBytes();

// The recovery copy of one editor: a file in the recovery folder, locked while
// the editor runs, so that the next editor knows which copies were left by an
// editor that crashed or was killed. A copy belongs to the one editor that
// holds its lock: no other offers, restores or removes it. The folder and the
// copies are for the user alone.
//
// The copy is the whole work, written anew through the atomic writer, and the
// changes made since, appended to it: the changes of one write are one entry
// with its digest, so that an entry cut short by a crash is left out and the
// copy gives the work as it was before it. The work is written whole again
// once the changes would take more than the work, and whenever what came
// before them is not known (other work, a failed append). Work on a test file
// as it was read begins with the file's own bytes instead, read again from the
// file while they are those it held when it was opened: the first write after
// the first keys then copies the file rather than putting the work together
// from the texts of its every record.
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

    // The work is from now on the test file at `path` (UTF-8) as it was read,
    // whole: its changes are kept from now on, for the first write to put after
    // the file's bytes.
    void Opened(const std::string& path, const DiskFile& disk, FilePieces pieces);
    // A change made to the work since it was last written, to be appended.
    void Changed(const DocumentSplice& change);
    // The work is another from now on: the next write is whole.
    void Forget();
    // Writes the copy: the changes since the last write appended, or the whole work.
    Expected<void> Write(const Work& work);
    // Removes the copy: the work is saved, or dropped on purpose.
    void Remove();
    // Whether a copy is on the disk.
    bool Exists() const;
    const QString& path() const { return path_; }

private:
    // A change as the copy keeps it: the records it puts in place of `removed` ones.
    struct Change {
        PartKind list;
        int at;
        std::size_t removed;
        std::vector<DocumentRecord> inserted;
    };

    // The test file the work is, until it changes, and what tells its pieces.
    struct ReadFile {
        std::string path;
        std::string head;
        long long size;
        FilePieces pieces;
    };

    static std::string EntryOf(const std::vector<Change>& changes);
    Expected<void> Claim();
    Expected<void> Append();
    Expected<void> WriteFromFile();

    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    QString takenPath_;
    std::unique_ptr<QLockFile> taken_;

    bool appendable_ = false;       // the copy is whole work this editor wrote, with `changes_` since
    std::optional<ReadFile> file_;  // nothing written yet: the work is this file with `changes_` since
    std::string head_;              // what the copy begins with: the work's file
    long long wholeBytes_ = 0;
    long long appendedBytes_ = 0;
    std::vector<Change> changes_;
    std::size_t changedRecords_ = 0;
};

}  // namespace quorvel::editor
