// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Any bytes as a test file. Every record either reads or fails with a Failure
// naming it; the file reads record by record exactly as its bytes decode in
// memory, and exactly as the reader reads the same bytes held in memory; and a
// record that reads gives back its own bytes when encoded again.

#include "engine/byte_source.h"
#include "engine/record_file.h"
#include "engine/record_format.h"
#include "fuzz/fuzz_support.h"
#include "shared/cp1251.h"
#include "shared/failure.h"
#include "shared/quoted.h"
#include "tests/fixtures.h"

#include <optional>
#include <string>

using namespace quorvel;
using fuzz::Check;

namespace {

// Record n of the bytes, decoded in memory; nothing for a damaged record.
std::optional<TestRecord> DecodeInMemory(std::string_view bytes, long long n) {
    const auto recordBytes = fuzz::RecordBytesAt(bytes, n);
    if (!recordBytes) return TestRecord{};
    const std::string_view record = *recordBytes;
    const auto decoded = DecodeTestRecord(record);
    if (!decoded) {
        const RecordDamage& damage = decoded.error();
        Check(!damage.field.empty(), "a damage names its field");
        Check(damage.endOfFile == (record.size() < kRecordSize), "a damage says whether the file ends in it");
        return std::nullopt;
    }
    const TestRecord& r = *decoded;
    std::size_t used = kFixedFieldBytes;
    for (const std::string* text : {&r.MainText, &r.Answer1, &r.Answer2, &r.Answer3, &r.Answer4}) {
        const auto cp1251 = EncodeCp1251(*text);
        Check(cp1251.has_value(), "every decoded text encodes back to Windows-1251");
        used += cp1251->size();
    }
    const std::string again = testing::RecordBytes(r);
    Check(again.compare(0, used, record.substr(0, used)) == 0, "an encoded record gives back its bytes");
    Check(DecodeTestRecord(again) == r, "an encoded record decodes to itself");
    return r;
}

// Record n read by the reader: the record, or the message of its failure.
struct Read {
    std::optional<TestRecord> record;
    std::string failure;
    bool operator==(const Read&) const = default;
};

Read ReadRecord(const TestFile& file, long long n) {
    try {
        return Read{file.ReadTestRecord(n), {}};
    } catch (const Failure& failure) {
        return Read{std::nullopt, failure.what()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile input("input.tst");
    const std::string_view bytes = fuzz::AsText(data, size);
    const TestFile file(input.Write(bytes));
    const MemorySource memory(bytes);
    const TestFile inMemory(memory, input.path());
    Check(file.RecordCount() == fuzz::RecordCountOf(bytes), "the record count rounds a cut last record up");
    Check(inMemory.RecordCount() == file.RecordCount(), "the bytes in memory count as many records");

    for (long long n = 0; n <= file.RecordCount() + 1; ++n) {
        const std::optional<TestRecord> expected = DecodeInMemory(bytes, n);
        const Read read = ReadRecord(file, n);
        Check(ReadRecord(inMemory, n) == read, "the bytes in memory read as the file does");
        if (read.record) {
            Check(expected.has_value(), "a damaged record fails");
            Check(*read.record == *expected, "the file reads as its bytes decode");
        } else {
            Check(!expected.has_value(), "only a damaged record fails");
            Check(read.failure.find(Quoted(input.path())) != std::string::npos, "the failure names the file");
            Check(read.failure.find("записи " + std::to_string(n)) != std::string::npos,
                  "the failure names the record");
        }
    }
    return 0;
}
