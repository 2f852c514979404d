// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "shared/expected.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The number at the start of a text. Blanks, tabs and line feeds are skipped
// wherever they stand before the number ends (" 1 2" reads as 12); the number is
// an optional sign, decimal digits and an optional fraction after "." whatever
// the locale. Reading stops at the first other character; no number gives 0.
double ParseLeadingNumber(std::string_view text);

// x rounded to the nearest integer, exact halves to the even neighbour
// (12.5 -> 12, 13.5 -> 14). A result outside 16 bits throws Failure naming `what`.
std::int16_t RoundToInt16(double x, std::string_view what = "число");

// RoundToInt16 for a caller that handles the overflow: the rounded number, or
// the overflow message naming `what`.
Expected<std::int16_t> TryRoundToInt16(double x, std::string_view what = "число");

// n in decimal digits, after a blank when n >= 0 and after "-" when negative:
// 12 -> " 12", -3 -> "-3".
std::string FormatNumberText(std::int16_t n);

}  // namespace quorvel
