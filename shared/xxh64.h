// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

// The XXH64 digest of `bytes`: a fast 64-bit digest that tells bytes changed
// by accident or by another program from the bytes as they were, at some ten
// times the speed of a cryptographic digest. Not for bytes chosen to collide.
std::uint64_t Xxh64(std::string_view bytes, std::uint64_t seed = 0);

}  // namespace quorvel
