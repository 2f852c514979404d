// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// "«path»", the way every message names a file, a folder or a value.
inline std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 4);
    return quoted.append("«").append(text).append("»");
}

}  // namespace quorvel
