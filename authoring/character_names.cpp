// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "authoring/character_names.h"

#include "shared/quoted.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace quorvel {

namespace {

// Explains in Russian why a character cannot be stored in Windows-1251, and what to type instead
// where there is a remedy. UnwritableCharacterText decodes the character at the miss and sorts it
// into combining marks, unusual blanks, invisible characters or plain symbols, each with its own
// sentence. Combining marks go on to CombiningText, which looks back at the character before the
// mark and searches a table of composed letters. Nothing is kept between calls. This shared ending
// starts with a blank and has no full stop, so callers can add advice after it.
constexpr const char* kCannot = " нельзя записать в кодировке Windows-1251";

// Both ends belong to the range, so a single character is written with the same value twice.
struct Range {
    char32_t first;
    char32_t last;
};

bool InRanges(char32_t c, std::initializer_list<Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Accents and other marks that stand over or under the character before them.
bool IsCombining(char32_t c) {
    return InRanges(
        c,
        {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}});
}

// Blanks of another width than the ordinary blank, which Windows-1251 lacks.
bool IsOtherBlank(char32_t c) {
    // The no-break space U+00A0 is absent because Windows-1251 can hold it. The zero-width space
    // U+200B, next after the first range, counts as invisible instead, since the advice differs: a
    // blank is replaced, an invisible character is deleted.
    return InRanges(c, {{0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}});
}

// Characters that show nothing: controls, zero-width characters, marks of
// direction, variation selectors, the byte-order mark, tags.
bool IsInvisible(char32_t c) {
    // These ranges do not overlap those of IsCombining or IsOtherBlank, so the order of the tests
    // in UnwritableCharacterText does not change the outcome. Keep it so when adding a range. The
    // soft hyphen U+00AD is not listed, as Windows-1251 has it.
    return InRanges(c, {{0x0080, 0x009F},
                        {0x061C, 0x061C},
                        {0x115F, 0x1160},
                        {0x17B4, 0x17B5},
                        {0x180B, 0x180E},
                        {0x200B, 0x200F},
                        {0x2028, 0x202E},
                        {0x2060, 0x206F},
                        {0x3164, 0x3164},
                        {0xFE00, 0xFE0F},
                        {0xFEFF, 0xFEFF},
                        {0xFFA0, 0xFFA0},
                        {0xFFF9, 0xFFFB},
                        {0xE0000, 0xE007F},
                        {0xE0100, 0xE01EF}});
}

// A letter that a base letter and a combining mark make.
struct Composition {
    char32_t base;
    char32_t mark;
    // The letter may itself be missing from Windows-1251, as À is. CombiningText finds that out by
    // encoding it, so the table needs no flag for it.
    char32_t letter;
};

// The Cyrillic letters of Windows-1251 that have parts, and the Latin letters of
// Latin-1, which teachers meet in names and loan words.
constexpr std::array kCompositions = {
    Composition{0x0438, 0x0306, 0x0439}, Composition{0x0418, 0x0306, 0x0419},  // й Й
    Composition{0x0435, 0x0308, 0x0451}, Composition{0x0415, 0x0308, 0x0401},  // ё Ё
    Composition{0x0443, 0x0306, 0x045E}, Composition{0x0423, 0x0306, 0x040E},  // ў Ў
    Composition{0x0456, 0x0308, 0x0457}, Composition{0x0406, 0x0308, 0x0407},  // ї Ї
    Composition{0x0433, 0x0301, 0x0453}, Composition{0x0413, 0x0301, 0x0403},  // ѓ Ѓ
    Composition{0x043A, 0x0301, 0x045C}, Composition{0x041A, 0x0301, 0x040C},  // ќ Ќ
    Composition{0x0435, 0x0300, 0x0450}, Composition{0x0438, 0x0300, 0x045D},  // ѐ ѝ
    Composition{'A', 0x0300, 0x00C0},    Composition{'A', 0x0301, 0x00C1},    Composition{'A', 0x0302, 0x00C2},
    Composition{'A', 0x0303, 0x00C3},    Composition{'A', 0x0308, 0x00C4},    Composition{'A', 0x030A, 0x00C5},
    Composition{'C', 0x0327, 0x00C7},    Composition{'E', 0x0300, 0x00C8},    Composition{'E', 0x0301, 0x00C9},
    Composition{'E', 0x0302, 0x00CA},    Composition{'E', 0x0308, 0x00CB},    Composition{'I', 0x0300, 0x00CC},
    Composition{'I', 0x0301, 0x00CD},    Composition{'I', 0x0302, 0x00CE},    Composition{'I', 0x0308, 0x00CF},
    Composition{'N', 0x0303, 0x00D1},    Composition{'O', 0x0300, 0x00D2},    Composition{'O', 0x0301, 0x00D3},
    Composition{'O', 0x0302, 0x00D4},    Composition{'O', 0x0303, 0x00D5},    Composition{'O', 0x0308, 0x00D6},
    Composition{'U', 0x0300, 0x00D9},    Composition{'U', 0x0301, 0x00DA},    Composition{'U', 0x0302, 0x00DB},
    Composition{'U', 0x0308, 0x00DC},    Composition{'Y', 0x0301, 0x00DD},    Composition{'a', 0x0300, 0x00E0},
    Composition{'a', 0x0301, 0x00E1},    Composition{'a', 0x0302, 0x00E2},    Composition{'a', 0x0303, 0x00E3},
    Composition{'a', 0x0308, 0x00E4},    Composition{'a', 0x030A, 0x00E5},    Composition{'c', 0x0327, 0x00E7},
    Composition{'e', 0x0300, 0x00E8},    Composition{'e', 0x0301, 0x00E9},    Composition{'e', 0x0302, 0x00EA},
    Composition{'e', 0x0308, 0x00EB},    Composition{'i', 0x0300, 0x00EC},    Composition{'i', 0x0301, 0x00ED},
    Composition{'i', 0x0302, 0x00EE},    Composition{'i', 0x0308, 0x00EF},    Composition{'n', 0x0303, 0x00F1},
    Composition{'o', 0x0300, 0x00F2},    Composition{'o', 0x0301, 0x00F3},    Composition{'o', 0x0302, 0x00F4},
    Composition{'o', 0x0303, 0x00F5},    Composition{'o', 0x0308, 0x00F6},    Composition{'u', 0x0300, 0x00F9},
    Composition{'u', 0x0301, 0x00FA},    Composition{'u', 0x0302, 0x00FB},    Composition{'u', 0x0308, 0x00FC},
    Composition{'y', 0x0301, 0x00FD},    Composition{'y', 0x0308, 0x00FF},
};

std::string Utf8Of(char32_t c) {
    std::string text;
    AppendUtf8(text, c);
    return text;
}

// The character that ends at byte `end` of UTF-8 text, if any.
std::optional<char32_t> CharacterBefore(std::string_view text, std::size_t end) {
    // Steps back over continuation bytes (10xxxxxx) to the byte that starts the character. For
    // "и", bytes D0 B8, with `end` 2, the loop passes B8 and stops at 1, and the step below
    // reaches D0 at 0.
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    // Reached when `end` is 0 or when nothing but continuation bytes stands before it.
    if (start == 0) return std::nullopt;
    --start;
    std::size_t at = start;
    const auto c = NextCodePoint(text, at);
    // The decoded character must end exactly at `end`. With "a" followed by a stray byte 80 and
    // `end` 2, decoding "a" stops at 1, so no character is given.
    return c && at == end ? c : std::nullopt;
}

// Has four outcomes: no character before the mark, a pair that the table lacks, a pair whose
// letter Windows-1251 holds, and a pair whose letter it does not. `miss.offset` must be the start
// of the mark, because the base is sought right before it.
std::string CombiningText(std::string_view text, const Cp1251Miss& miss, char32_t mark, int column) {
    const std::string where = "знак " + CodePointName(mark) + " в столбце " + std::to_string(column);
    const auto base = CharacterBefore(text, miss.offset);
    if (!base) return "надстрочный " + where + " не стоит ни над какой буквой; его" + kCannot + ".";
    // Base and mark must both match. For и (U+0438) with U+0306 this finds й (U+0439).
    const auto made = std::find_if(kCompositions.begin(), kCompositions.end(),
                                   [&](const Composition& k) { return k.base == *base && k.mark == mark; });
    if (made == kCompositions.end()) {
        return "надстрочный " + where + " над " + Quoted(Utf8Of(*base)) + kCannot + ".";
    }
    const std::string letter = Quoted(Utf8Of(made->letter));
    const std::string parts = where + " вместе с " + Quoted(Utf8Of(*base)) + " перед ним составляет букву " + letter;
    // Encoding the composed letter decides the advice. й can be encoded, so the user is told to
    // type it as one letter; À cannot, so the sentence just says the encoding lacks it.
    if (EncodeCp1251(Utf8Of(made->letter))) {
        return parts + ": так, из двух частей, её" + kCannot + "; наберите " + letter + " одной буквой.";
    }
    return parts + ", а такой буквы в кодировке Windows-1251 нет.";
}

}  // namespace

