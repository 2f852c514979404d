// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The replacement of files on Windows.
#include "shared/atomic_file_platform.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

namespace quorvel {

namespace atomic_file {

int CloseFile(int fd) { return _close(fd); }

long long CurrentProcess() { return _getpid(); }

long long WriteSome(int fd, std::string_view bytes) {
    const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1u << 30));
    return _write(fd, bytes.data(), static_cast<unsigned>(chunk));
}

int CommitFile(int fd) { return _commit(fd); }

// A descriptor of the C library has no way to writes past the cache.
int SetUncached(int, bool) {
    errno = EINVAL;
    return -1;
}

int CreateNewFile(const std::filesystem::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

// _wopen has no way not to follow a link; the check before the write stands alone.
int OpenForOverwriting(const std::filesystem::path& path, Links) {
    return _wopen(path.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

int CutFile(int fd, long long size) {
    const errno_t failed = _chsize_s(fd, size);
    if (failed != 0) errno = failed;
    return failed == 0 ? 0 : -1;
}

// The new file has the permissions that files get in its folder.
int ReadOwnership(const std::filesystem::path&, Ownership&) { return 0; }
int GiveOwnership(int, const Ownership&) { return 0; }

std::string HostName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (!GetComputerNameA(name, &size)) return {};
    return std::string(name, size);
}

bool ProcessIsGone(long long pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return !running;
}

// Windows has no files without a name.
Expected<Unnamed> ReplaceThroughUnnamedFile(const Destination&, std::string_view, const SinkFilter&) {
    return Unnamed::NotHere;
}

}  // namespace atomic_file

// Windows has no limit of file sizes that ends a process.
void IgnoreFileSizeSignal() {}

}  // namespace quorvel
