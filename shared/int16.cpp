// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/int16.h"

#include "shared/failure.h"

#include <string>

namespace quorvel {

// The view is copied into a string because the message is joined with +.
std::string OverflowMessage(std::string_view what) {
    return "Произошло переполнение: " + std::string(what) + " выходит за пределы от -32768 до 32767.";
}

// CheckedInt16 relies on this never returning: its narrowing cast stands right after the range
// test.
void ThrowOverflow(std::string_view what) { throw Failure(OverflowMessage(what)); }

}  // namespace quorvel
