// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// A test written as a question bank in the Moodle GIFT format, which Moodle
// imports and `quorvel-tst import` reads back into the same questions, the
// same answers in the same order and points in the same order.

// The GIFT weight of an answer worth `points` in a question whose answers are
// worth `all`: "=" for the first answer with the most points, "~%100%" for the
// others with as many; "~" for another answer of no points, and "~%W%" for
// every other answer, W being one of the grades Moodle accepts: ±100 for
// points as large by size as the largest of the question, else the grade
// between 5 and 90 nearest to 100 × points ÷ that largest, of two as near the
// larger ("~%50%", "~%-33.33333%", "~%5%" for 1 of 1000 points). So an answer
// with more points never has the smaller weight, and only where two points
// round to the same grade do they get the same weight.
std::string GiftAnswerMark(std::int16_t points, const std::vector<std::int16_t>& all, bool firstOfMost);

// The text escaped for GIFT: \ before ~ = # { } : and \, "\n" for a line break.
std::string GiftEscaped(const std::string& text);

// The bank of a test's records, the header first: a comment with the title,
// the result bands as comments in the lines `import --results` reads, then
// one block a question with the answers that the question window shows.
std::string GiftBankText(const std::vector<TestRecord>& records);

}  // namespace quorvel
