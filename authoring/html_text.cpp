// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/html_text.h"

#include "shared/cp1251.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quorvel {

namespace {

constexpr std::array<std::pair<std::string_view, char32_t>, 24> kNamedReferences = {{
    {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0x00A0},  {"shy", 0x00AD},    {"laquo", 0x00AB}, {"raquo", 0x00BB},  {"bdquo", 0x201E},
    {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ndash", 0x2013},
    {"mdash", 0x2014}, {"hellip", 0x2026}, {"minus", 0x2212}, {"times", 0x00D7},  {"divide", 0x00F7},
    {"deg", 0x00B0},   {"plusmn", 0x00B1}, {"copy", 0x00A9},  {"numero", 0x2116},
}};

// Only ASCII blanks count. A no-break space written as a reference is a character of the text and
// is never merged with its neighbours.
bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The character of a reference "&...;" whose name (between & and ;) is `name`.
std::optional<char32_t> ReferencedCharacter(std::string_view name) {
    if (name.starts_with('#')) {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // At most 8 digits keep the value within 32 bits, even in hex, so the sum below cannot
        // wrap around.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        char32_t c = 0;
        for (const char d : digits) {
            const int value = d >= '0' && d <= '9'          ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                            : -1;
            if (value < 0) return std::nullopt;
            // For "#x439" the value goes 4, 67, 1081, the same character as "#1081".
            c = c * (hex ? 16 : 10) + static_cast<char32_t>(value);
        }
        // Zero, values beyond the last Unicode code point and surrogate halves are no characters;
        // the caller then keeps the reference as written.
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        return c;
    }
    const auto found = std::find_if(kNamedReferences.begin(), kNamedReferences.end(),
                                    [&](const auto& named) { return named.first == name; });
    return found == kNamedReferences.end() ? std::nullopt : std::optional(found->second);
}

// The tag's name in small letters: "br" for "<BR />", "/p" for "</p>".
std::string TagName(std::string_view tag) {
    std::string name;
    for (const char c : tag.substr(1)) {
        // A slash ends the name except as its first character, so "<br/>" gives "br" while "</p>"
        // keeps its slash.
        if (IsHtmlBlank(c) || c == '>' || (c == '/' && !name.empty())) break;
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name;
}

// Plain text built piece by piece: blanks and breaks are held back until a
// character follows, so that runs become one and the ends have none.
class PlainText {
public:
    void Blank() { blank_ = true; }
    void Break() { break_ = true; }
    void Append(std::string_view piece) {
        // What is held back before the first character is dropped here; what is held back after
        // the last one is never written, as no Append follows.
        if (!text_.empty()) {
            // A break wins over blanks on either side of it: "a <br> b" becomes "a", one line
            // break, "b".
            if (break_) {
                text_ += "\r\n";
            } else if (blank_) {
                text_ += ' ';
            }
        }
        blank_ = break_ = false;
        text_ += piece;
    }
    // Moves the text out, so it is to be called once, after the last Append.
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
    bool blank_ = false;
    bool break_ = false;
};

}  // namespace

std::string PlainTextOfHtml(std::string_view html) {
    PlainText text;
    // Each branch moves `i` itself, by one character or past a whole tag or reference.
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) {
                // Not a tag at all: a "<" of the text.
                text.Append("<");
                ++i;
                continue;
            }
            const std::string name = TagName(html.substr(i, close - i));
            // Other tags vanish without leaving a blank, so "a<b>b</b>" becomes "ab".
            if (name == "br" || name == "p" || name == "/p") text.Break();
            i = close + 1;
        } else if (IsHtmlBlank(c)) {
            text.Blank();
            ++i;
        } else if (c == '&') {
            // The name may have up to 9 characters, which covers every name in the table and "#"
            // with 8 digits. A semicolon further off belongs to the text, not to this "&".
            const std::size_t semicolon = html.find(';', i);
            const auto referenced = semicolon == std::string_view::npos || semicolon - i > 10
                                        ? std::nullopt
                                        : ReferencedCharacter(html.substr(i + 1, semicolon - i - 1));
            // Only the "&" is taken; the characters after it go through the loop as usual, which
            // leaves an unknown reference as it was written.
            if (!referenced) {
                text.Append("&");
                ++i;
                continue;
            }
            std::string character;
            AppendUtf8(character, *referenced);
            // The decoded character goes straight to the output and is not read again:
            // "&lt;br&gt;" gives the text "<br>", not a line break.
            text.Append(character);
            i = semicolon + 1;
        } else {
            // Going byte by byte keeps UTF-8 whole: bytes of a longer character never equal the
            // ASCII ones tested above, and a held blank can only go before its first byte.
            text.Append(html.substr(i, 1));
            ++i;
        }
    }
    return text.Take();
}

}  // namespace quorvel
