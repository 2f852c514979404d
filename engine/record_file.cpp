// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/record_file.h"

#include "shared/failure.h"
#include "shared/quoted.h"
#include "shared/utf8_path.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

// Turns record numbers into byte ranges of a source and those bytes into fields, with failures
// thrown as messages that name the file. TestFile reads one record per call; RecordScanner keeps a
// block of records for a scan and falls back on TestFile's single read when the block lacks the
// one asked for. Both hand their bytes to FieldsOf, so a damaged record is reported alike on
// either path. The fields point into the buffer or block they were read to, which must stay
// unchanged while they are used.
[[noreturn]] void CannotOpen(const std::string& path, const FileError& error) {
    throw Failure(CannotOpenTestFileText(path, error), path);
}

}  // namespace

std::string CannotOpenTestFileText(const std::string& path, const FileError& error) {
    if (error.kind == FileErrorKind::MissingFile) return "Нет файла теста " + Quoted(path) + ".";
    return "Не удаётся открыть файл теста " + Quoted(path) + ": " + FileErrorText(error) + ".";
}

TestFile::TestFile(std::string path, MissingFile missing) : path_(std::move(path)) {
    if (path_.empty()) throw Failure("Не выбран файл теста: путь к файлу пуст.");
    Expected<FileSource, FileError> opened = FileSource::Open(PathFromUtf8(path_), missing);
    if (!opened) CannotOpen(path_, opened.error());
    // The source is stored in file_ first, because ReadFrom keeps a pointer to it; this is one
    // reason a TestFile must not be copied.
    ReadFrom(file_.emplace(std::move(*opened)));
}

TestFile::TestFile(const ByteSource& source, std::string path) : path_(std::move(path)) { ReadFrom(source); }

void TestFile::ReadFrom(const ByteSource& source) {
    source_ = &source;
    size_ = source.size();
    // Rounds up, so a partial last record counts: 1700 bytes give 3 records, and an empty file
    // gives 0.
    recordCount_ = (size_ + kRecordSize - 1) / kRecordSize;
}

RecordFields TestFile::ReadRecordFields(long long n, RecordBuffer& buffer) const {
    if (!HasRecord(n)) return RecordFields{};

    const long long offset = (n - 1) * kRecordSize;
    // The last record may be short: in a file of 1700 bytes record 3 starts at 1600 and asks for
    // 100 bytes.
    const auto wanted = static_cast<std::size_t>(std::min<long long>(kRecordSize, size_ - offset));
    const Expected<std::size_t> got = source_->ReadAt(offset, buffer.data(), wanted);
    if (!got) {
        throw Failure("Не удаётся прочитать запись " + std::to_string(n) + " файла теста " + Quoted(path_) + ".",
                      path_);
    }

    return FieldsOf(n, std::string_view(buffer.data(), *got));
}

RecordFields TestFile::FieldsOf(long long n, std::string_view bytes) const {
    auto fields = FindRecordFields(bytes);
    if (!fields) {
        const RecordDamage* damage = &fields.error();
        const std::string where = "Файл теста " + Quoted(path_) + " повреждён: ";
        const std::string record = " записи " + std::to_string(n);
        throw Failure(where + (damage->endOfFile ? "файл обрывается внутри поля «" + damage->field + "»" + record + "."
                                                 : "поле «" + damage->field + "»" + record +
                                                       " выходит за пределы записи в 800 байт."),
                      path_);
    }
    return *fields;
}

TestRecord TestFile::ReadTestRecord(long long n) const {
    RecordBuffer buffer;
    return DecodeRecordFields(ReadRecordFields(n, buffer));
}

namespace {

// Records in a block: some 125 KiB, enough that the system calls no longer count.
constexpr long long kBlockRecords = 160;

}  // namespace

RecordScanner::RecordScanner(const TestFile& file) : file_(file), block_(kBlockRecords * kRecordSize) {}

void RecordScanner::ReadBlockAt(long long n) {
    first_ = n;
    // Emptied before the read, so that after a failed one Holds is false and no stale bytes pass
    // for records.
    count_ = 0;
    const long long offset = (n - 1) * kRecordSize;
    const long long left = file_.size_ - offset;
    const auto wanted = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(block_.size()), left));
    const Expected<std::size_t> got = file_.source_->ReadAt(offset, block_.data(), wanted);
    if (!got) return;  // the record is read alone, which names the failure as always
    got_ = *got;
    // In a file of 1700 bytes read from record 1, 1700 bytes give 2 whole records, and the 100
    // left over reach the end, so 3 are held. Had the read stopped at 1000 bytes, 1 would be held.
    count_ = static_cast<long long>(got_ / kRecordSize);
    // A last record that the end of the file cuts short is whole as it is.
    if (got_ % kRecordSize != 0 && static_cast<long long>(got_) == left) ++count_;
}

RecordFields RecordScanner::Fields(long long n) {
    if (!file_.HasRecord(n)) return RecordFields{};
    // In an ordered scan this refills the block once per 160 records; a jump outside the block,
    // backwards too, loads a new one starting at n.
    if (!Holds(n)) ReadBlockAt(n);
    // A block that came short (a read that failed, or a file that shrank
    // meanwhile) leaves the record to the single read, with its own rules.
    if (!Holds(n)) return file_.ReadRecordFields(n, single_);
    const std::size_t at = static_cast<std::size_t>(n - first_) * static_cast<std::size_t>(kRecordSize);
    // The length is capped by the bytes read, so a cut-short last record does not take in
    // leftovers of an earlier block.
    return file_.FieldsOf(n, std::string_view(block_.data() + at, std::min<std::size_t>(kRecordSize, got_ - at)));
}

}  // namespace quorvel
