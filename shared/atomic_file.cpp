// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The replacement of files on every platform; the system's calls it makes are in
// atomic_file_posix.cpp and atomic_file_windows.cpp (atomic_file_platform.h).
#include "shared/atomic_file.h"

#include "shared/atomic_file_platform.h"
#include "shared/system_error_text.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace quorvel {

namespace fs = std::filesystem;

namespace atomic_file {

Expected<void> Descriptor::Close() {
    if (fd_ < 0) return {};
    const int closed = CloseFile(std::exchange(fd_, -1));
    if (closed != 0) return Unexpected(SystemErrorText(errno));
    return {};
}

namespace {

// Writes to a descriptor that it does not own, of a file written from its start.
class DescriptorSink final : public ByteSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}

    Expected<void> Write(std::string_view bytes) override {
        if (uncached_ == Uncached::On) {
            if (SetUncached(fd_, false) != 0) return Unexpected(SystemErrorText(errno));
            uncached_ = Uncached::Possible;
        }
        return WriteAll(bytes);
    }

    Expected<void> WriteUncached(std::string_view bytes) override {
        const std::size_t blocks = bytes.size() / kUncachedBlock * kUncachedBlock;
        const bool aligned =
            reinterpret_cast<std::uintptr_t>(bytes.data()) % kUncachedBlock == 0 && offset_ % kUncachedBlock == 0;
        if (blocks == 0 || !aligned || uncached_ == Uncached::Impossible) return Write(bytes);
        if (uncached_ != Uncached::On) {
            if (SetUncached(fd_, true) != 0) {
                uncached_ = Uncached::Impossible;
                return Write(bytes);
            }
            uncached_ = Uncached::On;
        }
        std::string_view whole = bytes.substr(0, blocks);
        while (!whole.empty()) {
            const long long n = WriteSome(fd_, whole);
            // A file system that takes no such writes (or not of this size) says so before it writes.
            if (n < 0 && errno == EINVAL) {
                if (SetUncached(fd_, false) != 0) return Unexpected(SystemErrorText(errno));
                uncached_ = Uncached::Impossible;
                break;
            }
            if (n < 0) return Unexpected(SystemErrorText(errno));
            whole.remove_prefix(static_cast<std::size_t>(n));
            offset_ += n;
            // What is left of a short write is no longer at a whole block.
            if (n % static_cast<long long>(kUncachedBlock) != 0) break;
        }
        bytes.remove_prefix(blocks - whole.size());
        if (bytes.empty()) return {};
        return Write(bytes);
    }

    Expected<void> Commit() override {
        if (CommitFile(fd_) != 0) return Unexpected(SystemErrorText(errno));
        return {};
    }

private:
    enum class Uncached { Possible, On, Impossible };

    Expected<void> WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const long long n = WriteSome(fd_, bytes);
            if (n < 0) return Unexpected(SystemErrorText(errno));
            bytes.remove_prefix(static_cast<std::size_t>(n));
            offset_ += n;
        }
        return {};
    }

    int fd_;
    long long offset_ = 0;
    Uncached uncached_ = Uncached::Possible;
};

}  // namespace

Expected<void> KeepOwnerAndMode(int fd, const Destination& destination) {
    if (!destination.exists) return {};
    if (GiveOwnership(fd, destination.ownership) != 0) return Unexpected(SystemErrorText(errno));
    return {};
}

Expected<void> WriteAndCommit(int fd, std::string_view bytes, const SinkFilter& filter) {
    std::unique_ptr<ByteSink> file = std::make_unique<DescriptorSink>(fd);
    const std::unique_ptr<ByteSink> sink = filter ? filter(std::move(file)) : std::move(file);
    Expected<void> written = sink->Write(bytes);
    if (written) written = sink->Commit();
    return written;
}

std::string TemporaryName() { return TemporaryFileName(CurrentProcess()); }

}  // namespace atomic_file

namespace {

using atomic_file::Descriptor;
using atomic_file::Destination;
using atomic_file::Unnamed;

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

Expected<Destination> FindDestination(const fs::path& target, Links links) {
    // A link is written through, as any editor writes through it: its target
    // gets the new content, and the link stays. Not followed, it is looked at
    // once, and a link that comes after is not followed either.
    constexpr int kMostLinks = 40;
    Destination destination{target, {}};
    std::error_code error;
    if (links == Links::NotFollowed && fs::is_symlink(fs::symlink_status(target, error))) {
        // The link is replaced by a new file, which owes it nothing.
        destination.folder = FolderOf(target);
        if (!fs::is_directory(destination.folder, error)) return Unexpected("нет такой папки");
        return destination;
    }
    for (int followed = 0; links == Links::Followed && fs::is_symlink(fs::symlink_status(destination.path, error));
         ++followed) {
        if (followed == kMostLinks) return Unexpected(SystemErrorText(ELOOP));
        const fs::path next = fs::read_symlink(destination.path, error);
        if (error) return Unexpected(SystemErrorText(error.value()));
        destination.path = next.is_absolute() ? next : FolderOf(destination.path) / next;
    }
    destination.folder = FolderOf(destination.path);
    if (!fs::is_directory(destination.folder, error)) return Unexpected("нет такой папки");

    const fs::file_status status = fs::status(destination.path, error);
    if (status.type() == fs::file_type::not_found) return destination;
    if (error) return Unexpected(SystemErrorText(error.value()));
    if (status.type() == fs::file_type::directory) return Unexpected("это папка");
    // A device or a FIFO is no file to be replaced: done to /dev/null, that would end its use.
    if (status.type() != fs::file_type::regular) return Unexpected("это не обычный файл");
    destination.exists = true;
    if (atomic_file::ReadOwnership(destination.path, destination.ownership) != 0) {
        return Unexpected(SystemErrorText(errno));
    }
    return destination;
}

// Temporaries are named ".quorvel-HOST-PID-RANDOM.tmp": short, whatever the
// length of the target's name, and telling which process writes them.
constexpr std::string_view kTemporaryStart = ".quorvel-";
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string HostTag() {
    const std::string host = atomic_file::HostName();
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : host) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return tag;
}

