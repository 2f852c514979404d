// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Any bytes as the text of a number and as the settings file. ParseLeadingNumber
// must read what strtod reads once the skipped characters are gone; RoundToInt16
// must round to the nearest integer, halves to even, or fail exactly outside
// 16 bits; FormatNumberText must read back as the same number; and the settings
// file must give the rounded number of its first line, or the default.

#include "fuzz/fuzz_support.h"
#include "program/settings_file.h"
#include "shared/failure.h"
#include "shared/int16.h"
#include "shared/number_text.h"

#include <cmath>
#include <cstring>
#include <optional>

using namespace quorvel;
using fuzz::Check;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The same number read another way: drop every blank, tab and line feed, take
// the longest run of the form [sign] digits [. digits], and let strtod read it.
double NumberByStrtod(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    }
    std::size_t end = (!kept.empty() && (kept[0] == '+' || kept[0] == '-')) ? 1 : 0;
    const std::size_t digitsFrom = end;
    while (end < kept.size() && IsDigit(kept[end])) ++end;
    std::size_t digits = end - digitsFrom;
    if (end < kept.size() && kept[end] == '.') {
        std::size_t fractionEnd = end + 1;
        while (fractionEnd < kept.size() && IsDigit(kept[fractionEnd])) ++fractionEnd;
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (digits == 0) return 0.0;
    kept.resize(end);
    return std::strtod(kept.c_str(), nullptr);
}

// RoundToInt16(x), or nothing where it fails; checks the rounding rule on the way.
std::optional<std::int16_t> CheckedRound(double x) {
    const bool fits = x >= kInt16Min - 0.5 && x < kInt16Max + 0.5;  // -32768.5 rounds to even -32768
    try {
        const std::int16_t r = RoundToInt16(x);
        Check(fits, "a number outside 16 bits is an overflow");
        const double distance = std::fabs(r - x);
        Check(distance <= 0.5, "rounding goes to the nearest integer");
        Check(distance < 0.5 || r % 2 == 0, "a half goes to the even neighbour");
        Check(ParseLeadingNumber(FormatNumberText(r)) == r, "a formatted number reads back");
        return r;
    } catch (const Failure&) {
        Check(!fits, "a number within 16 bits rounds");
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile settings("quorvel.ini");
    const std::string_view text = fuzz::AsText(data, size);

    const double number = ParseLeadingNumber(text);
    Check(number == NumberByStrtod(text), "the leading number reads as strtod reads it");
    Check(ParseLeadingNumber(std::string(text) + "x") == number, "reading stops at the first other character");
    CheckedRound(number);

    if (size >= sizeof(double)) {  // any double at all, NaN and infinities among them
        double any = 0;
        std::memcpy(&any, data, sizeof any);
        CheckedRound(any);
    }

    const std::string_view firstLine = text.substr(0, text.find('\r'));
    const std::int16_t expected =
        text.empty() ? kDefaultFontSize : CheckedRound(ParseLeadingNumber(firstLine)).value_or(kDefaultFontSize);
    try {
        Check(ReadFontSizeSetting(settings.Write(text)) == expected,
              "the settings file gives the rounded number of its first line");
    } catch (const Failure&) {
        Check(false, "a settings file that can be read never fails");
    }
    return 0;
}
