// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

// quorvel-tst run in the test's own process, its output caught.

#include "tools/tool_commands.h"

#include <sstream>
#include <string>
#include <vector>

namespace quorvel::testing {

struct ToolOutput {
    int status;
    std::string out;
    std::string err;
};

inline ToolOutput Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunToolCommand(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace quorvel::testing
