// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// Inside the replacement of files (shared/atomic_file.h), between its common
// logic in atomic_file.cpp and the system's calls in atomic_file_posix.cpp or
// atomic_file_windows.cpp, of which the build takes the one for its platform.
// Only those files include it.
//
// The calls of the platform report as the system does: a descriptor, a count
// or 0 on success, -1 with the reason in errno on failure.

#include "shared/atomic_file.h"
#include "shared/expected.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::atomic_file {

// The owner, group and permission bits of a file, which the new file that
// replaces it keeps. Windows keeps none of them.
struct Ownership {
    unsigned long long user = 0;
    unsigned long long group = 0;
    unsigned long long mode = 0;
};

// The file that the new content replaces: the end of the target's chain of
// links, and whether it is there already.
struct Destination {
    std::filesystem::path path;
    std::filesystem::path folder;
    bool exists = false;
    Ownership ownership{};  // of the file there, when it exists
};

// What the file of the platform gives.

int CloseFile(int fd);
long long CurrentProcess();
// Writes the start of `bytes`, as much as the system takes at once: how many
// bytes were written. A write that a signal interrupts is tried again.
long long WriteSome(int fd, std::string_view bytes);
// Puts everything written to the file on the disk.
int CommitFile(int fd);
// Makes the file's writes go straight to the disk, past the system's cache
// (they must then be of whole blocks, at whole blocks), or as before: -1 where
// the system or the file system has no such writes.
int SetUncached(int fd, bool uncached);
// Creates the file at `path` for writing, and fails when there is one already.
int CreateNewFile(const std::filesystem::path& path);
// Opens the regular file at `path` for writing over it, as it is: never
// creating it, and not waiting on a FIFO put in its place. With
// Links::NotFollowed a link at `path` fails with ELOOP where the system can
// tell (POSIX systems).
int OpenForOverwriting(const std::filesystem::path& path, Links links);
// Cuts the file to `size` bytes.
int CutFile(int fd, long long size);
// The ownership of the file at `path`, a regular file.
int ReadOwnership(const std::filesystem::path& path, Ownership& ownership);
// Gives the file the permissions and, where the process may set them, the
// owner and group: -1 only when the permissions cannot be set.
int GiveOwnership(int fd, const Ownership& ownership);
// The name of this machine, or nothing when the system does not tell it.
std::string HostName();
// Whether process `pid` of this machine has ended: never for a live one.
bool ProcessIsGone(long long pid);

enum class Unnamed { Done, NotHere };

// The new content in a file without a name, which gets one only when it is
// whole and is then renamed over the destination: a kill while it is written
// leaves nothing behind. NotHere where the system or the file system has no
// such files, or they cannot be given a name.
Expected<Unnamed> ReplaceThroughUnnamedFile(const Destination& destination, std::string_view bytes,
                                            const SinkFilter& filter);

// What the common file gives the platform's, for a way of its own.

// A descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { (void)Close(); }

    // The close's own error, which may be the first word of a full disk on a network drive.
    Expected<void> Close();

private:
    int fd_;
};

// The new file keeps the owner and the permissions of the one it replaces, so a
// private file stays private.
Expected<void> KeepOwnerAndMode(int fd, const Destination& destination);

// Writes `bytes` through the filter into the file and puts them on the disk.
Expected<void> WriteAndCommit(int fd, std::string_view bytes, const SinkFilter& filter);

// A new name for a temporary of this process.
std::string TemporaryName();

}  // namespace quorvel::atomic_file
