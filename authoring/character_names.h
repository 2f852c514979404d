// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/cp1251.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The one wording of a character that a test file cannot hold, which the
// source format, the importers and the editor all give. A character that shows
// nothing (a zero-width space, a combining accent on its own) is named by its
// code point, not by itself, and a letter typed as a base and a combining
// accent is named as the letter it makes.

// The column of the byte `offset` of UTF-8 text, counted in characters from 1.
int ColumnOf(std::string_view text, std::size_t offset);

// "U+0306"
std::string CodePointName(char32_t c);

// Why `text` cannot be written in Windows-1251, for its first miss `miss`
// (EncodeCp1251), standing in column `column` of its line or field; in
// Russian, one sentence from a small letter, ending in a full stop:
// "символ «😀» (U+1F600) в столбце 3 нельзя записать в кодировке Windows-1251."
std::string UnwritableCharacterText(std::string_view text, const Cp1251Miss& miss, int column);

// Whether the text is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

}  // namespace quorvel
