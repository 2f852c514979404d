// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quorvel {

// quorvel-tst html FILE.tst OUT.html: writes the one-file web page that opens
// with the test chosen in the chooser. Throws Failure.
int HtmlCommand(const std::vector<std::string>& args, std::ostream& out);

}  // namespace quorvel
