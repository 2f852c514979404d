// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/atomic_file.h"

#include "shared/utf8_path.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quorvel {

namespace fs = std::filesystem;

namespace {

const char* const kCannotWrite = "не хватает места или нет доступа";

// A file opened for writing, closed by commit or, unfinished, when it is destroyed.
class FileSink final : public ByteSink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    ~FileSink() override {
        if (file_ != nullptr) std::fclose(file_);
    }

    Expected<void> write(std::string_view bytes) override {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return Unexpected(kCannotWrite);
        return {};
    }

    Expected<void> commit() override {
        bool written = std::fflush(file_) == 0;
#ifdef _WIN32
        written = written && _commit(_fileno(file_)) == 0;
#else
        written = written && fsync(fileno(file_)) == 0;
#endif
        written = std::fclose(std::exchange(file_, nullptr)) == 0 && written;
        if (!written) return Unexpected(kCannotWrite);
        return {};
    }

private:
    std::FILE* file_;
};

struct Temporary {
    fs::path path;
    std::unique_ptr<ByteSink> file;
};

// A new file beside `target` with a name of its own, opened only if it is new,
// so no other file is overwritten.
Expected<Temporary> CreateTemporaryBeside(const fs::path& folder, const fs::path& target) {
    std::mt19937_64 random{std::random_device{}()};
    int reason = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path name = ".";
        name += target.filename();
        name += "." + std::to_string(random() % 1000000000) + ".tmp";
        const fs::path path = folder / name;
        if (std::FILE* file = OpenFile(path, "wbx")) return Temporary{path, std::make_unique<FileSink>(file)};
        reason = errno;
        if (reason != EEXIST) break;
    }
    return Unexpected(reason == EACCES ? std::string("нет доступа") : std::generic_category().message(reason));
}

}  // namespace

Expected<void> ReplaceFileContents(const fs::path& target, std::string_view bytes, const SinkFilter& filter) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Unexpected("нет такой папки");
    if (fs::is_directory(target, error)) return Unexpected("это папка");

    Expected<Temporary> created = CreateTemporaryBeside(folder, target);
    if (!created) return Unexpected(std::move(created).error());
    const fs::path temporary = created->path;

    Expected<void> written;
    {
        // Closed before the file is renamed or removed, which Windows refuses for an open file.
        const std::unique_ptr<ByteSink> sink = filter ? filter(std::move(created->file)) : std::move(created->file);
        written = sink->write(bytes);
        if (written) written = sink->commit();
    }
    if (written) {
        fs::rename(temporary, target, error);
        if (error) written = Unexpected("не удаётся заменить его новым");
    }
    if (!written) fs::remove(temporary, error);
    return written;
}

}  // namespace quorvel
