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

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw Failure("Не удаётся открыть файл теста " + Quoted(path) + ": " + reason + ".");
}

}  // namespace

TestFile::TestFile(std::string path, MissingFile missing) : path_(std::move(path)) {
    if (path_.empty()) throw Failure("Не выбран файл теста: путь к файлу пуст.");
    Expected<FileSource, FileError> opened = FileSource::Open(PathFromUtf8(path_), missing);
    if (!opened) {
        if (IsMissingFile(opened.error())) throw Failure("Нет файла теста " + Quoted(path_) + ".");
        CannotOpen(path_, opened.error().reason);
    }
    ReadFrom(file_.emplace(std::move(*opened)));
}

TestFile::TestFile(const ByteSource& source, std::string path) : path_(std::move(path)) { ReadFrom(source); }

void TestFile::ReadFrom(const ByteSource& source) {
    source_ = &source;
    size_ = source.size();
    recordCount_ = (size_ + kRecordSize - 1) / kRecordSize;
}

RecordFields TestFile::ReadRecordFields(long long n, RecordBuffer& buffer) const {
    if (!HasRecord(n)) return RecordFields{};

    const long long offset = (n - 1) * kRecordSize;
    const auto wanted = static_cast<std::size_t>(std::min<long long>(kRecordSize, size_ - offset));
    const Expected<std::size_t> got = source_->readAt(offset, buffer.data(), wanted);
    if (!got) {
        throw Failure("Не удаётся прочитать запись " + std::to_string(n) + " файла теста " +
                      Quoted(path_) + ".");
    }

    auto fields = FindRecordFields(std::string_view(buffer.data(), *got));
    if (!fields) {
        const RecordDamage* damage = &fields.error();
        const std::string where = "Файл теста " + Quoted(path_) + " повреждён: ";
        const std::string record = " записи " + std::to_string(n);
        throw Failure(where + (damage->endOfFile
                                   ? "файл обрывается внутри поля «" + damage->field + "»" + record + "."
                                   : "поле «" + damage->field + "»" + record +
                                         " выходит за пределы записи в 800 байт."));
    }
    return *fields;
}

TestRecord TestFile::ReadTestRecord(long long n) const {
    RecordBuffer buffer;
    return DecodeRecordFields(ReadRecordFields(n, buffer));
}

}  // namespace quorvel
