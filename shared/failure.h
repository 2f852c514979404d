// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// The one failure type of the program. Its message is Russian UTF-8 text,
// written for the person at the screen: it names the file, the record or the
// value that went wrong. The windows show it in an error box, the command-line
// tool prints it and exits with status 2.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorvel
