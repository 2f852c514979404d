// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The XXH64 digest against the values of the reference library (libxxhash
// 0.8.1), for bytes (31 * i + 7) mod 256: every path of the digest (under 4,
// 8 and 32 bytes, whole stripes and their tails), with and without a seed. The
// digests are kept in recovery copies, so every build must make the same.
#include "shared/xxh64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

struct Case {
    std::size_t size;
    std::uint64_t seed;
    std::uint64_t digest;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.size << " bytes, seed " << c.seed; }
};

class Xxh64Test : public testing::TestWithParam<Case> {};

TEST_P(Xxh64Test, GivesTheReferenceDigest) {
    std::string bytes;
    for (std::size_t i = 0; i < GetParam().size; ++i) bytes += static_cast<char>((i * 31 + 7) & 0xFF);
    EXPECT_EQ(quorvel::Xxh64(bytes, GetParam().seed), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Xxh64Test,
                         testing::Values(Case{0, 0, 0xef46db3751d8e999ULL}, Case{0, 12345, 0x95584af7701f808dULL},
                                         Case{1, 0, 0xa96c7f0ce858bbb7ULL}, Case{3, 12345, 0x94ff877cd86385beULL},
                                         Case{4, 0, 0xc60d15b1e3ff8f04ULL}, Case{7, 12345, 0xd06aa9dbe7add6d1ULL},
                                         Case{8, 0, 0x3da5c7aa269683e0ULL}, Case{31, 0, 0x4a74f3a1a39ad4a1ULL},
                                         Case{32, 12345, 0x7bdfe9fbcc771266ULL}, Case{33, 0, 0x62c9fd21ed857664ULL},
                                         Case{100, 12345, 0x4f2e446ab943e539ULL}, Case{800, 0, 0x3acb3fc3f55b3640ULL},
                                         Case{51200, 12345, 0x47e74da931270deeULL}));

}  // namespace