// Counts the bytes before `offset` that start a character. After "и", which takes two bytes,
// offset 2 gives column 2. A combining mark counts as a character of its own, and an offset past
// the end gives the column after the last character.
int ColumnOf(std::string_view text, std::size_t offset) {
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
}

std::string CodePointName(char32_t c) {
    std::array<char, 16> name{};
    // Pads to at least four digits and lets longer values grow: 0x306 gives U+0306 and 0x1F600
    // gives U+1F600. The longest result, eight digits with the prefix and the closing zero, takes
    // 11 of the 16 bytes.
    std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(c));
    return name.data();
}

std::string UnwritableCharacterText(std::string_view text, const Cp1251Miss& miss, int column) {
    const std::string at = " в столбце " + std::to_string(column);
    // A copy, because NextCodePoint moves the position it is given, while CombiningText still
    // needs the offset from `miss`.
    std::size_t end = miss.offset;
    // An empty `miss.character` is treated like bytes that do not decode: both lead to the advice
    // to save the file in UTF-8.
    const auto c = miss.character.empty() ? std::nullopt : NextCodePoint(text, end);
    if (!c) return "байты" + at + " не в кодировке UTF-8; сохраните файл в UTF-8.";
    if (IsCombining(*c)) return CombiningText(text, miss, *c, column);
    if (IsOtherBlank(*c)) {
        return "особый пробел " + CodePointName(*c) + at + kCannot + "; замените его обычным пробелом.";
    }
    if (IsInvisible(*c)) {
        return "невидимый символ " + CodePointName(*c) + at + kCannot + "; удалите его.";
    }
    // Just this last case shows the character itself, since marks, odd blanks and invisible
    // characters would be unreadable between quotes.
    return "символ " + Quoted(miss.character) + " (" + CodePointName(*c) + ")" + at + kCannot + ".";
}

bool IsUtf8(std::string_view text) {
    // There is no step in the loop head because NextCodePoint moves `i` past each character it
    // decodes. Empty text counts as valid.
    for (std::size_t i = 0; i < text.size();) {
        if (!NextCodePoint(text, i)) return false;
    }
    return true;
}

}  // namespace quorvel
