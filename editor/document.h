// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// The test an author edits, as plain values: every record with every field,
// and the bytes each was read from, so that a record nobody edited is written
// back byte for byte, unused fields and the filler after them included.

#include "authoring/source_format.h"
#include "engine/record_format.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
class ByteSource;
}

namespace quorvel::editor {

// A record and the bytes it was read from, where its fields do not give them
// back: empty for a record made here and for one whose bytes are those its
// fields encode to (all 800, zeros after the last field).
struct DocumentRecord {
    TestRecord fields;
    std::string original;

    friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;
};

// What a finding or an edit is about.
enum class PartKind { Test, Title, Question, Band };
struct Part {
    PartKind kind = PartKind::Test;
    int index = 0;  // of the question or band, from 0

    friend bool operator==(const Part&, const Part&) = default;
};

// A text that cannot be written to the test file as it stands.
struct TextProblem {
    Part part;
    std::string message;  // in Russian
};

struct TestDocument {
    DocumentRecord header;                  // record 1: the title
    std::vector<DocumentRecord> questions;  // records 2..N+1
    std::vector<DocumentRecord> bands;      // the result records, in file order: the last that holds the score wins

    friend bool operator==(const TestDocument&, const TestDocument&) = default;

    // The part that record n (from 1) of the file holds.
    Part PartOfRecord(long long n) const;
    // The record number of a question or band.
    long long RecordOf(const Part& part) const;

    // Each record's fields, the header counting the questions as they are now.
    std::vector<TestRecord> Records() const;
    // The record of a part (the header for the title), as the file will hold it.
    const DocumentRecord& RecordAt(const Part& part) const;
    // The texts that Windows-1251 cannot hold or that overflow their record.
    std::vector<TextProblem> TextProblems() const;
    // The whole test file, or the first text problem.
    Expected<std::string, TextProblem> FileBytes() const;
};

// A new test: no title, one question with two empty answers.
TestDocument NewDocument();

// A test file read from its bytes: every record that could be read, and the
// damage of those that could not (a damaged record reads as an empty one).
struct OpenedFile {
    TestDocument document;
    std::vector<std::string> damage;  // the checker's lines about it, empty when none
};
OpenedFile DocumentFromFileBytes(std::string_view bytes, const std::string& name);
// The same read from `source` a block of records at a time, never the whole of it
// at once but to check a damaged file; or why not, in Russian, for the end of a
// sentence: the read failed, or the source held fewer bytes than its size.
Expected<OpenedFile> DocumentFromRecords(const ByteSource& source, const std::string& name);

// A test read from its source.
TestDocument DocumentFromSource(const TestSource& source);

// What keeps the texts of one record from being written, in the editor's words;
// nothing when they can be. The header counts the questions itself.
std::optional<TextProblem> RecordTextProblem(const Part& part, const TestRecord& record);

// A new question or band as the editor adds it.
DocumentRecord NewQuestion();
DocumentRecord NewBand(int low, int high);

// Bytes the texts of a record have left of the 780 they share; below zero when over.
int BytesLeft(const TestRecord& record);

// A band's text as the author sees it (its pieces joined, the blanks of empty
// pieces at the end left off), and the record fields that hold a new one.
std::string BandText(const TestRecord& band);
void SetBandText(TestRecord& band, std::string_view text);

// The band's scores, both ends included: Points1 and Points2 - 1.
inline int BandLow(const TestRecord& band) { return band.Points1; }
inline int BandHigh(const TestRecord& band) { return band.Points2 - 1; }

// How many answers a question shows, and making it show `count` (2 to 4):
// answers no longer shown lose their text and points, since a choice carried
// over from the previous question would still score their points.
int AnswerCount(const TestRecord& question);
void SetAnswerCount(TestRecord& question, int count);

// "Вопрос 3", "Результат 2", "Название теста": how the editor names a part, as its lists and form show it.
std::string PartName(const Part& part);

}  // namespace quorvel::editor
