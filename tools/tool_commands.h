// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvel {

// quorvel-tst with its arguments (without the program name): writes the
// command's output to `out`, a failure as one line to `err`, and returns the
// exit status (0 done, 2 failure).
int RunToolCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
