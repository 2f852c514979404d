// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorvel developers
#pragma once

#include "engine/record_format.h"
#include "shared/int16.h"

#include <array>
#include <bitset>
#include <vector>

namespace quorvel {

// A set of scores from -32768 to 32767, such as the sums a run can end with.
// One bit a score, score s at index s + 32768, so that adding the same points
// to every score of the set is one shift.
class ReachableScores {
public:
    // How many scores 16 bits hold, and where a score stands among them.
    static constexpr int kCount = kInt16Max - kInt16Min + 1;
    static constexpr int IndexOf(int score) { return score - kInt16Min; }
    static constexpr int ScoreAt(int index) { return index + kInt16Min; }

    void Add(int score) { bits_.set(static_cast<std::size_t>(IndexOf(score))); }

    // Every score with `points` added; the sums outside 16 bits are left out.
    ReachableScores Plus(int points) const;
    // Whether adding `points` takes some score of the set outside 16 bits.
    bool LeavesInt16With(int points) const;

    ReachableScores& operator|=(const ReachableScores& other) {
        bits_ |= other.bits_;
        return *this;
    }

    // The scores of the set, lowest first.
    std::vector<int> Scores() const;

private:
    std::bitset<kCount> bits_;
};

// The scores a run can end with, followed question by question. The question
// window never clears a choice: until the first one every press adds nothing;
// after it, each press adds the points of the answer now chosen, which may be
// one the question hides (the choice carried over from an earlier question).
// So the sums are followed apart for each answer position that can be chosen
// at a press, and for none.
class RunScores {
public:
    RunScores() { chosen_[0].Add(0); }

    // The press of «Далее >>» on `question`. Gives the first answer position
    // whose points would take a sum out of 16 bits, which ends the run with an
    // overflow and is left out of the sums; 0 when there is none.
    int Press(const TestRecord& question);
    // The same, for a question given by its Count and Points1 to Points4.
    int Press(std::int16_t count, const std::array<std::int16_t, 4>& points);

    // The scores a run can end with after the questions pressed so far.
    ReachableScores Scores() const;

private:
    std::array<ReachableScores, 5> chosen_;  // [0]: nothing chosen yet; [p]: answer p chosen
};

}  // namespace quorvel
