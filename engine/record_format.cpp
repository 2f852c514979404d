// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/record_format.h"

#include "shared/cp1251.h"

#include <array>

namespace quorvel {

const std::string& AnswerAt(const TestRecord& record, int position) {
    switch (position) {
        case 1: return record.Answer1;
        case 2: return record.Answer2;
        case 3: return record.Answer3;
        default: return record.Answer4;
    }
}

std::int16_t PointsAt(const TestRecord& record, int position) {
    switch (position) {
        case 1: return record.Points1;
        case 2: return record.Points2;
        case 3: return record.Points3;
        default: return record.Points4;
    }
}

namespace {

// Walks the bytes of one record field by field, in file order.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    bool Number(std::int16_t& out) {
        if (!Fits(2)) return false;
        const auto lo = static_cast<unsigned char>(bytes_[pos_]);
        const auto hi = static_cast<unsigned char>(bytes_[pos_ + 1]);
        out = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
        pos_ += 2;
        return true;
    }

    bool Text(std::string_view& out) {
        std::int16_t length = 0;
        if (!Number(length)) return false;
        const std::size_t count = static_cast<std::uint16_t>(length);  // the byte count is unsigned
        if (!Fits(count)) return false;
        out = bytes_.substr(pos_, count);
        pos_ += count;
        return true;
    }

private:
    bool Fits(std::size_t count) const { return pos_ + count <= bytes_.size(); }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void PutNumber(std::string& out, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

}  // namespace

std::variant<RecordFields, RecordDamage> FindRecordFields(std::string_view bytes) {
    if (bytes.size() > kRecordSize) bytes = bytes.substr(0, kRecordSize);
    const bool cutShort = bytes.size() < kRecordSize;
    FieldReader reader(bytes);
    RecordFields f;
    const auto damaged = [&](const char* field) { return RecordDamage{field, cutShort}; };
    if (!reader.Text(f.MainText)) return damaged("MainText");
    if (!reader.Number(f.Count)) return damaged("Count");
    if (!reader.Text(f.Answer1)) return damaged("Answer1");
    if (!reader.Text(f.Answer2)) return damaged("Answer2");
    if (!reader.Text(f.Answer3)) return damaged("Answer3");
    if (!reader.Text(f.Answer4)) return damaged("Answer4");
    if (!reader.Number(f.Points1)) return damaged("Points1");
    if (!reader.Number(f.Points2)) return damaged("Points2");
    if (!reader.Number(f.Points3)) return damaged("Points3");
    if (!reader.Number(f.Points4)) return damaged("Points4");
    return f;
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

std::variant<TestRecord, RecordDamage> DecodeTestRecord(std::string_view bytes) {
    auto fields = FindRecordFields(bytes);
    if (auto* damage = std::get_if<RecordDamage>(&fields)) return std::move(*damage);
    return DecodeRecordFields(std::get<RecordFields>(fields));
}

std::variant<std::string, RecordDamage> EncodeTestRecordBytes(const TestRecord& r) {
    std::string out;
    out.reserve(kRecordSize);
    const std::array<const std::string*, 4> answers = {&r.Answer1, &r.Answer2, &r.Answer3, &r.Answer4};
    const auto putText = [&](const std::string& text) {
        PutNumber(out, static_cast<std::int16_t>(static_cast<std::uint16_t>(text.size())));
        out += text;
    };
    putText(r.MainText);
    PutNumber(out, r.Count);
    for (const auto* answer : answers) putText(*answer);
    PutNumber(out, r.Points1);
    PutNumber(out, r.Points2);
    PutNumber(out, r.Points3);
    PutNumber(out, r.Points4);
    if (out.size() > kRecordSize) return RecordDamage{"", false};
    out.resize(kRecordSize, '\0');
    return out;
}

std::optional<std::string> EncodeTestRecord(const TestRecord& record) {
    TestRecord encoded = record;
    for (std::string* text : {&encoded.MainText, &encoded.Answer1, &encoded.Answer2, &encoded.Answer3,
                              &encoded.Answer4}) {
        auto bytes = EncodeCp1251(*text);
        if (!bytes) return std::nullopt;
        *text = std::move(*bytes);
    }
    auto laidOut = EncodeTestRecordBytes(encoded);
    if (!std::holds_alternative<std::string>(laidOut)) return std::nullopt;
    return std::get<std::string>(std::move(laidOut));
}

}  // namespace quorvel
