// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/cp1251.h"
#include "shared/expected.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The ten fields of one record of a test file, in file order. The same layout
// serves the header (record 1), the questions and the result records.
template <class Text>
struct BasicTestRecord {
    Text MainText;
    std::int16_t Count = 0;
    Text Answer1;
    Text Answer2;
    Text Answer3;
    Text Answer4;
    std::int16_t Points1 = 0;
    std::int16_t Points2 = 0;
    std::int16_t Points3 = 0;
    std::int16_t Points4 = 0;

    friend bool operator==(const BasicTestRecord&, const BasicTestRecord&) = default;
};

// A record with its texts decoded to UTF-8.
using TestRecord = BasicTestRecord<std::string>;

// A record as its fields stand in its bytes: the texts are still Windows-1251
// and point into those bytes. Finding them costs no allocation, so the result
// scan looks at every record this way and decodes only what it shows.
using RecordFields = BasicTestRecord<std::string_view>;

// Answer and points of answer position 1 to 4, to read or to change.
const std::string& AnswerAt(const TestRecord& record, int position);
std::string& AnswerAt(TestRecord& record, int position);
std::int16_t PointsAt(const TestRecord& record, int position);
std::int16_t& PointsAt(TestRecord& record, int position);

// Every record takes this many bytes of the file; record n starts at (n - 1) * 800.
constexpr int kRecordSize = 800;
// Two bytes of length before each of the five texts, two bytes for each of the five numbers.
constexpr int kFixedFieldBytes = 20;

// The five texts of a record share what the fixed fields leave of its bytes.
constexpr int kRecordTextBytes = kRecordSize - kFixedFieldBytes;

// Why the bytes of a record do not hold all its fields.
struct RecordDamage {
    std::string field;       // the field that does not fit, such as "Answer2"
    bool endOfFile = false;  // the file ends inside it, rather than the 800 bytes of the record
};

// Finds the ten fields in the bytes of one record. `bytes` holds the whole
// record (800 bytes) or, for the last record of a file cut short, what is left
// of it; the bytes after the last field are filler.
Expected<RecordFields, RecordDamage> FindRecordFields(std::string_view bytes);

// The record of these fields, its texts decoded to UTF-8.
TestRecord DecodeRecordFields(const RecordFields& fields);

// FindRecordFields and DecodeRecordFields in one.
Expected<TestRecord, RecordDamage> DecodeTestRecord(std::string_view bytes);

// Why a record cannot be written.
struct RecordEncodingError {
    // The text that Windows-1251 cannot hold ("MainText", "Answer1" to "Answer4")
    // and what in it does not go; `field` is empty when every text goes.
    std::string field;
    Cp1251Miss miss;
    // When every text goes: the bytes they take together, more than kRecordTextBytes.
    std::size_t textBytes = 0;
};

// The bytes of a record (texts already in Windows-1251), padded with zeros to
// 800 bytes; the counterpart of DecodeTestRecord for fixtures and authoring tools.
Expected<std::string, RecordEncodingError> EncodeTestRecordBytes(const TestRecord& cp1251Texts);

// The 800 bytes of a record with UTF-8 texts, which are turned into Windows-1251 first.
Expected<std::string, RecordEncodingError> EncodeTestRecord(const TestRecord& record);

}  // namespace quorvel
