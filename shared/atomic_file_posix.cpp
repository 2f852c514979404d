// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The replacement of files on Linux and the other POSIX systems.
#include "shared/atomic_file_platform.h"
#include "shared/system_error_text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace quorvel {

namespace atomic_file {

// Thin wrappers turn POSIX calls into the platform interface, leaving the reason for a failure in
// errno, so it must be read before another call changes it. On Linux, ReplaceThroughUnnamedFile
// builds the new content in a nameless file in the destination's folder, with owner, mode and data
// settled first. Only then is it linked under a temporary name and renamed over the destination.
int CloseFile(int fd) { return close(fd); }

long long CurrentProcess() { return getpid(); }

long long WriteSome(int fd, std::string_view bytes) {
    ssize_t n = 0;
    do {
        n = ::write(fd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    return n;
}

int CommitFile(int fd) { return fsync(fd); }

int SetUncached(int fd, bool uncached) {
#ifdef O_DIRECT
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // O_DIRECT changes.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return -1;
    return fcntl(fd, F_SETFL, uncached ? flags | O_DIRECT : flags & ~O_DIRECT);
#else
    (void)fd;
    (void)uncached;
    errno = EINVAL;
    return -1;
#endif
}

int CreateNewFile(const std::filesystem::path& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int OpenForOverwriting(const std::filesystem::path& path, Links links) {
    const int noFollow = links == Links::NotFollowed ? O_NOFOLLOW : 0;
    int fd = -1;
    do {
        // O_NONBLOCK makes a FIFO without a reader fail at once; without O_TRUNC the old content
        // stays until it is overwritten.
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat status {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Saved before close can change errno. A successful fstat on a device sets no errno, so
        // EINVAL reports the wrong type.
        const int reason = S_ISREG(status.st_mode) ? errno : EINVAL;
        close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

int CutFile(int fd, long long size) { return ftruncate(fd, static_cast<off_t>(size)); }

int ReadOwnership(const std::filesystem::path& path, Ownership& ownership) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return -1;
    ownership.user = status.st_uid;
    ownership.group = status.st_gid;
    // st_mode also holds the file type, which GiveOwnership masks off: 0100640 & 07777 gives 0640.
    ownership.mode = status.st_mode;
    return 0;
}

int GiveOwnership(int fd, const Ownership& ownership) {
    const auto user = static_cast<uid_t>(ownership.user);
    const auto group = static_cast<gid_t>(ownership.group);
    // An unprivileged process may fail to set the user, so the group alone is tried, with -1
    // leaving the user as it is. The mode comes after, because fchown can clear the set-user-ID
    // and set-group-ID bits.
    if (fchown(fd, user, group) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), group);
    return fchmod(fd, static_cast<mode_t>(ownership.mode & 07777));
}

std::string HostName() {
    char name[256] = {};
    // A truncated name may come back unterminated; the last zero byte, kept out of the size, ends
    // it.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// Signal 0 only probes: EPERM means a live process of another user, so ESRCH alone counts as gone.
bool ProcessIsGone(long long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

#ifdef __linux__
Expected<Unnamed> ReplaceThroughUnnamedFile(const Destination& destination, std::string_view bytes,
                                            const SinkFilter& filter) {
    const int fd = open(destination.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Kernels that don't know O_TMPFILE can answer EISDIR; other errors, such as a full disk,
        // are real failures.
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
    std::filesystem::path temporary;
    int linked = -1;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
        temporary = destination.folder / TemporaryName();
        linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
        // The descriptor is linked directly when the /proc path fails, as where /proc is not
        // mounted. A taken name (EEXIST) instead gets a new one next round.
        if (linked != 0 && errno != EEXIST) linked = linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && errno != EEXIST) return Unnamed::NotHere;
    }
    if (linked != 0) return Unexpected(SystemErrorText(errno));
    if (rename(temporary.c_str(), destination.path.c_str()) != 0) {
        const int reason = errno;
        // The file has a name now, so closing the descriptor would no longer remove it.
        unlink(temporary.c_str());
        return Unexpected("не удаётся заменить его новым: " + SystemErrorText(reason));
    }
    return Unnamed::Done;
}
#else
// Files without a name (O_TMPFILE) are Linux's own.
Expected<Unnamed> ReplaceThroughUnnamedFile(const Destination&, std::string_view, const SinkFilter&) {
    return Unnamed::NotHere;
}
#endif

}  // namespace atomic_file

// With the signal ignored, such a write returns -1 with EFBIG.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace quorvel
