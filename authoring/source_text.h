// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The pieces of text handling that the source format, its decompiler and the
// importers of question banks share. All text is UTF-8.

bool IsBlank(char c);  // a blank or a tab
std::string_view Trim(std::string_view s);

// The text without the UTF-8 byte-order mark that some editors put first.
std::string_view WithoutByteOrderMark(std::string_view text);

// The next line of `text`, which is moved past it and its line end: LF, CR LF
// or a lone CR. Gives nothing when `text` is used up.
std::string_view NextLine(std::string_view& text, bool& more);

// The start of a line for a message, quoted: at most 40 characters, cut between characters.
std::string Excerpt(std::string_view line);

// The text with its Latin and Cyrillic capitals made small, for comparing keywords.
std::string FoldCase(std::string_view text);

// Whether a source can hold the text as it stands after a keyword: no blanks
// or tabs at its ends (the line is trimmed) and no control characters.
bool IsPlainText(std::string_view text);

// The text in double quotes, with \\ \" \r \n \t and \xHH (the character of
// the Windows-1251 byte HH) for the characters that cannot stand as they are.
std::string QuotedText(std::string_view text);

// The quoted texts of `s`, separated by blanks, each unescaped; or what is
// wrong with them, in Russian.
Expected<std::vector<std::string>> UnquotedTexts(std::string_view s);

}  // namespace quorvel
