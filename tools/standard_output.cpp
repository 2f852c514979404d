// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "tools/standard_output.h"

#include <cerrno>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quorvel {

namespace {

// Writes up to `size` bytes to descriptor 1: how many, or -1 with errno set.
long long WriteSome(const char* bytes, std::size_t size) {
#ifdef _WIN32
    // _write returns an int, so the count is kept within its range; the caller's loop writes the
    // rest.
    constexpr std::size_t kMostAtOnce = 1 << 30;
    return _write(1, bytes, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
#else
    return ::write(1, bytes, size);
#endif
}

}  // namespace

StandardOutputBuffer::StandardOutputBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

// A write may take only part: of 8192 pending bytes, 5000 written leave 3192 for the next round.
// EINTR leaves `from` alone, so the same bytes are tried again.
bool StandardOutputBuffer::WritePending() {
    const char* from = pbase();
    while (error_ == 0 && from < pptr()) {
        const long long written = WriteSome(from, static_cast<std::size_t>(pptr() - from));
        if (written > 0) {
            from += written;
        } else if (written < 0 && errno != EINTR) {
            error_ = errno;
        } else if (written == 0) {
            error_ = EIO;  // a write of nothing would be tried for ever
        }
    }
    // Empties the buffer after a failure too: the unwritten bytes are dropped, and error_ makes
    // later calls fail.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    if (!WritePending()) return traits_type::eof();
    // An eof argument asks only for the flush, so there is no character to store.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int StandardOutputBuffer::sync() { return WritePending() ? 0 : -1; }

StandardOutput::StandardOutput() : previous_(std::cout.rdbuf(&buffer_)) {}

StandardOutput::~StandardOutput() {
    // Flushed while buffer_ is still installed; after the swap this would flush the previous
    // buffer instead.
    std::cout.flush();
    std::cout.rdbuf(previous_);
}

}  // namespace quorvel
