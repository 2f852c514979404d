// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Windows-1251, the single-byte code page of test files, mapped as the WHATWG
// Encoding Standard maps it (0x98 is U+0098, 0x88 is U+20AC, 0xA8 is U+0401).
// Every byte has a character, so decoding never fails.
std::string DecodeCp1251(std::string_view bytes);

// The Windows-1251 bytes of UTF-8 text, or nothing when the text holds a
// character that the code page has no byte for, or is not valid UTF-8.
std::optional<std::string> EncodeCp1251(std::string_view utf8);

// What keeps UTF-8 text from being written in Windows-1251: where it stands in
// the text, and the character the code page has no byte for (as UTF-8), or an
// empty `character` for bytes that are not valid UTF-8.
struct Cp1251Miss {
    std::size_t offset = 0;
    std::string character;
};

// The first thing in UTF-8 text that EncodeCp1251 cannot take, or nothing when it takes it all.
std::optional<Cp1251Miss> FirstCp1251Miss(std::string_view utf8);

}  // namespace quorvel
