// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <array>
#include <ostream>
#include <streambuf>

namespace quorvel {

// The tool's standard output: the bytes go to descriptor 1 unchanged, and the
// system's reason for the first write that fails is kept, which the state of a
// stream does not tell. After a failure nothing more is written.
class StandardOutputBuffer : public std::streambuf {
public:
    StandardOutputBuffer();

    // The error number of the failed write; 0 while every write has succeeded.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool WritePending();

    std::array<char, 8192> buffer_;
    int error_ = 0;
};

// std::cout writes through a StandardOutputBuffer for the life of this object.
class StandardOutput {
public:
    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

private:
    StandardOutputBuffer buffer_;
    std::streambuf* previous_;
};

}  // namespace quorvel
