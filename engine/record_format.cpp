// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/record_format.h"

#include "shared/cp1251.h"

#include <array>
#include <utility>

namespace quorvel {

namespace {

// Converts between the bytes of one 800-byte record and its ten fields. Reading goes in two steps:
// FieldReader walks the bytes and yields views into them, then the texts are decoded to UTF-8 if
// wanted. Writing runs the other way: texts are encoded to Windows-1251 first, then laid out with
// their lengths and padded. Both directions depend on the same field order and on numbers stored
// low byte first, so a change to one must be matched in the other.
template <class Record>
auto& AnswerField(Record& record, int position) {
    switch (position) {
        case 1: return record.Answer1;
        case 2: return record.Answer2;
        case 3: return record.Answer3;
        default: return record.Answer4;
    }
}

template <class Record>
auto& PointsField(Record& record, int position) {
    switch (position) {
        case 1: return record.Points1;
        case 2: return record.Points2;
        case 3: return record.Points3;
        // Any position other than 1 to 3 lands here, so callers must keep to 1 to 4.
        default: return record.Points4;
    }
}

}  // namespace

const std::string& AnswerAt(const TestRecord& record, int position) { return AnswerField(record, position); }
std::string& AnswerAt(TestRecord& record, int position) { return AnswerField(record, position); }
std::int16_t PointsAt(const TestRecord& record, int position) { return PointsField(record, position); }
std::int16_t& PointsAt(TestRecord& record, int position) { return PointsField(record, position); }

namespace {

// Walks the bytes of one record field by field, in file order. A field that
// does not fit is kept as the damage, and every field after it reads as empty.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    // The low byte comes first: 2C 01 reads as 300, and FF FF as -1. The bytes go through unsigned
    // char because a signed char of 80 or above would spread its sign over the high byte.
    std::int16_t Number(const char* field) {
        if (!Fits(2, field)) return 0;
        const auto lo = static_cast<unsigned char>(bytes_[pos_]);
        const auto hi = static_cast<unsigned char>(bytes_[pos_ + 1]);
        pos_ += 2;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }

    // A length that does not fit comes back as 0, but the damage is already noted, so the second
    // Fits fails too and the text stays empty. A length with the top bit set reads as 32768 or
    // more, which no record can hold, rather than as negative.
    std::string_view Text(const char* field) {
        const std::size_t count = static_cast<std::uint16_t>(Number(field));  // the byte count is unsigned
        if (!Fits(count, field)) return {};
        const std::string_view text = bytes_.substr(pos_, count);
        pos_ += count;
        return text;
    }

    // The fields read, or the first that did not fit.
    Expected<RecordFields, RecordDamage> Result(const RecordFields& fields) const {
        if (damaged_ == nullptr) return fields;
        // With all 800 bytes present the field overran the record; with fewer, the file ended
        // first.
        return Unexpected(RecordDamage{damaged_, bytes_.size() < kRecordSize});
    }

private:
    // Once one field fails, every later call fails without moving pos_, so the name kept is that
    // of the first misfit and not of one that follows from it.
    bool Fits(std::size_t count, const char* field) {
        if (damaged_ == nullptr && pos_ + count <= bytes_.size()) return true;
        if (damaged_ == nullptr) damaged_ = field;
        return false;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    const char* damaged_ = nullptr;  // the name of the first field that did not fit
};

void PutNumber(std::string& out, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

}  // namespace

Expected<RecordFields, RecordDamage> FindRecordFields(std::string_view bytes) {
    FieldReader reader(bytes.substr(0, kRecordSize));
    RecordFields f;
    // Each call starts where the one before it stopped, so the order of these lines is the file
    // layout. No check is needed between them, since Result reports the first misfit at the end.
    f.MainText = reader.Text("MainText");
    f.Count = reader.Number("Count");
    f.Answer1 = reader.Text("Answer1");
    f.Answer2 = reader.Text("Answer2");
    f.Answer3 = reader.Text("Answer3");
    f.Answer4 = reader.Text("Answer4");
    f.Points1 = reader.Number("Points1");
    f.Points2 = reader.Number("Points2");
    f.Points3 = reader.Number("Points3");
    f.Points4 = reader.Number("Points4");
    return reader.Result(f);
}

TestRecord DecodeRecordFields(const RecordFields& f) {
    return TestRecord{
        .MainText = DecodeCp1251(f.MainText),
        .Count = f.Count,
        .Answer1 = DecodeCp1251(f.Answer1),
        .Answer2 = DecodeCp1251(f.Answer2),
        .Answer3 = DecodeCp1251(f.Answer3),
        .Answer4 = DecodeCp1251(f.Answer4),
        .Points1 = f.Points1,
        .Points2 = f.Points2,
        .Points3 = f.Points3,
        .Points4 = f.Points4,
    };
}

Expected<TestRecord, RecordDamage> DecodeTestRecord(std::string_view bytes) {
    auto fields = FindRecordFields(bytes);
    if (!fields) return Unexpected(std::move(fields).error());
    return DecodeRecordFields(*fields);
}

Expected<std::string, RecordEncodingError> EncodeTestRecordBytes(const TestRecord& r) {
    std::string out;
    out.reserve(kRecordSize);
    const auto putText = [&](const std::string& text) {
        // A text over 65535 bytes wraps its length here, but it also makes the record larger than
        // 800 bytes, so the check below refuses it.
        PutNumber(out, static_cast<std::int16_t>(static_cast<std::uint16_t>(text.size())));
        out += text;
    };
    putText(r.MainText);
    PutNumber(out, r.Count);
    for (int position = 1; position <= 4; ++position) putText(AnswerAt(r, position));
    for (int position = 1; position <= 4; ++position) PutNumber(out, PointsAt(r, position));
    // Taking off the 20 fixed bytes leaves what the texts use: texts of 790 bytes make 810 in all,
    // and 790 is reported against the 780 available.
    if (out.size() > kRecordSize) return Unexpected(RecordEncodingError{"", {}, out.size() - kFixedFieldBytes});
    out.resize(kRecordSize, '\0');
    return out;
}

Expected<std::string, RecordEncodingError> EncodeTestRecord(const TestRecord& record) {
    // The texts are replaced in a copy, so the caller's record stays in UTF-8.
    TestRecord encoded = record;
    const std::array<std::pair<std::string*, const char*>, 5> texts = {{
        {&encoded.MainText, "MainText"},
        {&encoded.Answer1, "Answer1"},
        {&encoded.Answer2, "Answer2"},
        {&encoded.Answer3, "Answer3"},
        {&encoded.Answer4, "Answer4"},
    }};
    // Stops at the first text that cannot be encoded, in file order. Size is judged afterwards, on
    // the encoded bytes: a Cyrillic letter takes two bytes in UTF-8 but one in Windows-1251, so
    // 500 of them fit.
    for (const auto& [text, field] : texts) {
        auto bytes = EncodeCp1251(*text);
        if (!bytes) return Unexpected(RecordEncodingError{field, std::move(bytes).error(), 0});
        *text = std::move(*bytes);
    }
    return EncodeTestRecordBytes(encoded);
}

}  // namespace quorvel
