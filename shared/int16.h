// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Every counter, score, point value and setting of the program is a 16-bit
// signed integer, and arithmetic on them must not leave -32768..32767.
constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

// "Произошло переполнение: …", naming the value `what`.
std::string OverflowMessage(std::string_view what);

// Throws the overflow Failure with OverflowMessage(what).
[[noreturn]] void ThrowOverflow(std::string_view what);

// `value` as 16 bits, or the overflow Failure naming `what` when it does not fit.
inline std::int16_t CheckedInt16(long long value, std::string_view what) {
    if (value < kInt16Min || value > kInt16Max) ThrowOverflow(what);
    return static_cast<std::int16_t>(value);
}

// a + b, or a Failure ("переполнение") naming `what` when the sum leaves 16 bits.
inline std::int16_t CheckedAdd(std::int16_t a, std::int16_t b, std::string_view what) {
    return CheckedInt16(static_cast<long long>(a) + b, what);
}

}  // namespace quorvel
