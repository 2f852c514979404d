// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/source_text.h"

#include "shared/cp1251.h"
#include "shared/quoted.h"

namespace quorvel {

namespace {

// U+0098, the one control character of the high half of Windows-1251.
constexpr std::string_view kHighControl = "\xC2\x98";

// Takes an unsigned char because a plain char may be signed, and then the UTF-8 bytes from 0x80 up
// would be negative and pass as below 0x20. U+0098 is two bytes, so callers look for it
// separately.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Gives -1 for anything but a hex digit, which UnquotedTexts relies on to reject a bad \x. Small
// letters are accepted too, though QuotedText writes capitals.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result points into the caller's buffer and lives no longer than it. Line ends are not
// trimmed, and a text of nothing but blanks comes back empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

std::string_view NextLine(std::string_view& text, bool& more) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // Tells an empty line from the end of the text: "a\n" gives "a" with `more` true, then "" with
    // `more` false.
    more = end != std::string_view::npos;
    if (!more) {
        text = {};
        return line;
    }
    // CR LF has to go as one line end, or its LF would give an extra empty line on the next call.
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
    return line;
}

std::string Excerpt(std::string_view line) {
    std::size_t end = 0;
    for (int characters = 0; end < line.size() && characters < 40; ++characters) {
        // Counts the lead byte, then the loop below takes its continuation bytes (10xxxxxx), so a
        // Cyrillic letter is one character of the 40 though it is two bytes.
        ++end;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    }
    return Quoted(std::string(line.substr(0, end)) + (end < line.size() ? "…" : ""));
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        auto& c = folded[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
            continue;
        }
        // The Cyrillic capitals folded here all start with D0; a D0 that is the last byte has no
        // second byte to look at.
        if (c != '\xD0' || i + 1 == folded.size()) continue;
        // А..П, Р..Я and Ё: the small letters of the first two are D0 B0.., D1 80..
        auto& next = folded[i + 1];
        const auto b = static_cast<unsigned char>(next);
        if (b >= 0x90 && b <= 0x9F) {
            next = static_cast<char>(b + 0x20);
        } else if (b >= 0xA0 && b <= 0xAF) {
            // The small letters from р on have another lead byte, so both bytes change: Р, D0 A0,
            // becomes D1 80. The length stays the same in every branch.
            c = '\xD1';
            next = static_cast<char>(b - 0x20);
        } else if (b == 0x81) {
            c = '\xD1';
            next = '\x91';
        }
        ++i;
    }
    return folded;
}

bool IsPlainText(std::string_view text) {
    // The pair C2 98 is searched for, not 98 alone, which also ends ordinary letters such as И (D0
    // 98).
    if (Trim(text) != text || text.find(kHighControl) != std::string_view::npos) return false;
    for (const char c : text) {
        if (IsControl(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string QuotedText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            quoted.append("\\").push_back(static_cast<char>(c));
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (IsControl(c)) {
            // Here c is below 0x80, so its two hex digits are the same byte in UTF-8 and
            // Windows-1251: 0x1F gives \x1F.
            quoted.append("\\x").append(1, kHex[c >> 4]).append(1, kHex[c & 0xF]);
        } else if (text.substr(i).starts_with(kHighControl)) {
            quoted += "\\x98";
            // Steps over the second byte of the pair, which \x98 already stands for.
            ++i;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

// Each round takes one quoted text off the front of `s`. Blank input gives an empty list, not an
// error, and the first mistake discards the texts read so far.
Expected<std::vector<std::string>> UnquotedTexts(std::string_view s) {
    std::vector<std::string> texts;
    for (s = Trim(s); !s.empty(); s = Trim(s)) {
        if (s.front() != '"') {
            return Unexpected("текст после «=» пишется в двойных кавычках: «\"текст\"»; а здесь " + Excerpt(s) + ".");
        }
        std::string text;
        std::size_t i = 1;
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] != '\\') {
                text += s[i];
                continue;
            }
            // A backslash that ends the input leaves `i` on it and gives '\0', which falls to the
            // default case.
            const char e = i + 1 < s.size() ? s[++i] : '\0';
            switch (e) {
                case '\\':
                case '"': text += e; break;
                case 'r': text += '\r'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case 'x': {
                    // The bounds check covers both digits, and a bad first digit makes `low` -1 as
                    // well, so one test is enough. For \x41, 4 * 16 + 1 is 65, the letter A.
                    const int high = i + 2 < s.size() ? HexDigit(s[i + 1]) : -1;
                    const int low = high < 0 ? -1 : HexDigit(s[i + 2]);
                    if (low < 0) return Unexpected(std::string("после «\\x» нужны две шестнадцатеричные цифры."));
                    text += DecodeCp1251(std::string(1, static_cast<char>(high * 16 + low)));
                    i += 2;
                    break;
                }
                default: {
                    // Takes in the whole UTF-8 character after the backslash, so that the message
                    // does not cut it. With nothing after the backslash the piece is empty.
                    std::size_t end = i + (e ? 1 : 0);
                    while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
                    return Unexpected("неизвестная замена «\\" + std::string(s.substr(i, end - i)) +
                                      "» в кавычках; есть только \\\\ \\\" \\r \\n \\t и \\xHH.");
                }
            }
        }
        // The loop stops either on the closing quote or at the end of the input; past this check
        // `i` is the quote's index, so i + 1 bytes are used up.
        if (i == s.size()) return Unexpected(std::string("нет закрывающей кавычки."));
        texts.push_back(std::move(text));
        s.remove_prefix(i + 1);
    }
    return texts;
}

}  // namespace quorvel
