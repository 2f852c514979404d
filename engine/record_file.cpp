// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "engine/record_file.h"

#include "shared/failure.h"
#include "shared/quoted.h"
#include "shared/system_reason.h"
#include "shared/utf8_path.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorvel {

namespace fs = std::filesystem;

namespace {

bool Seek(std::FILE* file, long long offset, int origin) {
#ifdef _WIN32
    return _fseeki64(file, offset, origin) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), origin) == 0;
#endif
}

// Up to `size` bytes at `offset` in one positioned read, fewer at the end of the
// file; nothing when the read fails.
std::optional<std::size_t> ReadAt(std::FILE* file, long long offset, char* buffer, std::size_t size) {
#ifdef _WIN32
    if (!Seek(file, offset, SEEK_SET)) return std::nullopt;
    const std::size_t got = std::fread(buffer, 1, size, file);
    if (got < size && std::ferror(file)) return std::nullopt;
    return got;
#else
    std::size_t got = 0;
    while (got < size) {
        const auto at = static_cast<off_t>(offset + static_cast<long long>(got));
        const ssize_t n = pread(fileno(file), buffer + got, size - got, at);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
#endif
}

long long Tell(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<long long>(ftello(file));
#endif
}

std::string Reason(int error) {
    if (error == EISDIR) return "это папка, а не файл";
    return SystemReason(std::error_code(error, std::generic_category()));
}

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw Failure("Не удаётся открыть файл теста " + Quoted(path) + ": " + reason + ".");
}

}  // namespace


TestFile::TestFile(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw Failure("Не выбран файл теста: путь к файлу пуст.");
    const fs::path fsPath = PathFromUtf8(path_);

    std::error_code error;
    const fs::file_status status = fs::status(fsPath, error);
    if (status.type() == fs::file_type::not_found) {
        // A file that vanished after it was chosen: read it as empty, but do not
        // create it again. Its folder must still be there.
        const fs::path folder = fsPath.has_parent_path() ? fsPath.parent_path() : fs::path(".");
        if (!fs::is_directory(folder, error)) CannotOpen(path_, "нет такой папки");
        return;
    }
    if (error) CannotOpen(path_, Reason(error.value()));
    if (status.type() == fs::file_type::directory) CannotOpen(path_, "это папка, а не файл");
    if (status.type() != fs::file_type::regular) CannotOpen(path_, "это не обычный файл");

    file_ = OpenFile(fsPath, "rb");
    if (file_ == nullptr) CannotOpen(path_, Reason(errno));
    // Records are read whole, once each: the stream buffer would only copy them twice.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (!Seek(file_, 0, SEEK_END) || (size_ = Tell(file_)) < 0) {
        std::fclose(file_);
        file_ = nullptr;
        CannotOpen(path_, "не удаётся узнать размер файла");
    }
    recordCount_ = (size_ + kRecordSize - 1) / kRecordSize;
}

TestFile::~TestFile() {
    if (file_ != nullptr) std::fclose(file_);
}

RecordFields TestFile::ReadRecordFields(long long n, RecordBuffer& buffer) const {
    if (!HasRecord(n)) return RecordFields{};

    const long long offset = (n - 1) * kRecordSize;
    const auto wanted = static_cast<std::size_t>(std::min<long long>(kRecordSize, size_ - offset));
    const std::optional<std::size_t> got = ReadAt(file_, offset, buffer.data(), wanted);
    if (!got) {
        throw Failure("Не удаётся прочитать запись " + std::to_string(n) + " файла теста " +
                      Quoted(path_) + ".");
    }

    auto fields = FindRecordFields(std::string_view(buffer.data(), *got));
    if (auto* damage = std::get_if<RecordDamage>(&fields)) {
        const std::string where = "Файл теста " + Quoted(path_) + " повреждён: ";
        const std::string record = " записи " + std::to_string(n);
        throw Failure(where + (damage->endOfFile
                                   ? "файл обрывается внутри поля «" + damage->field + "»" + record + "."
                                   : "поле «" + damage->field + "»" + record +
                                         " выходит за пределы записи в 800 байт."));
    }
    return std::get<RecordFields>(fields);
}

TestRecord TestFile::ReadTestRecord(long long n) const {
    RecordBuffer buffer;
    return DecodeRecordFields(ReadRecordFields(n, buffer));
}

}  // namespace quorvel
