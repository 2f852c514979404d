// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

// Where the new content of a file is written. Errors are the reason in Russian.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    virtual Expected<void> Write(std::string_view bytes) = 0;
    // As Write, for a large file written once and seldom read: the whole
    // blocks of kUncachedBlock bytes at the start of `bytes` may go straight to
    // the disk, past the system's cache of it, which spares the processor the
    // copy into that cache. They do when `bytes` lies at a multiple of
    // kUncachedBlock in memory and in the file, and the file system takes such
    // writes; anything else is written as by Write.
    virtual Expected<void> WriteUncached(std::string_view bytes) { return Write(bytes); }
    // Everything written is on the disk and the sink is closed.
    virtual Expected<void> Commit() = 0;
};

// The block of uncached writes: a multiple of the sector of every disk and of
// the page of memory.
inline constexpr std::size_t kUncachedBlock = 4096;

// The sink that the new content goes through, made from the sink of the new
// file: that sink itself, or one that passes on to it.
using SinkFilter = std::function<std::unique_ptr<ByteSink>(std::unique_ptr<ByteSink> file)>;

// What a write does with a symbolic link at the name it writes. A program's
// own file in a folder where others put files is written with NotFollowed,
// so that a link put there at any moment never leads the write elsewhere.
enum class Links {
    Followed,     // written through, to the file at the end of the links
    NotFollowed,  // the link itself is replaced, or refused where it cannot be
};

// Replaces the file at `target` with `bytes`: the new content goes into a new
// file beside it, which is then renamed over it, so the file holds either its
// old content or the whole new one. On failure the reason, in Russian, and no
// new file is left. `filter`, when given, stands between the writer and the new file.
//
// A target that is a link is written through: the file at the end of the links
// gets the new content, in its own folder. The new file keeps the permissions
// (and, where the process may, the owner) of the file it replaces. A target
// that is there but is no regular file (a folder, FIFO or device) is refused.
// On Linux the new file has no name until it is whole, so a killed writer
// leaves nothing; elsewhere the temporary of a writer that is gone is removed
// at the next write in that folder.
//
// With Links::NotFollowed a link at `target` is no way to another file: the
// new file is renamed over the link itself (which a folder with the sticky bit
// refuses for another user's link), and the file the link leads to is never
// read, written or changed.
Expected<void> ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                                   const SinkFilter& filter = {}, Links links = Links::Followed);

// Writes `bytes` over the file at `path` where it lies, for a file whose folder
// takes no new file beside it: the new content goes over the old from its
// start, the file is cut to its length and put on the disk. A write that fails
// part-way may leave a mixture of both, so this is only for a file that cannot
// be replaced. A link is written through, or with Links::NotFollowed refused
// (on POSIX systems, to the moment of the open); a path that is not there or is
// no regular file is refused, and a FIFO is not waited on.
Expected<void> OverwriteFileContents(const std::filesystem::path& path, std::string_view bytes,
                                     Links links = Links::Followed);

// The name of a temporary that process `pid` of this machine writes beside a
// target when it cannot write a file without a name: a new one each time, and
// as short whatever the target is called.
std::string TemporaryFileName(long long pid);

// Makes a write beyond the limit of file sizes (ulimit -f) fail, with its
// message, rather than end the process without one. Called at the start of a
// program that writes files.
void IgnoreFileSizeSignal();

}  // namespace quorvel
