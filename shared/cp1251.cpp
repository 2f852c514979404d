// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace quorvel {

namespace {

// Code points of the bytes 0x80 to 0xFF; the bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // 0xF8
};

// Each byte's character in UTF-8, three bytes at most (the high half is below
// U+2200), padded to four so that it is copied in one store, and its length.
struct Utf8Of {
    std::array<char, 4> bytes;
    std::uint8_t length;
};

constexpr std::array<Utf8Of, 256> kUtf8 = [] {
    std::array<Utf8Of, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        const char16_t c = b < 0x80 ? static_cast<char16_t>(b) : kHighHalf[b - 0x80];
        const auto byte = [](int value) { return static_cast<char>(value); };
        if (c < 0x80) {
            table[b] = {{byte(c), 0, 0, 0}, 1};
        } else if (c < 0x800) {
            table[b] = {{byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F)), 0, 0}, 2};
        } else {
            table[b] = {{byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F)), 0}, 3};
        }
    }
    return table;
}();

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    i += length;
    return c;
}

std::string DecodeCp1251(std::string_view bytes) {
    // Written a piece at a time into a buffer on the stack, four bytes a
    // character with the next one written over what is past its own, and
    // copied from there: one pass over the bytes, and most texts one piece.
    constexpr std::size_t kPiece = 1024;
    std::array<char, kPiece * 3 + 1> buffer;
    std::string out;
    while (!bytes.empty()) {
        const std::string_view piece = bytes.substr(0, kPiece);
        char* next = buffer.data();
        for (const char ch : piece) {
            const Utf8Of& c = kUtf8[static_cast<unsigned char>(ch)];
            std::memcpy(next, c.bytes.data(), c.bytes.size());
            next += c.length;
        }
        if (out.empty() && piece.size() == bytes.size()) return std::string(buffer.data(), next);
        out.append(buffer.data(), next);
        bytes.remove_prefix(piece.size());
    }
    return out;
}

Expected<std::string, Cp1251Miss> EncodeCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const auto c = NextCodePoint(utf8, i);
        if (!c) return Unexpected(Cp1251Miss{start, ""});
        if (*c < 0x80) {
            out += static_cast<char>(*c);
            continue;
        }
        if (*c >= 0x410 && *c <= 0x44F) {  // А to я, most of a Russian text, in the order of the code page
            out += static_cast<char>(0xC0 + (*c - 0x410));
            continue;
        }
        const auto found = std::find(kHighHalf.begin(), kHighHalf.end(), *c);
        if (found == kHighHalf.end()) return Unexpected(Cp1251Miss{start, std::string(utf8.substr(start, i - start))});
        out += static_cast<char>(0x80 + (found - kHighHalf.begin()));
    }
    return out;
}

}  // namespace quorvel
