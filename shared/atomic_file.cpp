// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/atomic_file.h"

#include "shared/system_error_text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <process.h>
#else
#include <csignal>

#include <unistd.h>
#endif

namespace quorvel {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
int CloseFile(int fd) { return _close(fd); }
long long CurrentProcess() { return _getpid(); }
#else
int CloseFile(int fd) { return close(fd); }
long long CurrentProcess() { return getpid(); }
#endif

// Writes to a descriptor that it does not own.
class DescriptorSink final : public ByteSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}

    Expected<void> write(std::string_view bytes) override {
        while (!bytes.empty()) {
#ifdef _WIN32
            const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30));
            const int n = _write(fd_, bytes.data(), static_cast<unsigned>(chunk));
#else
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
#endif
            if (n < 0) return Unexpected(SystemErrorText(errno));
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }

    Expected<void> commit() override {
#ifdef _WIN32
        if (_commit(fd_) != 0) return Unexpected(SystemErrorText(errno));
#else
        if (fsync(fd_) != 0) return Unexpected(SystemErrorText(errno));
#endif
        return {};
    }

private:
    int fd_;
};

// A descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { (void)Close(); }

    int get() const { return fd_; }
    // The close's own error, which may be the first word of a full disk on a network drive.
    Expected<void> Close() {
        if (fd_ < 0) return {};
        const int closed = CloseFile(std::exchange(fd_, -1));
        if (closed != 0) return Unexpected(SystemErrorText(errno));
        return {};
    }

private:
    int fd_;
};

// The file that the new content replaces: the end of the target's chain of
// links, and whether it is there already.
struct Destination {
    fs::path path;
    fs::path folder;
    bool exists = false;
#ifndef _WIN32
    struct stat status {};
#endif
};

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

Expected<Destination> FindDestination(const fs::path& target) {
    // A link is written through, as any editor writes through it: its target
    // gets the new content, and the link stays.
    constexpr int kMostLinks = 40;
    Destination destination{target, {}};
    std::error_code error;
    for (int links = 0; fs::is_symlink(fs::symlink_status(destination.path, error)); ++links) {
        if (links == kMostLinks) return Unexpected(SystemErrorText(ELOOP));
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
#ifndef _WIN32
    if (stat(destination.path.c_str(), &destination.status) != 0) return Unexpected(SystemErrorText(errno));
#endif
    return destination;
}

// The new file keeps the owner and the permissions of the one it replaces, so a
// private file stays private. The owner is kept only where the process may set it.
Expected<void> KeepOwnerAndMode([[maybe_unused]] int fd, [[maybe_unused]] const Destination& destination) {
#ifndef _WIN32
    if (!destination.exists) return {};
    const struct stat& old = destination.status;
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (fchmod(fd, old.st_mode & 07777) != 0) return Unexpected(SystemErrorText(errno));
#endif
    return {};
}

Expected<void> WriteAndCommit(int fd, std::string_view bytes, const SinkFilter& filter) {
    std::unique_ptr<ByteSink> file = std::make_unique<DescriptorSink>(fd);
    const std::unique_ptr<ByteSink> sink = filter ? filter(std::move(file)) : std::move(file);
    Expected<void> written = sink->write(bytes);
    if (written) written = sink->commit();
    return written;
}

// Temporaries are named ".quorvel-HOST-PID-RANDOM.tmp": short, whatever the
// length of the target's name, and telling which process writes them.
constexpr std::string_view kTemporaryStart = ".quorvel-";
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string HostTag() {
    std::string host;
#ifdef _WIN32
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (GetComputerNameA(name, &size)) host.assign(name, size);
#else
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) host = name;
#endif
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : host) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return tag;
}

std::string TemporaryName() { return TemporaryFileName(CurrentProcess()); }

bool ProcessIsGone(long long pid) {
#ifdef _WIN32
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return !running;
#else
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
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
            left = ProcessIsGone(pid);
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
        temporary = destination.folder / TemporaryName();
#ifdef _WIN32
        fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return Unexpected(SystemErrorText(errno));

    Descriptor file(fd);
    Expected<void> written = KeepOwnerAndMode(fd, destination);
    if (written) written = WriteAndCommit(fd, bytes, filter);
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

#ifdef __linux__
enum class Unnamed { Done, NotHere };

// The new content in a file without a name, which gets one only when it is
// whole and is then renamed over the destination: a kill while it is written
// leaves nothing behind. NotHere when the file system has no such files, or
// they cannot be given a name.
Expected<Unnamed> ReplaceThroughUnnamedFile(const Destination& destination, std::string_view bytes,
                                            const SinkFilter& filter) {
    const int fd = open(destination.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Unnamed::NotHere;
        return Unexpected(SystemErrorText(errno));
    }
    Descriptor file(fd);
    if (Expected<void> kept = KeepOwnerAndMode(fd, destination); !kept) return Unexpected(std::move(kept).error());
    if (Expected<void> written = WriteAndCommit(fd, bytes, filter); !written) {
        return Unexpected(std::move(written).error());
    }

    // A file cannot be linked over another one: it is linked under a temporary
    // name first, for the moment before the rename.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    fs::path temporary;
    int linked = -1;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
        temporary = destination.folder / TemporaryName();
        linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno != EEXIST) linked = linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && errno != EEXIST) return Unnamed::NotHere;
    }
    if (linked != 0) return Unexpected(SystemErrorText(errno));
    if (rename(temporary.c_str(), destination.path.c_str()) != 0) {
        const int reason = errno;
        unlink(temporary.c_str());
        return Unexpected("не удаётся заменить его новым: " + SystemErrorText(reason));
    }
    return Unnamed::Done;
}
#endif

}  // namespace

std::string TemporaryFileName(long long pid) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return std::string(kTemporaryStart) + HostTag() + "-" + std::to_string(pid) + "-" +
           std::to_string(random() % 1000000000) + std::string(kTemporaryEnd);
}

void IgnoreFileSizeSignal() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

Expected<void> ReplaceFileContents(const fs::path& target, std::string_view bytes, const SinkFilter& filter) {
    const Expected<Destination> destination = FindDestination(target);
    if (!destination) return Unexpected(destination.error());
    RemoveLeftTemporaries(destination->folder);
#ifdef __linux__
    const Expected<Unnamed> replaced = ReplaceThroughUnnamedFile(*destination, bytes, filter);
    if (!replaced) return Unexpected(replaced.error());
    if (*replaced == Unnamed::Done) return {};
#endif
    return ReplaceThroughNamedFile(*destination, bytes, filter);
}

}  // namespace quorvel
