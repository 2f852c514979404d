// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#include "shared/xxh64.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace quorvel {

namespace {

// Computes the digest in three stages: input of 32 bytes or more runs through four lanes that are
// then merged into one value, the bytes left over are folded in by eights, a four and single
// bytes, and a last run of shifts and multiplications mixes the high bits into the low ones. The
// arithmetic is on unsigned 64-bit numbers, so overflow wraps and is part of the result.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

// Little-endian, as the digest is defined, whatever the machine.
template <typename Number>
Number Read(const unsigned char* p) {
    Number n;
    // Copied rather than read through a cast pointer, because p may lie at an address not aligned
    // for Number.
    std::memcpy(&n, p, sizeof n);
    if constexpr (std::endian::native == std::endian::big) {
        Number swapped = 0;
        for (std::size_t i = 0; i < sizeof n; ++i) swapped = (swapped << 8) | ((n >> (8 * i)) & 0xFF);
        n = swapped;
    }
    return n;
}

std::uint64_t Round(std::uint64_t accumulated, std::uint64_t input) {
    accumulated += input * kPrime2;
    return std::rotl(accumulated, 31) * kPrime1;
}

std::uint64_t Merge(std::uint64_t hash, std::uint64_t lane) {
    hash ^= Round(0, lane);
    return hash * kPrime1 + kPrime4;
}

}  // namespace

std::uint64_t Xxh64(std::string_view bytes, std::uint64_t seed) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    std::uint64_t hash;
    // For 45 bytes the lanes take 32 in one pass; the 13 left go as one eight, one four and one
    // single byte.
    if (bytes.size() >= 32) {
        std::uint64_t lanes[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
        for (; end - p >= 32; p += 32) {
            for (int i = 0; i < 4; ++i) lanes[i] = Round(lanes[i], Read<std::uint64_t>(p + 8 * i));
        }
        hash = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) + std::rotl(lanes[3], 18);
        for (const std::uint64_t lane : lanes) hash = Merge(hash, lane);
    } else {
        hash = seed + kPrime5;
    }
    hash += static_cast<std::uint64_t>(bytes.size());
    for (; end - p >= 8; p += 8) hash = std::rotl(hash ^ Round(0, Read<std::uint64_t>(p)), 27) * kPrime1 + kPrime4;
    // At most 7 bytes are left here, so a single four-byte read is enough.
    if (end - p >= 4) {
        hash = std::rotl(hash ^ (static_cast<std::uint64_t>(Read<std::uint32_t>(p)) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
    }
    for (; p < end; ++p) hash = std::rotl(hash ^ (*p * kPrime5), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}

}  // namespace quorvel
