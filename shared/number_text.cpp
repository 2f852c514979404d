// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/number_text.h"

#include "shared/failure.h"
#include "shared/int16.h"

#include <cmath>
#include <limits>

#ifdef QUORVEL_NO_FLOAT_FROM_CHARS
#include <cstdlib>
#else
#include <charconv>
#endif

namespace quorvel {

namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ParseLeadingNumber(std::string_view text) {
    std::string number;  // sign, digits and fraction with the skipped blanks removed
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && IsSkipped(text[i])) ++i;
    };

    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
        skip();
    }
    bool anyDigit = false;
    while (i < text.size() && IsDigit(text[i])) {
        number += text[i++];
        anyDigit = true;
        skip();
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        skip();
        std::string fraction;
        while (i < text.size() && IsDigit(text[i])) {
            fraction += text[i++];
            skip();
        }
        if (!fraction.empty()) {
            number += '.';
            number += fraction;
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0.0;
    if (number.front() == '-' && number.size() > 1 && number[1] == '.') number.insert(1, "0");
    if (number.front() == '.') number.insert(0, "0");

    // A whole number of up to 15 digits is exact in a double: it is summed
    // here, and the library's general reader, whose code is large and would
    // be paged in only for the font size at the program's start, reads the rest.
    if (const bool negative = number.front() == '-';
        number.find('.') == std::string::npos && number.size() - negative <= 15) {
        double whole = 0.0;
        for (std::size_t k = negative; k < number.size(); ++k) whole = whole * 10 + (number[k] - '0');
        return negative ? -whole : whole;
    }

#ifdef QUORVEL_NO_FLOAT_FROM_CHARS
    // A C library without a floating-point from_chars (emscripten's): strtod,
    // which reads "." whatever the locale there is (the C one), gives an
    // infinity beyond the largest double and the nearest double, down to a
    // signed zero, below the smallest, as the path below does.
    return std::strtod(number.c_str(), nullptr);
#else
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Beyond what a double holds: too large when a digit before the point is not
        // zero, and otherwise a fraction too small, which is zero.
        const bool negative = number.front() == '-';
        const bool large = number.find_first_of("123456789") < number.find('.');
        const double magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    return value;
#endif
}

Expected<std::int16_t> TryRoundToInt16(double x, std::string_view what) {
    double rounded = std::round(x);  // halves away from zero ...
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(rounded, 2.0) != 0.0) {
        rounded -= std::copysign(1.0, x);  // ... and back to the even neighbour
    }
    if (!(rounded >= kInt16Min && rounded <= kInt16Max)) {
        return Unexpected(OverflowMessage(what));
    }
    return static_cast<std::int16_t>(rounded);
}

std::int16_t RoundToInt16(double x, std::string_view what) {
    auto rounded = TryRoundToInt16(x, what);
    if (!rounded) throw Failure(std::move(rounded).error());
    return *rounded;
}

std::string FormatNumberText(std::int16_t n) {
    std::string digits = std::to_string(n);
    return n >= 0 ? " " + digits : digits;
}

}  // namespace quorvel