// Removes the temporaries that an earlier writer left in `folder` when it was
// killed before its file was in place. A temporary of this machine goes when
// the process that wrote it is gone; a live writer's is never touched. The
// machine of a temporary written elsewhere into a shared folder cannot be asked
// about its processes, so such a temporary goes only when it is a day old.
void RemoveLeftTemporaries(const fs::path& folder) {
    const std::string host = HostTag();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!name.starts_with(kTemporaryStart) || !name.ends_with(kTemporaryEnd)) continue;
        const std::string middle =
            name.substr(kTemporaryStart.size(), name.size() - kTemporaryStart.size() - kTemporaryEnd.size());
        // HOST-PID-RANDOM
        const std::size_t first = middle.find('-');
        const std::size_t second = middle.find('-', first == std::string::npos ? first : first + 1);
        if (first != 8 || second == std::string::npos) continue;
        const std::string pidText = middle.substr(first + 1, second - first - 1);
        if (pidText.empty() || pidText.size() > 10 || pidText.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code ignored;
        bool left = false;
        const long long pid = std::stoll(pidText);
        if (pid <= 0 || pid > 0x7FFFFFFF) continue;
        if (middle.substr(0, first) == host) {
            left = atomic_file::ProcessIsGone(pid);
        } else {
            const auto written = fs::last_write_time(entries->path(), ignored);
            left = !ignored && fs::file_time_type::clock::now() - written > std::chrono::hours(24);
        }
        if (left && fs::is_regular_file(fs::symlink_status(entries->path(), ignored))) {
            fs::remove(entries->path(), ignored);
        }
    }
}

// The new content in a file of its own beside the destination, renamed over it
// once whole. On failure the file is removed; a kill before that leaves it, for
// RemoveLeftTemporaries.
Expected<void> ReplaceThroughNamedFile(const Destination& destination, std::string_view bytes,
                                       const SinkFilter& filter) {
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = destination.folder / atomic_file::TemporaryName();
        fd = atomic_file::CreateNewFile(temporary);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return Unexpected(SystemErrorText(errno));

    Descriptor file(fd);
    Expected<void> written = atomic_file::KeepOwnerAndMode(fd, destination);
    if (written) written = atomic_file::WriteAndCommit(fd, bytes, filter);
    // Closed before the file is renamed or removed, which Windows refuses for an open file.
    if (Expected<void> closed = file.Close(); written && !closed) written = std::move(closed);
    std::error_code error;
    if (written) {
        fs::rename(temporary, destination.path, error);
        if (error) written = Unexpected("не удаётся заменить его новым: " + SystemErrorText(error.value()));
    }
    if (!written) fs::remove(temporary, error);
    return written;
}

}  // namespace

std::string TemporaryFileName(long long pid) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return std::string(kTemporaryStart) + HostTag() + "-" + std::to_string(pid) + "-" +
           std::to_string(random() % 1000000000) + std::string(kTemporaryEnd);
}

Expected<void> OverwriteFileContents(const fs::path& path, std::string_view bytes, Links links) {
    const Expected<Destination> destination = FindDestination(path, links);
    if (!destination) return Unexpected(destination.error());
    if (!destination->exists) {
        std::error_code error;
        return Unexpected(fs::is_symlink(fs::symlink_status(path, error)) ? "это ссылка" : "нет такого файла");
    }
    const int fd = atomic_file::OpenForOverwriting(destination->path, links);
    if (fd < 0) return Unexpected(SystemErrorText(errno));
    Descriptor file(fd);
    // Written before it is cut, so the file is never empty on the way.
    Expected<void> written = atomic_file::WriteAndCommit(fd, bytes, {});
    if (written && atomic_file::CutFile(fd, static_cast<long long>(bytes.size())) != 0) {
        written = Unexpected(SystemErrorText(errno));
    }
    if (written && atomic_file::CommitFile(fd) != 0) written = Unexpected(SystemErrorText(errno));
    if (Expected<void> closed = file.Close(); written && !closed) written = std::move(closed);
    return written;
}

Expected<void> ReplaceFileContents(const fs::path& target, std::string_view bytes, const SinkFilter& filter,
                                   Links links) {
    const Expected<Destination> destination = FindDestination(target, links);
    if (!destination) return Unexpected(destination.error());
    RemoveLeftTemporaries(destination->folder);
    const Expected<Unnamed> replaced = atomic_file::ReplaceThroughUnnamedFile(*destination, bytes, filter);
    if (!replaced) return Unexpected(replaced.error());
    if (*replaced == Unnamed::Done) return {};
    return ReplaceThroughNamedFile(*destination, bytes, filter);
}

}  // namespace quorvel
