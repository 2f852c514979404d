// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvel {

// The one failure type of the program. Its message is Russian UTF-8 text,
// written for the person at the screen: it names the file, the record or the
// value that went wrong. The windows show it in an error box, the command-line
// tool prints it and exits with status 2.
//
// A failure about a file names it in its message and carries its path too
// (UTF-8, as it was given), so that code deciding on the failure asks which file
// it concerns instead of reading the message. Copying a failure never throws, as
// an exception's must not.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
    Failure(const std::string& message, const std::string& path)
        : std::runtime_error(message), path_(path.empty() ? nullptr : std::make_shared<const std::string>(path)) {}

    // The file the failure concerns; empty when it concerns none.
    const std::string& path() const {
        static const std::string none;
        return path_ ? *path_ : none;
    }

private:
    std::shared_ptr<const std::string> path_;
};

}  // namespace quorvel
