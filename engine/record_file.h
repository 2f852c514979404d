// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/byte_source.h"
#include "engine/record_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// What a failure to open the test file at `path` says: "Нет файла теста «…»." for
// one that is not there, and the reason for the others.
std::string CannotOpenTestFileText(const std::string& path, const FileError& error);

// Room for the bytes of one record.
using RecordBuffer = std::array<char, kRecordSize>;

// A test file opened for reading records, for the span of one user action.
// Opening never creates a file: a file that does not exist in an existing
// folder reads as an empty file, every record past its end, unless `missing`
// says it must be there. A path that cannot be opened (empty, a missing folder,
// no access, a folder, FIFO or device) throws Failure saying why.
class TestFile {
public:
    explicit TestFile(std::string path, MissingFile missing = MissingFile::ReadsEmpty);  // path in UTF-8
    // The records of `source`, which must outlive the TestFile; `path` names
    // the file in failures.
    TestFile(const ByteSource& source, std::string path);
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    const std::string& path() const { return path_; }

    // Records in the file, counting a last record that the file cuts short.
    long long RecordCount() const { return recordCount_; }
    bool HasRecord(long long n) const { return n >= 1 && n <= recordCount_; }

    // The fields of record n, counted from 1, in one positioned read of at most
    // 800 bytes into `buffer`; their texts point into it. A record past the end
    // reads empty: empty texts and zero numbers. A record whose fields run past
    // its 800 bytes or past the end of the file throws Failure naming the file
    // and the record.
    RecordFields ReadRecordFields(long long n, RecordBuffer& buffer) const;

    // Record n read as ReadRecordFields reads it, its texts decoded.
    TestRecord ReadTestRecord(long long n) const;

private:
    friend class RecordScanner;

    void ReadFrom(const ByteSource& source);
    // The fields of record n found in `bytes`, its bytes as read; a damaged
    // record throws Failure naming the file and the record.
    RecordFields FieldsOf(long long n, std::string_view bytes) const;

    std::string path_;
    std::optional<FileSource> file_;  // when opened from the path
    const ByteSource* source_ = nullptr;
    long long size_ = 0;
    long long recordCount_ = 0;
};

// Reads the records of a file one after another, many records to a read, for
// a scan through them in order: the records come out as ReadRecordFields gives
// them, at the cost of reading the file in large blocks. Memory stays one
// block, whatever the size of the file.
class RecordScanner {
public:
    explicit RecordScanner(const TestFile& file);

    // The fields of record n, as file.ReadRecordFields(n) gives them. Their
    // texts stay valid until the next call.
    RecordFields Fields(long long n);

private:
    bool Holds(long long n) const { return n >= first_ && n < first_ + count_; }
    void ReadBlockAt(long long n);

    const TestFile& file_;
    std::vector<char> block_;
    std::size_t got_ = 0;  // bytes of the block read
    long long first_ = 0;  // the record the block starts with
    long long count_ = 0;  // the records the block holds whole, or cut short by the end of the file
    RecordBuffer single_;  // for a record the block cannot hold
};

}  // namespace quorvel
