// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "editor/file_reading.h"

#include "authoring/source_format.h"
#include "editor/bounded_read.h"
#include "shared/utf8_path.h"

#include <algorithm>
#include <future>
#include <memory>
#include <string_view>
#include <utility>

namespace quorvel::editor {

namespace {

struct Digests {
    DiskFile disk;
    FilePieces pieces;
};

// The file's digest and its pieces' from its bytes read in order, one block at a time.
Expected<Digests> DigestsOf(const ByteSource& source) {
    constexpr std::size_t kBlock = 20 * FilePieces::kBytes;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    FilePieces pieces;
    for (long long offset = 0; offset < source.size();) {
        const auto wanted = static_cast<std::size_t>(std::min<long long>(kBlock, source.size() - offset));
        const Expected<std::size_t> got = source.ReadAt(offset, buffer.get(), wanted);
        if (!got) return Unexpected(got.error());
        pieces.Add(std::string_view(buffer.get(), *got));
        // A file cut short meanwhile: its size, now another, tells it.
        if (*got < wanted) break;
        offset += static_cast<long long>(wanted);
    }
    DiskFile disk = DiskFile::OfPieces(source.size(), pieces);
    return Digests{std::move(disk), std::move(pieces)};
}

}  // namespace

Expected<std::size_t> OpenFileSource::ReadAt(long long offset, char* into, std::size_t count) const {
    const auto most = static_cast<std::size_t>(std::max<long long>(0, file_.size() - std::max(0LL, offset)));
    Expected<std::size_t, FileError> got = file_.ReadAt(offset, into, std::min(count, most));
    if (!got) return Unexpected(FileErrorText(got.error()));
    return *got;
}

Expected<ReadTest> ReadTestFile(const RegularFile& file, const std::string& name) {
    // A file written to while it is read would give records and a digest of
    // different bytes: its size and time, the same before and after, tell it was not.
    const Expected<RegularFile::Stamp, FileError> before = file.StampNow();
    if (!before) return Unexpected(FileErrorText(before.error()));
    const OpenFileSource source(file);
    std::future<Expected<Digests>> digests = std::async(std::launch::async, [&] { return DigestsOf(source); });
    Expected<OpenedFile> opened = DocumentFromRecords(source, name);
    Expected<Digests> made = digests.get();
    if (!opened) return Unexpected(opened.error());
    if (!made) return Unexpected(made.error());
    const Expected<RegularFile::Stamp, FileError> after = file.StampNow();
    if (!after) return Unexpected(FileErrorText(after.error()));
    if (*after != *before || before->size != file.size())
        return Unexpected(std::string("он менялся, пока его читали; откройте его ещё раз"));
    return ReadTest{std::move(opened).value(), std::move(made->disk), std::move(made->pieces)};
}

ReadAhead ReadAhead::Start(std::string path) {
    ReadAhead ahead;
    ahead.read_ = std::async(std::launch::async, [path]() -> std::optional<Expected<ReadTest>> {
        const Expected<RegularFile, FileError> file = RegularFile::Open(PathFromUtf8(path));
        if (!file) return std::nullopt;
        const Expected<std::string, FileError> head = file->ReadStart(kFileHeadBytes);
        if (!head || LooksLikeTestSource(*head, file->size()) || file->size() > MostTestFileBytes())
            return std::nullopt;
        return ReadTestFile(*file, path);
    });
    ahead.path_ = std::move(path);
    return ahead;
}

std::optional<Expected<ReadTest>> ReadAhead::Take(const std::string& path) {
    if (path != path_ || !read_.valid()) return std::nullopt;
    return read_.get();
}

}  // namespace quorvel::editor
