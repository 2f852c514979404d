// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/long_path.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

namespace {

// A signal can interrupt an open that waits, so EINTR means try again, not failure. The mode 0666
// counts only when flags ask for a file to be created.
int OpenAt(int from, const char* path, int flags) {
    int fd = -1;
    do {
        fd = ::openat(from, path, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

int OpenAnyLength(const std::string& path, int flags) {
    // PATH_MAX counts the closing null byte: 4096 leaves 4095 for the path itself.
    constexpr std::size_t kLongest = PATH_MAX - 1;
    if (path.size() <= kLongest) return OpenAt(AT_FDCWD, path.c_str(), flags);
    int reached = AT_FDCWD;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = path.size();
        if (end - begin > kLongest) {
            end = path.rfind('/', begin + kLongest);
            // No slash within reach means that a single name is longer than one call can take, so
            // no split would help.
            if (end == std::string::npos || end <= begin) {
                if (reached != AT_FDCWD) ::close(reached);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        const bool last = end == path.size();
        const std::string stretch = path.substr(begin, end - begin);
        const int next = OpenAt(reached, stretch.c_str(), last ? flags : O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Kept before close, which may overwrite errno.
        const int reason = errno;
        if (reached != AT_FDCWD) ::close(reached);
        if (next < 0 || last) {
            errno = reason;
            return next;
        }
        reached = next;
        begin = end + 1;
    }
}

}  // namespace quorvel
